#pragma once
// The body's shape worked out from a car's CarBodyShape: where the nose, the cabin and the tail
// are, how high the top of the body runs along the car, how the plan tapers and where the wheel
// arches cut in. The body, its lights and the wings are all placed from it, so a wing sits on the
// boot lid the body actually has. Numbers out of range (a roof below the belt, a cabin longer
// than the car) are clamped here, so every shape gives a buildable body.
#include <vector>

#include "car/definition/CarTemplateData.h"

class CarBodyProfile {
public:
    explicit CarBodyProfile(const CarBodyShape& shape);

    const CarBodyShape& Shape() const { return shape_; }

    // Along the car (z), metres from the middle of the wheelbase.
    float NoseZ() const { return noseZ_; }
    float TailZ() const { return tailZ_; }
    float CabinFrontZ() const { return cabinFrontZ_; }  // windscreen base
    float CabinRearZ() const { return cabinRearZ_; }    // rear glass base
    float RoofFrontZ() const { return roofFrontZ_; }
    float RoofRearZ() const { return roofRearZ_; }
    float AxleZ(bool front) const { return front ? axleFrontZ_ : axleRearZ_; }

    // Heights.
    float Height() const { return height_; }
    float BeltHeight() const { return belt_; }
    float Clearance() const { return clearance_; }
    float GlassBaseY() const { return belt_ - 0.03f; }
    float GlassLowY() const { return belt_ + glassSill_; }
    float GlassHighY() const { return height_ - roofRail_; }
    float RoofSideY() const { return height_ - roofCrown_; }
    float RoofCrown() const { return roofCrown_; }

    // Across the car (x), half widths.
    float HalfWidth() const { return halfWidth_; }
    float GlassBaseHalfWidth() const { return glassBaseX_; }
    float RoofHalfWidth() const { return roofX_; }
    float ShoulderInset() const { return shoulderInset_; }
    float StripeHalfWidth() const { return stripeX_; }

    // Top of the body at the centre line (bonnet, cabin belt, boot lid), bottom of the body, and
    // the half width of the plan at z.
    float TopAt(float z) const;
    float BottomAt(float z) const;
    float HalfWidthAt(float z) const;
    // Underside of the wheel arch at z: the bottom of the body outside the arches.
    float WellAt(float z) const;
    // Inner wall of the wheel wells.
    float WellInnerX(bool front) const;

    // A boot lid behind the rear glass long enough to carry a spoiler of this chord; cars without
    // one (hatches, estates) carry theirs on the roof.
    bool HasDeck(float chord) const;

    // Stations along the car at which the body's sections are taken, rear to front.
    const std::vector<float>& Stations() const { return stations_; }

    // How far lights, grille and plates stand proud of the nose and tail faces; the faces are set
    // back by this, so nothing reaches past the body's length.
    static constexpr float kProud = 0.015f;

private:
    float Interpolate(const std::vector<float>& zs, const std::vector<float>& ys, float z) const;

    CarBodyShape shape_;
    float noseZ_, tailZ_, cabinFrontZ_, cabinRearZ_, roofFrontZ_, roofRearZ_;
    float axleFrontZ_, axleRearZ_;
    float height_, belt_, clearance_, nose_, tail_;
    float glassSill_ = 0.04f, roofRail_ = 0.05f, roofCrown_ = 0.025f;
    float halfWidth_, glassBaseX_, roofX_, shoulderInset_, stripeX_;
    float archRadius_, archRamp_ = 0.035f;
    std::vector<float> topZ_, topY_, bottomZ_, bottomY_, widthZ_, widthF_;
    std::vector<float> stations_;
};
