/*
 * Turns JSON into car data: whole car templates, their configs, tuning stages, colour lists and
 * wings. Each reader takes an AssetFields positioned on one JSON object and writes straight into
 * the caller's structure; nested objects and list entries are handed to a lambda with an
 * AssetFields of their own. ReadCarTemplate is the widest entry, passing its parts down to the
 * body, axle and config readers. Values that need more than a plain read, such as the drive type
 * and the torque curve, are checked here and reported through Fail under their key.
 */
#include "car/definition/CarJson.h"

#include <stdexcept>
#include <string>

#include "car/definition/AssetFields.h"

namespace {

void ReadBody(AssetFields& f, CarBodyShape& b) {
    f.Read("Length", b.Length);
    f.Read("Width", b.Width);
    f.Read("Height", b.Height);
    f.Read("BeltHeight", b.BeltHeight);
    f.Read("GroundClearance", b.GroundClearance);
    f.Read("CabinLength", b.CabinLength);
    f.Read("CabinOffset", b.CabinOffset);
    f.Read("RoofWidthFactor", b.RoofWidthFactor);
    f.Read("NoseHeight", b.NoseHeight);
    f.Read("TailHeight", b.TailHeight);
    f.Read("WheelBase", b.WheelBase);
    f.Read("TrackFront", b.TrackFront);
    f.Read("TrackRear", b.TrackRear);
    f.Read("WheelRadius", b.WheelRadius);
    f.Read("WheelWidth", b.WheelWidth);
    f.Read("WindscreenRake", b.WindscreenRake);
    f.Read("RearScreenRake", b.RearScreenRake);
    f.Read("SideWindows", b.SideWindows);
}

// Runs four times for a car template: forwards and sideways for each of the two axles, so a key
// added here applies to all four.
void ReadFriction(AssetFields& f, TyreFriction& t) {
    f.Read("ExtremumSlip", t.ExtremumSlip);
    f.Read("ExtremumValue", t.ExtremumValue);
    f.Read("AsymptoteSlip", t.AsymptoteSlip);
    f.Read("AsymptoteValue", t.AsymptoteValue);
    f.Read("Stiffness", t.Stiffness);
}

void ReadAxle(AssetFields& f, CarAxleSetup& a) {
    f.Read("SuspensionDistance", a.SuspensionDistance);
    f.Read("Spring", a.Spring);
    f.Read("Damper", a.Damper);
    f.Read("TargetPosition", a.TargetPosition);
    f.Read("WheelMass", a.WheelMass);
    f.ReadObject("ForwardFriction", [&a](AssetFields& t) { ReadFriction(t, a.ForwardFriction); });
    f.ReadObject("SidewaysFriction", [&a](AssetFields& t) { ReadFriction(t, a.SidewaysFriction); });
    f.Read("SlipForGenerateParticle", a.SlipForGenerateParticle);
}

}  // namespace

void ReadCarTemplate(AssetFields& f, CarTemplateData& out) {
    f.Read("Mass", out.Mass);
    f.Read("CenterOfMass", out.CenterOfMass);
    f.ReadObject("Body", [&out](AssetFields& b) { ReadBody(b, out.Body); });
    // Both axles go through the same reader and so take the same keys; only the destination
    // differs.
    f.ReadObject("FrontAxle", [&out](AssetFields& a) { ReadAxle(a, out.FrontAxle); });
    f.ReadObject("RearAxle", [&out](AssetFields& a) { ReadAxle(a, out.RearAxle); });
    f.ReadObject("Targets", [&out](AssetFields& t) {
        t.Read("ZeroTo100Seconds", out.Targets.ZeroTo100Seconds);
        t.Read("TopSpeedKmh", out.Targets.TopSpeedKmh);
    });
    f.ReadObject("Config", [&out](AssetFields& c) { ReadCarConfig(c, out.Config); });
}

void ReadCarConfig(AssetFields& f, CarConfig& c) {
    f.Read("MaxSteerAngle", c.MaxSteerAngle);
    if (const nlohmann::json* v = f.Get("DriveType")) {
        // A value that is not a string becomes nullopt before get is tried, so a number fails with
        // the same message as an unknown name instead of a JSON type error.
        const auto type = v->is_string() ? DriveTypeFromName(v->get<std::string>()) : std::nullopt;
        // Fail must not return here, because the next line dereferences type without another
        // check.
        if (!type) f.Fail("DriveType", "expected \"AWD\", \"FWD\" or \"RWD\"");
        c.DriveType = *type;
    }
    f.Read("AutomaticGearBox", c.AutomaticGearBox);
    f.Read("MaxMotorTorque", c.MaxMotorTorque);
    if (const nlohmann::json* v = f.Get("MotorTorqueFromRpmCurve")) {
        try {
            c.MotorTorqueFromRpmCurve = engine::AnimationCurve::FromJson(*v);
        } catch (const std::invalid_argument& e) {
            // FromJson knows nothing of the field it was called for, so its message is passed on
            // under the key. Exceptions of other types go through uncaught.
            f.Fail("MotorTorqueFromRpmCurve", e.what());
        }
    }
    f.Read("MaxRPM", c.MaxRPM);
    f.Read("MinRPM", c.MinRPM);
    f.Read("CutOffRPM", c.CutOffRPM);
    f.Read("CutOffOffsetRPM", c.CutOffOffsetRPM);
    f.Read("ProbabilityBackfire", c.ProbabilityBackfire);
    f.Read("RpmToNextGear", c.RpmToNextGear);
    f.Read("RpmToPrevGear", c.RpmToPrevGear);
    f.Read("MaxForwardSlipToBlockChangeGear", c.MaxForwardSlipToBlockChangeGear);
    f.Read("RpmEngineToRpmWheelsLerpSpeed", c.RpmEngineToRpmWheelsLerpSpeed);
    f.Read("GearsRatio", c.GearsRatio);
    f.Read("MainRatio", c.MainRatio);
    f.Read("ReversGearRatio", c.ReversGearRatio);
    f.Read("MaxBrakeTorque", c.MaxBrakeTorque);
    f.Read("MaxHandbrakeTorque", c.MaxHandbrakeTorque);
    f.Read("TargetSpeedIfBrakingGround", c.TargetSpeedIfBrakingGround);
    f.Read("BrakingSpeedOneWheelTime", c.BrakingSpeedOneWheelTime);
    f.Read("MaxDurability", c.MaxDurability);
    // The stage lists sit beside the other config keys, one per tuning type, keyed by the type's
    // name. A type added to kAllCarTuningTypes is read without a change here, but it needs a name
    // and a slot in Tuning.
    for (CarTuningType type : kAllCarTuningTypes) ReadCarTuning(f, CarTuningTypeName(type), c.Tuning(type));
    f.Read("ScoreMultiplier", c.ScoreMultiplier);
    f.Read("ScoreMultiplierPerUpgrade", c.ScoreMultiplierPerUpgrade);
}

void ReadCarTuning(AssetFields& f, std::string_view key, CarTuning& out) {
    // The lambda sees one entry at a time: {"Cost": 500, "Increase": 10} sets that stage's Cost to
    // 500 and its Increase to 10.
    f.ReadList(key, out.Stages, [](AssetFields& s, CarTuningStage& stage) {
        s.Read("Cost", stage.Cost);
        s.Read("Increase", stage.Increase);
    });
}

void ReadColorList(AssetFields& f, std::string_view key, std::vector<CarColorPreset>& out) {
    // Each entry is an object rather than a bare colour, since the smoothness is stored beside it.
    // The m_ prefix is part of the JSON key.
    f.ReadList(key, out, [](AssetFields& c, CarColorPreset& color) {
        c.ReadColor("m_Color", color.m_Color);
        c.Read("m_Smoothness", color.m_Smoothness);
    });
}

void ReadWing(AssetFields& f, WingPreset& out) {
    // Read into a local first, because the preset takes its name through SetName rather than
    // through a field that Read could fill.
    std::string name;
    f.Read("Name", name);
    out.SetName(name);
    f.ReadObject("Mesh", [&out](AssetFields& m) {
        m.Read("Style", out.Mesh.Style);
        m.Read("Span", out.Mesh.Span);
        m.Read("Chord", out.Mesh.Chord);
        m.Read("StandHeight", out.Mesh.StandHeight);
        m.Read("Angle", out.Mesh.Angle);
    });
    f.Read("Material", out.Material);
}
