/*
 * Supplies the menus' pictures, painting in code whatever is not loaded from disk. Cups and the
 * padlock are shapes given as a distance inside their edge, which Smooth turns into alpha; track
 * and category thumbnails come from a PNG or, failing that, from a landscape derived from the
 * name. Results are kept in function statics and handed out as shared pointers, so callers asking
 * for the same picture share one texture and a change to it shows everywhere.
 */
#include "ui/menus/MenuSprites.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "meta/unlocks/UnlockSystem.h"

namespace Orrindale::Kestova {

namespace {

using engine::Color;
using engine::Texture2D;

// Paints a size × size texture from a function of the pixel centre in 0..1 (y up).
std::shared_ptr<Texture2D> Paint(int size, const std::function<Color(float, float)>& at) {
    auto texture = std::make_shared<Texture2D>(size, size, Color{0.0f, 0.0f, 0.0f, 0.0f});
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            texture->SetPixel(x, y,
                              at((static_cast<float>(x) + 0.5f) / static_cast<float>(size),
                                 (static_cast<float>(y) + 0.5f) / static_cast<float>(size)));
    texture->wrapMode = engine::WrapMode::Clamp;
    return texture;
}

// Turns a distance inside an edge into coverage over one pixel: on the edge 0.5, half a pixel
// inside 1, half a pixel outside 0.
float Smooth(float distanceInside, float pixel) {
    return std::clamp(distanceInside / pixel + 0.5f, 0.0f, 1.0f);
}

Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A cup: bowl, two handles, stem and foot, lit from the upper left.
std::shared_ptr<Texture2D> Cup(const Color& metal) {
    const float px = 1.0f / 96.0f;
    return Paint(96, [&](float x, float y) {
        const float cx = x - 0.5f;
        // Starts well outside; each part then raises it with max, which joins the shapes into one
        // outline.
        float inside = -1.0f;
        // The bowl: the lower half of an ellipse under a flat rim.
        const float bowlY = (y - 0.82f) / 0.42f, bowlX = cx / 0.30f;
        // The ellipse term has no unit, so the factor 0.3, the bowl's half width, brings it
        // roughly to texture distance for Smooth. The bowl's bottom is at 0.82 - 0.42 = 0.40,
        // which the stem, reaching 0.42, overlaps.
        if (y <= 0.82f) inside = std::max(inside, (1.0f - std::sqrt(bowlX * bowlX + bowlY * bowlY)) * 0.3f);
        // The handles: rings either side of the bowl.
        for (float side : {-1.0f, 1.0f}) {
            const float hx = cx - side * 0.30f, hy = y - 0.66f;
            const float r = std::sqrt(hx * hx + hy * hy);
            // A ring of radius 0.11 and half thickness 0.045. Its outermost point is 0.30 + 0.11 +
            // 0.045 = 0.455 from the middle, just within the texture's 0.5.
            inside = std::max(inside, 0.045f - std::fabs(r - 0.11f));
        }
        // Stem and foot.
        if (y > 0.16f && y < 0.42f) inside = std::max(inside, 0.05f - std::fabs(cx));
        if (y > 0.06f && y < 0.17f)
            inside = std::max(inside, std::min(0.22f - std::fabs(cx), 0.055f - std::fabs(y - 0.115f)));
        const float a = Smooth(inside, px);
        if (a <= 0.0f) return Color{0.0f, 0.0f, 0.0f, 0.0f};
        // Light may pass 1, as near the rim's left end, so the channels below are capped at 1.
        const float light = std::clamp(0.75f + 0.6f * (-cx + (y - 0.5f) * 0.5f), 0.45f, 1.25f);
        Color c{std::min(1.0f, metal.r * light), std::min(1.0f, metal.g * light),
                std::min(1.0f, metal.b * light), a};
        return c;
    });
}

// FNV-1a over the bytes; the unsigned wraparound is part of it. Unlike std::hash, it gives a name
// the same value on every platform, so its picture stays the same.
std::uint32_t Hash(const std::string& text) {
    std::uint32_t h = 2166136261u;
    for (unsigned char ch : text) h = (h ^ ch) * 16777619u;
    return h;
}

// A road running into a dusk sky over hills, coloured by the name.
std::shared_ptr<Texture2D> StandIn(const std::string& name) {
    const std::uint32_t h = Hash(name);
    const float hue = static_cast<float>(h % 360u) / 360.0f;
    // HSV to RGB, with the hue shifted and wrapped. For h % 360 = 120 and the low sky, k is (0.333
    // + 0.05) * 6 = 2.3, so sector 2; c is 0.5225, m 0.4275 and x 0.157, giving about (0.43, 0.95,
    // 0.58).
    auto tone = [&](float shift, float s, float v) {
        const float k = std::fmod(hue + shift, 1.0f) * 6.0f;
        const float c = v * s, m = v - c;
        const float x = c * (1.0f - std::fabs(std::fmod(k, 2.0f) - 1.0f));
        Color rgb{m, m, m, 1.0f};
        const int sector = static_cast<int>(k) % 6;
        const float add[6][3] = {{c, x, 0}, {x, c, 0}, {0, c, x}, {0, x, c}, {x, 0, c}, {c, 0, x}};
        rgb.r += add[sector][0];
        rgb.g += add[sector][1];
        rgb.b += add[sector][2];
        return rgb;
    };
    const Color skyLow = tone(0.05f, 0.55f, 0.95f), skyHigh = tone(0.6f, 0.6f, 0.35f);
    const Color hills = tone(0.35f, 0.45f, 0.30f), ground = tone(0.3f, 0.35f, 0.20f);
    const Color asphalt{0.13f, 0.14f, 0.16f, 1.0f};
    // Higher bits of the hash set the phase, so names that share a hue can still differ in hills
    // and road.
    const float phase = static_cast<float>((h >> 9) % 100u) / 100.0f * 6.28f;
    auto texture = std::make_shared<Texture2D>(192, 108);
    for (int py = 0; py < 108; ++py)
        for (int pxl = 0; pxl < 192; ++pxl) {
            const float x = (static_cast<float>(pxl) + 0.5f) / 192.0f,
                        y = (static_cast<float>(py) + 0.5f) / 108.0f;
            // The waves add at most 0.09, which keeps the horizon between 0.36 and 0.54; the
            // divisions by horizon and by 1 - horizon therefore never meet zero.
            const float horizon =
                0.45f + 0.06f * std::sin(x * 7.0f + phase) + 0.03f * std::sin(x * 17.0f + phase * 2.0f);
            Color c;
            if (y > horizon) {
                c = Mix(skyLow, skyHigh, std::clamp((y - horizon) / (1.0f - horizon), 0.0f, 1.0f));
                const float sx = x - 0.7f, sy = y - (horizon + 0.08f);
                // The factor 3.16 is about (192 / 108) squared, which keeps the disc from being
                // stretched by the wide picture.
                if (sx * sx * 3.16f + sy * sy < 0.004f) c = Mix(c, Color{1.0f, 0.85f, 0.55f, 1.0f}, 0.85f);
            } else {
                c = Mix(ground, hills, std::clamp(y / horizon, 0.0f, 1.0f));
                // The road narrows towards a vanishing point on the horizon.
                const float t = y / horizon;
                // The bend is scaled by t, so the road starts centred at the bottom edge and
                // swings out with distance.
                const float centre = 0.5f + 0.18f * std::sin(t * 2.2f + phase) * t;
                const float half = 0.34f * (1.0f - t) + 0.01f;
                const float d = std::fabs(x - centre);
                if (d < half) {
                    c = Mix(asphalt, hills, t * 0.6f);
                    // Fourteen dash periods lie between the bottom and the horizon, the first half
                    // of each painted: t = 0.1 gives 1.4, remainder 0.4, a dash; t = 0.05 gives
                    // 0.7, a gap.
                    if (d < half * 0.04f && std::fmod(t * 14.0f, 1.0f) < 0.5f)
                        c = Mix(Color{0.95f, 0.9f, 0.7f, 1.0f}, c, t);
                }
            }
            c.a = 1.0f;
            texture->SetPixel(pxl, py, c);
        }
    texture->wrapMode = engine::WrapMode::Clamp;
    return texture;
}

}  // namespace

// The first call paints all three cups, and later calls return the same textures. Any value other
// than silver or gold gets bronze.
std::shared_ptr<Texture2D> MenuSprites::TrophyCup(Trophy trophy) {
    static const std::shared_ptr<Texture2D> bronze = Cup({0.85f, 0.52f, 0.28f, 1.0f});
    static const std::shared_ptr<Texture2D> silver = Cup({0.80f, 0.83f, 0.88f, 1.0f});
    static const std::shared_ptr<Texture2D> gold = Cup({1.0f, 0.80f, 0.22f, 1.0f});
    switch (trophy) {
        case Trophy::Silver:
            return silver;
        case Trophy::Gold:
            return gold;
        default:
            return bronze;
    }
}

std::shared_ptr<Texture2D> MenuSprites::Padlock() {
    static const std::shared_ptr<Texture2D> lock = [] {
        const float px = 1.0f / 96.0f;
        return Paint(96, [px](float x, float y) {
            const float cx = x - 0.5f;
            // The body: a rounded box; the shackle: a ring's upper half.
            const float bx = std::fabs(cx) - 0.30f, by = std::fabs(y - 0.32f) - 0.24f;
            // The negated signed distance to a box with corners rounded by 0.06. At the centre bx
            // is -0.30 and by -0.24, which gives 0.24: the distance to the nearest edge.
            const float body = -(std::sqrt(std::max(bx + 0.06f, 0.0f) * std::max(bx + 0.06f, 0.0f) +
                                           std::max(by + 0.06f, 0.0f) * std::max(by + 0.06f, 0.0f)) +
                                 std::min(std::max(bx + 0.06f, by + 0.06f), 0.0f) - 0.06f);
            const float r = std::sqrt(cx * cx + (y - 0.58f) * (y - 0.58f));
            // The ring is cut at 0.5, below the body's top edge at 0.56, so the shackle joins the
            // body without a gap.
            const float shackle = y > 0.5f ? 0.055f - std::fabs(r - 0.2f) : -1.0f;
            const float keyhole = 0.05f - std::sqrt(cx * cx + (y - 0.36f) * (y - 0.36f));
            float inside = std::max(body, shackle);
            const float a = Smooth(inside, px);
            if (a <= 0.0f) return Color{0.0f, 0.0f, 0.0f, 0.0f};
            // The keyhole, a disc with a slot under it, changes the colour but keeps the alpha, so
            // it is dark and not a hole.
            if (keyhole > 0.0f || (std::fabs(cx) < 0.02f && y > 0.2f && y < 0.36f))
                return Color{0.1f, 0.1f, 0.12f, a};
            return Color{0.92f, 0.93f, 0.96f, a};
        });
    }();
    return lock;
}

std::shared_ptr<Texture2D> MenuSprites::Thumbnail(const std::string& path, const std::string& name) {
    static std::map<std::string, std::shared_ptr<Texture2D>> cache;
    const std::string key = path + "|" + name;
    if (auto found = cache.find(key); found != cache.end()) return found->second;
    std::shared_ptr<Texture2D> texture;
    if (!path.empty()) {
        std::filesystem::path file = engine::Resources::root() / path;
        // A path without an extension is taken as a PNG, so "a/b" becomes "a/b.png".
        if (!file.has_extension()) file += ".png";
        if (std::optional<engine::Image> image = engine::Image::LoadPng(file.string()))
            texture = std::make_shared<Texture2D>(image->width, image->height, std::move(image->rgba));
    }
    if (!texture) {
        if (!path.empty())
            engine::Log::Warning("The thumbnail " + path + " cannot be read; a painted one stands in.");
        texture = StandIn(name.empty() ? path : name);
    }
    texture->wrapMode = engine::WrapMode::Clamp;
    cache[key] = texture;
    return texture;
}

// Tests from the best down. Bronze also covers a null track and a track with no trophy, so the
// result does not prove that one was earned.
Trophy MenuSprites::BestTrophy(const TrackData* track) {
    if (track == nullptr) return Trophy::Bronze;
    if (UnlockSystem::HasEarnedTrophy(track, Trophy::Gold)) return Trophy::Gold;
    if (UnlockSystem::HasEarnedTrophy(track, Trophy::Silver)) return Trophy::Silver;
    return Trophy::Bronze;
}

}  // namespace Orrindale::Kestova
