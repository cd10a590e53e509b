#include "car/visual/CarBodyProfile.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kPi = 3.14159265358979f;

void Key(std::vector<float>& zs, std::vector<float>& ys, float z, float y) {
    // Keys must rise along the car; one squeezed behind the last is dropped.
    if (!zs.empty() && z <= zs.back() + 1e-3f) return;
    zs.push_back(z);
    ys.push_back(y);
}
}  // namespace

CarBodyProfile::CarBodyProfile(const CarBodyShape& shape) : shape_(shape) {
    const float length = std::max(shape.Length, 1.5f);
    const float width = std::max(shape.Width, 0.8f);
    halfWidth_ = width * 0.5f;
    noseZ_ = length * 0.5f;
    tailZ_ = -length * 0.5f;
    clearance_ = std::clamp(shape.GroundClearance, 0.02f, 0.5f);
    const float wheelRadius = std::max(shape.WheelRadius, 0.1f);
    belt_ = std::max(shape.BeltHeight, clearance_ + 0.35f);
    height_ = std::max(shape.Height, belt_ + 0.25f);
    nose_ = std::clamp(shape.NoseHeight, clearance_ + 0.25f, belt_);
    tail_ = std::clamp(shape.TailHeight, clearance_ + 0.25f, belt_);

    const float wheelBase = std::clamp(shape.WheelBase, 0.5f, length - 0.4f);
    axleFrontZ_ = wheelBase * 0.5f;
    axleRearZ_ = -wheelBase * 0.5f;
    archRadius_ = wheelRadius + 0.05f;

    // The cabin keeps a bonnet of at least 0.4 m and a tail face in front of the rear bumper.
    const float cabinLength = std::clamp(shape.CabinLength, 0.8f, length - 0.55f);
    cabinFrontZ_ = std::min(shape.CabinOffset + cabinLength * 0.5f, noseZ_ - 0.4f);
    cabinRearZ_ = std::max(cabinFrontZ_ - cabinLength, tailZ_ + 0.12f);
    const float span = cabinFrontZ_ - cabinRearZ_;
    const float windscreen = std::clamp(shape.WindscreenRake, 0.02f, 0.6f) * span;
    const float rearScreen = std::clamp(shape.RearScreenRake, 0.02f, 0.6f) * span;
    const float roofLength = std::max(span - windscreen - rearScreen, 0.25f * span);
    const float scale = (span - roofLength) / std::max(windscreen + rearScreen, 1e-3f);
    roofFrontZ_ = cabinFrontZ_ - windscreen * scale;
    roofRearZ_ = cabinRearZ_ + rearScreen * scale;

    shoulderInset_ = 0.035f * width;
    glassBaseX_ = halfWidth_ - shoulderInset_ - 0.02f;
    roofX_ = std::clamp(shape.RoofWidthFactor, 0.5f, 0.98f) * halfWidth_;
    roofX_ = std::min(roofX_, glassBaseX_);
    stripeX_ = 0.08f * width;

    // Top line: tail face, boot lid up to the belt, the belt under the cabin, then a bonnet that
    // stays high and falls off towards the nose.
    Key(topZ_, topY_, tailZ_, tail_ - 0.07f);
    Key(topZ_, topY_, tailZ_ + 0.07f, tail_);
    Key(topZ_, topY_, cabinRearZ_, belt_);
    Key(topZ_, topY_, cabinFrontZ_, belt_);
    const float bonnet = noseZ_ - 0.08f - cabinFrontZ_;
    for (float t : {0.3f, 0.6f, 0.85f})
        Key(topZ_, topY_, cabinFrontZ_ + bonnet * t, nose_ + (belt_ - nose_) * (1.0f - std::pow(t, 1.7f)));
    Key(topZ_, topY_, noseZ_ - 0.08f, nose_);
    Key(topZ_, topY_, noseZ_, nose_ - 0.10f);

    // Underside: bumpers swept up at both ends.
    Key(bottomZ_, bottomY_, tailZ_, clearance_ + 0.12f);
    Key(bottomZ_, bottomY_, tailZ_ + 0.07f, clearance_ + 0.04f);
    Key(bottomZ_, bottomY_, tailZ_ + 0.22f, clearance_);
    Key(bottomZ_, bottomY_, noseZ_ - 0.25f, clearance_);
    Key(bottomZ_, bottomY_, noseZ_ - 0.07f, clearance_ + 0.04f);
    Key(bottomZ_, bottomY_, noseZ_, clearance_ + 0.12f);

    // Plan: corners rounded off at the bumpers.
    Key(widthZ_, widthF_, tailZ_, 0.92f);
    Key(widthZ_, widthF_, tailZ_ + 0.07f, 0.965f);
    Key(widthZ_, widthF_, tailZ_ + 0.35f, 1.0f);
    Key(widthZ_, widthF_, noseZ_ - 0.45f, 1.0f);
    Key(widthZ_, widthF_, noseZ_ - 0.08f, 0.95f);
    Key(widthZ_, widthF_, noseZ_, 0.88f);

    // Stations: every key, plus the arches' outline (a ramp up at each edge, then a half
    // octagon-and-a-bit over the wheel). Keys inside an arch give way to its samples.
    std::vector<float> arch;
    for (bool front : {false, true}) {
        const float zc = AxleZ(front);
        arch.push_back(zc - archRadius_ - archRamp_);
        for (int i = 0; i <= 6; ++i)
            arch.push_back(zc - archRadius_ * std::cos(kPi * static_cast<float>(i) / 6.0f));
        arch.push_back(zc + archRadius_ + archRamp_);
    }
    auto insideArch = [&](float z) {
        for (bool front : {false, true})
            if (std::abs(z - AxleZ(front)) < archRadius_ + archRamp_ + 0.02f) return true;
        return false;
    };
    std::vector<float> all = arch;
    for (const auto* keys : {&topZ_, &bottomZ_, &widthZ_})
        for (float z : *keys)
            if (!insideArch(z)) all.push_back(z);
    // A few more along the cabin so the long flanks are not single facets.
    for (float t : {0.25f, 0.5f, 0.75f}) {
        const float z = tailZ_ + (noseZ_ - tailZ_) * t;
        if (!insideArch(z)) all.push_back(z);
    }
    std::sort(all.begin(), all.end());
    for (float z : all) {
        z = std::clamp(z, tailZ_, noseZ_);
        if (stations_.empty() || z > stations_.back() + 0.01f) stations_.push_back(z);
    }
    // The end faces are set back so the parts on them end flush with the body's length.
    stations_.front() = tailZ_ + kProud;
    stations_.back() = noseZ_ - kProud;
}

float CarBodyProfile::Interpolate(const std::vector<float>& zs, const std::vector<float>& ys, float z) const {
    if (z <= zs.front()) return ys.front();
    if (z >= zs.back()) return ys.back();
    const auto it = std::upper_bound(zs.begin(), zs.end(), z);
    const size_t i = static_cast<size_t>(it - zs.begin());
    const float t = (z - zs[i - 1]) / (zs[i] - zs[i - 1]);
    return ys[i - 1] + (ys[i] - ys[i - 1]) * t;
}

float CarBodyProfile::TopAt(float z) const {
    return Interpolate(topZ_, topY_, z);
}

float CarBodyProfile::BottomAt(float z) const {
    return Interpolate(bottomZ_, bottomY_, z);
}

float CarBodyProfile::HalfWidthAt(float z) const {
    return halfWidth_ * Interpolate(widthZ_, widthF_, z);
}

float CarBodyProfile::WellAt(float z) const {
    const float bottom = BottomAt(z);
    float well = bottom;
    const float wheelRadius = std::max(shape_.WheelRadius, 0.1f);
    for (bool front : {false, true}) {
        const float dz = std::abs(z - AxleZ(front));
        if (dz <= archRadius_) {
            well = std::max(well, wheelRadius + std::sqrt(archRadius_ * archRadius_ - dz * dz));
        } else if (dz < archRadius_ + archRamp_) {
            const float t = 1.0f - (dz - archRadius_) / archRamp_;
            well = std::max(well, bottom + (wheelRadius - bottom) * t);
        }
    }
    // Leave the shoulder and the side above the arch.
    return std::min(well, TopAt(z) - 0.12f);
}

float CarBodyProfile::WellInnerX(bool front) const {
    const float track = front ? shape_.TrackFront : shape_.TrackRear;
    const float inner = track * 0.5f - std::max(shape_.WheelWidth, 0.08f) * 0.5f - 0.04f;
    return std::clamp(inner, 0.2f, halfWidth_ - 0.1f);
}

bool CarBodyProfile::HasDeck(float chord) const {
    return cabinRearZ_ - tailZ_ >= std::max(0.35f, chord + 0.12f);
}
