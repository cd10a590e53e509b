/*
 * Fills the records of a car asset from JSON, one reader per record, each naming its keys and the
 * range a number may have. ReadCarTemplate is the root for the drivable part: it descends through
 * ReadObject into body, axles, targets and configuration, and ReadCarConfig goes on into the
 * upgrade tracks. Values are written straight into the caller's record, so a missing key leaves
 * what was there, and an error thrown midway leaves the record partly filled. Rules that span
 * several fields are not checked here but in CarPreset::Validate.
 */
#include "car/definition/CarJson.h"

#include <stdexcept>
#include <string>

#include "car/definition/AssetFields.h"

namespace {

// Each range stands alone: a WheelBase of 5 with a Length of 4 passes here and is only refused by
// Validate, which compares the two.
void ReadBody(AssetFields& f, CarBodyShape& b) {
    f.Read("Length", b.Length, {0.5, 20});
    f.Read("Width", b.Width, {0.5, 5});
    f.Read("Height", b.Height, {0.3, 5});
    f.Read("BeltHeight", b.BeltHeight, {0.1, 5});
    f.Read("GroundClearance", b.GroundClearance, {0, 2});
    f.Read("CabinLength", b.CabinLength, {0, 20});
    f.Read("CabinOffset", b.CabinOffset, {-10, 10});
    f.Read("RoofWidthFactor", b.RoofWidthFactor, {0, 1.5});
    f.Read("NoseHeight", b.NoseHeight, {0, 5});
    f.Read("TailHeight", b.TailHeight, {0, 5});
    f.Read("WheelBase", b.WheelBase, {0.5, 20});
    f.Read("TrackFront", b.TrackFront, {0.3, 5});
    f.Read("TrackRear", b.TrackRear, {0.3, 5});
    f.Read("WheelRadius", b.WheelRadius, {0.05, 2});
    f.Read("WheelWidth", b.WheelWidth, {0.02, 2});
    f.Read("WindscreenRake", b.WindscreenRake, {0, 1});
    f.Read("RearScreenRake", b.RearScreenRake, {0, 1});
    f.Read("SideWindows", b.SideWindows, {1, 3});
}

// Both slips start at 0.001 rather than 0, so a curve read from an asset never has a zero slip.
void ReadFriction(AssetFields& f, TyreFriction& t) {
    f.Read("ExtremumSlip", t.ExtremumSlip, {0.001, 10});
    f.Read("ExtremumValue", t.ExtremumValue, {0, 10});
    f.Read("AsymptoteSlip", t.AsymptoteSlip, {0.001, 10});
    f.Read("AsymptoteValue", t.AsymptoteValue, {0, 10});
    f.Read("Stiffness", t.Stiffness, {0, 10});
}

// The two friction blocks share one reader but fill separate records, so an axle may give only
// ForwardFriction, or just its Stiffness, and keep the rest.
void ReadAxle(AssetFields& f, CarAxleSetup& a) {
    f.Read("SuspensionDistance", a.SuspensionDistance, {0.01, 2});
    f.Read("Spring", a.Spring, {0, 1e7});
    f.Read("Damper", a.Damper, {0, 1e6});
    f.Read("TargetPosition", a.TargetPosition, {0, 1});
    f.Read("WheelMass", a.WheelMass, {1, 1000});
    f.ReadObject("ForwardFriction", [&a](AssetFields& t) { ReadFriction(t, a.ForwardFriction); });
    f.ReadObject("SidewaysFriction", [&a](AssetFields& t) { ReadFriction(t, a.SidewaysFriction); });
    f.Read("SlipForGenerateParticle", a.SlipForGenerateParticle, {0, 10});
}

}  // namespace

void ReadCarTemplate(AssetFields& f, CarTemplateData& out) {
    f.Read("Mass", out.Mass, {50, 100000});
    f.Read("CenterOfMass", out.CenterOfMass, {-10, 10});
    f.ReadObject("Body", [&out](AssetFields& b) { ReadBody(b, out.Body); });
    f.ReadObject("FrontAxle", [&out](AssetFields& a) { ReadAxle(a, out.FrontAxle); });
    f.ReadObject("RearAxle", [&out](AssetFields& a) { ReadAxle(a, out.RearAxle); });
    f.ReadObject("Targets", [&out](AssetFields& t) {
        t.Read("ZeroTo100Seconds", out.Targets.ZeroTo100Seconds, {0.5, 100});
        t.Read("TopSpeedKmh", out.Targets.TopSpeedKmh, {10, 1000});
    });
    f.ReadObject("Config", [&out](AssetFields& c) { ReadCarConfig(c, out.Config); });
}

void ReadCarConfig(AssetFields& f, CarConfig& c) {
    f.Read("MaxSteerAngle", c.MaxSteerAngle, {1, 80});
    // A value that is not a string and an unknown name both end as nullopt, so one message covers
    // both. The is_string test has to come first, because get<std::string> on another type throws
    // the JSON library's own exception instead of std::invalid_argument.
    if (const nlohmann::json* v = f.Get("DriveType")) {
        const auto type = v->is_string() ? DriveTypeFromName(v->get<std::string>()) : std::nullopt;
        if (!type) f.Fail("DriveType", "expected \"AWD\", \"FWD\" or \"RWD\"");
        c.DriveType = *type;
    }
    f.Read("AutomaticGearBox", c.AutomaticGearBox);
    f.Read("MaxMotorTorque", c.MaxMotorTorque, {1, 100000});
    if (const nlohmann::json* v = f.Get("MotorTorqueFromRpmCurve")) {
        // The curve parser's error is thrown again through Fail, which adds the field's path to
        // the message.
        try {
            c.MotorTorqueFromRpmCurve = engine::AnimationCurve::FromJson(*v);
        } catch (const std::invalid_argument& e) {
            f.Fail("MotorTorqueFromRpmCurve", e.what());
        }
    }
    f.Read("MaxRPM", c.MaxRPM, {100, 30000});
    f.Read("MinRPM", c.MinRPM, {0, 30000});
    f.Read("CutOffRPM", c.CutOffRPM, {100, 30000});
    f.Read("CutOffOffsetRPM", c.CutOffOffsetRPM, {0, 30000});
    f.Read("ProbabilityBackfire", c.ProbabilityBackfire, {0, 1});
    f.Read("RpmToNextGear", c.RpmToNextGear, {0, 30000});
    f.Read("RpmToPrevGear", c.RpmToPrevGear, {0, 30000});
    f.Read("MaxForwardSlipToBlockChangeGear", c.MaxForwardSlipToBlockChangeGear, {0, 10});
    f.Read("RpmEngineToRpmWheelsLerpSpeed", c.RpmEngineToRpmWheelsLerpSpeed, {0, 1000});
    // At most 12 forward gears. A ratio of 0 is inside this range, but Validate refuses it later,
    // as it does for MainRatio and ReversGearRatio.
    f.Read("GearsRatio", c.GearsRatio, {0, 50}, 12);
    f.Read("MainRatio", c.MainRatio, {0, 50});
    f.Read("ReversGearRatio", c.ReversGearRatio, {0, 50});
    f.Read("MaxBrakeTorque", c.MaxBrakeTorque, {1, 100000});
    f.Read("MaxHandbrakeTorque", c.MaxHandbrakeTorque, {0, 100000});
    f.Read("TargetSpeedIfBrakingGround", c.TargetSpeedIfBrakingGround, {0, 500});
    f.Read("BrakingSpeedOneWheelTime", c.BrakingSpeedOneWheelTime, {0, 100});
    f.Read("MaxDurability", c.MaxDurability, {0.1, 1000});
    // The JSON key of a track is whatever CarTuningTypeName returns, so changing a name there also
    // changes the asset format.
    for (CarTuningType type : kAllCarTuningTypes) ReadCarTuning(f, CarTuningTypeName(type), c.Tuning(type));
    f.Read("ScoreMultiplier", c.ScoreMultiplier, {0, 100});
    f.Read("ScoreMultiplierPerUpgrade", c.ScoreMultiplierPerUpgrade, {0, 100});
}

// A list in the asset replaces the track's stages as a whole instead of adding to them, and an
// empty list clears them. Increase may be negative: a stage of -0.2 on a final drive of 4.0 gives
// 3.8.
void ReadCarTuning(AssetFields& f, std::string_view key, CarTuning& out) {
    f.ReadList(key, out.Stages, [](AssetFields& s, CarTuningStage& stage) {
        s.Read("Cost", stage.Cost);
        s.Read("Increase", stage.Increase, {-10000, 10000});
    });
}

// An item starts from a default preset, so an entry that gives only m_Color has a smoothness of
// 0.5.
void ReadColorList(AssetFields& f, std::string_view key, std::vector<CarColorPreset>& out) {
    f.ReadList(key, out, [](AssetFields& c, CarColorPreset& color) {
        c.ReadColor("m_Color", color.m_Color);
        c.Read("m_Smoothness", color.m_Smoothness, {0, 1});
    });
}

// The name goes through a local because it is set with SetName; without the key that local is
// still empty and is what gets set.
void ReadWing(AssetFields& f, WingPreset& out) {
    std::string name;
    f.Read("Name", name);
    out.SetName(name);
    // Style is taken as free text here; Validate is what limits it to Blade or Ducktail.
    f.ReadObject("Mesh", [&out](AssetFields& m) {
        m.Read("Style", out.Mesh.Style);
        m.Read("Span", out.Mesh.Span, {0, 5});
        m.Read("Chord", out.Mesh.Chord, {0, 5});
        m.Read("StandHeight", out.Mesh.StandHeight, {0, 2});
        m.Read("Angle", out.Mesh.Angle, {-90, 90});
    });
    f.Read("Material", out.Material);
}
