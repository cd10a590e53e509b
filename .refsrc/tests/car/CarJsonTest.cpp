/*
 * Checks how a car preset is read from JSON, both from text written in the test and from files
 * below a resource root. The text tests run through Parse, or through ErrorOf, which turns the
 * exception for a bad document into a message that is compared in full. The tests that load files
 * or look up assets share the global state of engine::Resources, so they unload everything and set
 * the root before they start, and unload again at the end to leave no cached asset behind. What
 * gets logged in between is collected by a LogCapture.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

#include "car/definition/DataCarPreset.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

using GameCarPreset = Orrindale::Kestova::Data::CarPreset;

namespace {

// Two kinds of failure can leave here: FromJson reports a bad field as std::invalid_argument,
// while text that is not JSON at all makes nlohmann throw its own parse_error, which is not
// derived from that type.
std::unique_ptr<GameCarPreset> Parse(const char* text) {
    auto preset = std::make_unique<GameCarPreset>();
    preset->FromJson(nlohmann::json::parse(text));
    return preset;
}

// Only std::invalid_argument is caught, so a typing slip in a test's JSON surfaces as an uncaught
// parse error instead of passing for a field message. A document that parses gives no message, and
// a case that expects one then fails.
std::string ErrorOf(const char* text) {
    try {
        Parse(text);
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(CarJsonTest, MissingFieldsKeepTheDefaultsOfANewRecord) {
    auto p = Parse(R"({"m_Id": 3, "m_CarTemplate": {"Config": {}}})");
    const CarConfig& c = p->Config();
    const CarConfig fresh;
    // This comparison shows that reading an empty Config changes nothing, but it would still hold
    // if a default itself were altered. The literal values below pin the defaults, so a deliberate
    // change of one has to be made here too.
    EXPECT_EQ(c, fresh);
    // The defaults a new record gets.
    EXPECT_FLOAT_EQ(c.MaxSteerAngle, 25.0f);
    EXPECT_EQ(c.DriveType, DriveType::RWD);
    EXPECT_TRUE(c.AutomaticGearBox);
    EXPECT_FLOAT_EQ(c.MaxMotorTorque, 150.0f);
    EXPECT_EQ(c.MotorTorqueFromRpmCurve.Length(), 0);
    EXPECT_FLOAT_EQ(c.MaxRPM, 7000.0f);
    EXPECT_FLOAT_EQ(c.MinRPM, 700.0f);
    EXPECT_FLOAT_EQ(c.CutOffRPM, 6800.0f);
    EXPECT_FLOAT_EQ(c.CutOffOffsetRPM, 500.0f);
    EXPECT_FLOAT_EQ(c.ProbabilityBackfire, 0.2f);
    EXPECT_FLOAT_EQ(c.RpmToNextGear, 6500.0f);
    EXPECT_FLOAT_EQ(c.RpmToPrevGear, 4500.0f);
    EXPECT_FLOAT_EQ(c.MaxForwardSlipToBlockChangeGear, 0.5f);
    EXPECT_FLOAT_EQ(c.RpmEngineToRpmWheelsLerpSpeed, 15.0f);
    EXPECT_TRUE(c.GearsRatio.empty());
    EXPECT_FLOAT_EQ(c.MainRatio, 0.0f);
    EXPECT_FLOAT_EQ(c.ReversGearRatio, 0.0f);
    EXPECT_FLOAT_EQ(c.MaxBrakeTorque, 1000.0f);
    EXPECT_FLOAT_EQ(c.MaxHandbrakeTorque, 700.0f);
    EXPECT_FLOAT_EQ(c.TargetSpeedIfBrakingGround, 20.0f);
    EXPECT_FLOAT_EQ(c.BrakingSpeedOneWheelTime, 2.0f);
    EXPECT_FLOAT_EQ(c.MaxDurability, 5.0f);
    for (CarTuningType type : kAllCarTuningTypes) {
        // An upgrade list without entries must still carry the type it is looked up by.
        EXPECT_EQ(c.Tuning(type).Type, type);
        EXPECT_EQ(c.Tuning(type).Count(), 0);
    }
    EXPECT_FLOAT_EQ(c.ScoreMultiplier, 1.0f);
    EXPECT_FLOAT_EQ(c.ScoreMultiplierPerUpgrade, 0.1f);
    // The colour, wheel and wing lists belong to the preset and not to its Config, so the
    // comparison with the fresh record does not cover them.
    EXPECT_TRUE(p->AvailibleColors().empty());
    EXPECT_TRUE(p->SecondaryColors().empty());
    EXPECT_TRUE(p->TertiaryColors().empty());
    EXPECT_TRUE(p->QuaternaryColors().empty());
    EXPECT_TRUE(p->Wheels().empty());
    EXPECT_TRUE(p->Wings().empty());
}

TEST(CarJsonTest, ReadsEveryKindOfField) {
    // One document mixes the accepted forms: enums by name, nested objects, lists with a null
    // entry, colours as hex text and as number arrays, and curve keys as pairs. 65535 is the
    // largest value an unsigned 16-bit number holds; the error cases below refuse 70000 for the
    // same field.
    auto p = Parse(R"({
        "m_Id": 4, "m_CarCaption": "Test", "m_Customization": 65535, "Tier": "TierB",
        "Unlock": {"Kind": "CategoryTrophies", "Category": "Coast", "Trophy": "Gold", "Count": 3},
        "Categories": ["BodyColor", "Wing", "BodyColor"], "Parts": [5, null, 9],
        "m_AvailibleColors": [{"m_Color": "#ff8000", "m_Smoothness": 0.25}, {"m_Color": [0, 0.5, 1, 0.5]}],
        "m_Wings": [{"Name": "GT", "Mesh": {"Style": "Blade", "Span": 1.5}, "Material": "Carbon"}],
        "m_CarTemplate": {"Mass": 1300, "CenterOfMass": [0, 0.4, 0.1],
            "Config": {"DriveType": "AWD", "GearsRatio": [3, 2, 1],
                "MotorTorqueFromRpmCurve": [[1, 0.5], [5, 1]],
                "Power": [{"Cost": 4000000000, "Increase": 12.5}]}}
    })");
    EXPECT_EQ(p->Id(), 4);
    EXPECT_EQ(p->CarCaption(), "Test");
    EXPECT_EQ(p->CustomizationPrice(), 65535);
    EXPECT_EQ(p->Unlock.Count, 3);
    // Categories and Parts are matched by position: BodyColor gets 5, Wing gets null and the
    // second BodyColor gets 9, so 5 is expected here and not 9.
    EXPECT_EQ(p->GetDefaultVisualPart("BodyColor"), 5u);  // the first entry of a category counts
    // Wing is listed with a null part and Wheels is not listed at all; both must count as having
    // no parts.
    EXPECT_FALSE(p->HasParts("Wing"));
    EXPECT_FALSE(p->HasParts("Wheels"));
    ASSERT_EQ(p->AvailibleColors().size(), 2u);
    // Hex 80 is 128, so the channel is 128/255, about 0.50196. The tolerance of 1e-6 is tight
    // enough to tell that from a plain 0.5.
    EXPECT_NEAR(p->AvailibleColors()[0].Color().g, 128.0f / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(p->AvailibleColors()[0].Smoothness(), 0.25f);
    // The fourth number of a colour array is its alpha.
    EXPECT_FLOAT_EQ(p->AvailibleColors()[1].Color().a, 0.5f);
    ASSERT_EQ(p->Wings().size(), 1u);
    EXPECT_EQ(p->Wings()[0]->name(), "GT");
    EXPECT_FLOAT_EQ(p->Wings()[0]->Mesh.Span, 1.5f);
    EXPECT_FLOAT_EQ(p->Mass(), 1300.0f);
    EXPECT_EQ(p->Config().DriveType, DriveType::AWD);
    // 3 lies halfway between the keys at 1 and 5, so the value is halfway between 0.5 and 1, which
    // is 0.75.
    EXPECT_FLOAT_EQ(p->Config().MotorTorqueFromRpmCurve.Evaluate(3.0f), 0.75f);
    // Upgrades are counted from 1, so GetCost(1) is the first entry of the list. The cost lies
    // above 2147483647 and would not survive a signed 32-bit integer.
    EXPECT_EQ(p->Config().Power.GetCost(1), 4000000000u);
    // The JSON entry names no type; it has to follow from the key the list stands under.
    EXPECT_EQ(p->Config().Power.Type, CarTuningType::Power);
}

TEST(CarJsonTest, MistakesNameTheFileAndTheField) {
    // Each pair holds a document and the exact message it must give. The message starts with the
    // path to the field, with dots between objects and an index in brackets for list entries, as
    // in Power[0].Cost. Parts is reported as a whole list without an index, and a mistake at the
    // root has no path, so its message begins with the colon.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"m_Id": 1, "m_Colour": 3})", "m_Colour: unknown field"},
        {R"({"m_CarTemplate": {"Config": {"MaxRpm": 1}}})", "m_CarTemplate.Config.MaxRpm: unknown field"},
        {R"({"m_CarTemplate": {"Mass": "heavy"}})", "m_CarTemplate.Mass: expected a number"},
        {R"({"m_CarTemplate": {"Config": {"DriveType": "4WD"}}})",
         "m_CarTemplate.Config.DriveType: expected \"AWD\", \"FWD\" or \"RWD\""},
        {R"({"m_Customization": 70000})", "m_Customization: number out of range"},
        {R"({"m_Id": 1.5})", "m_Id: expected a whole number"},
        {R"({"m_CarTemplate": {"Config": {"Power": [{"Cost": -1}]}}})",
         "m_CarTemplate.Config.Power[0].Cost: number out of range"},
        {R"({"m_CarTemplate": {"Config": {"Braking": [{"Cost": 1, "Increse": 2}]}}})",
         "m_CarTemplate.Config.Braking[0].Increse: unknown field"},
        {R"({"m_AvailibleColors": [{"m_Color": "#12345"}]})",
         "m_AvailibleColors[0].m_Color: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\""},
        {R"({"m_AvailibleColors": [{"m_Color": [1, 2, 0]}]})",
         "m_AvailibleColors[0].m_Color: colour components must lie between 0 and 1"},
        {R"({"Parts": [1, -2]})", "Parts: expected a list of part ids or null"},
        {R"([1, 2])", ": expected an object"},
    };
    // ErrorOf returns a std::string, so this compares contents and not pointers. The JSON is added
    // to the output because all cases fail on this same line.
    for (auto [text, message] : cases) EXPECT_EQ(ErrorOf(text), message) << text;
}

TEST(CarPresetLoaderTest, BadFilesAreRejectedOneLineEachAndTheRestLoad) {
    engine::Resources::UnloadAll();
    engine::Resources::SetRoot(KESTOVA_TEST_DATA_DIR);
    // The capture has to exist before LoadAll runs, since the errors are logged during loading.
    engine::LogCapture log;
    const auto presets = engine::Resources::LoadAll<GameCarPreset>("cars");
    std::vector<int> ids;
    ids.reserve(presets.size());
    for (const auto* p : presets) ids.push_back(p->Id());
    // The ids belong to 0_first_of_id_10, a_good and d_same_id. b_undrivable and c_broken sort
    // between the last two and are left out without ending the load.
    EXPECT_EQ(ids, (std::vector<int>{10, 20, 10}));  // path order; the content check refuses repeated ids
    EXPECT_EQ(presets[1]->assetPath(), "cars/a_good");
    const auto errors = log.Messages(engine::LogType::Error);
    ASSERT_EQ(errors.size(), 2u);
    // Both faults of this file are joined by a semicolon into one log line, which is why two bad
    // files give exactly two errors.
    EXPECT_EQ(
        errors[0],
        "Resource \"cars/b_undrivable\" could not be read: GearsRatio[1] must be below the gear before it; "
        "MainRatio must be positive");
    // Finding the text at position 0 means the message starts with it; the details that follow are
    // not pinned.
    EXPECT_EQ(errors[1].rfind("Resource \"cars/c_broken\" is not valid JSON", 0), 0u) << errors[1];
    engine::Resources::UnloadAll();
}

// Every number of a car file has a sane range; a value outside it refuses the file, naming the
// field and the range, instead of running a 1e30 kg car without a word.
TEST(CarJsonTest, NumbersOutsideTheirRangeAreRefusedNamingFieldAndRange) {
    // The refused number appears as the JSON library prints it, so 1e9 reads 1000000000.0 and the
    // integer -5 has no decimals. SideWindows gets 4294967297, which is 2^32 + 1 and would wrap to
    // a valid 1 if it were cut to 32 bits before the check. A Width of 1e300 does not fit a float,
    // so it gives the general message without a range, while 1e30 does fit and is measured against
    // the limits. Thirteen falling gear ratios fail on their number alone, as 12 is the most
    // allowed.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"m_CarTemplate": {"Mass": 1e30}})", "m_CarTemplate.Mass: 1e+30 is outside 50 to 100000"},
        {R"({"m_CarTemplate": {"Mass": 0}})", "m_CarTemplate.Mass: 0 is outside 50 to 100000"},
        {R"({"m_CarTemplate": {"Body": {"WheelRadius": 1e-30}}})",
         "m_CarTemplate.Body.WheelRadius: 1e-30 is outside 0.05 to 2"},
        {R"({"m_CarTemplate": {"Body": {"Length": 1e9}}})",
         "m_CarTemplate.Body.Length: 1000000000.0 is outside 0.5 to 20"},
        {R"({"m_CarTemplate": {"Body": {"SideWindows": 4294967297}}})",
         "m_CarTemplate.Body.SideWindows: 4294967297 is not a whole number 1 to 3"},
        {R"({"m_CarTemplate": {"CenterOfMass": [0, 1e6, 0]}})",
         "m_CarTemplate.CenterOfMass: 1000000.0 is outside -10 to 10"},
        {R"({"m_CarTemplate": {"RearAxle": {"Spring": -5}}})",
         "m_CarTemplate.RearAxle.Spring: -5 is outside 0 to 10000000"},
        {R"({"m_CarTemplate": {"FrontAxle": {"SidewaysFriction": {"Stiffness": 1e20}}}})",
         "m_CarTemplate.FrontAxle.SidewaysFriction.Stiffness: 1e+20 is outside 0 to 10"},
        {R"({"m_CarTemplate": {"Config": {"MaxRPM": 1e9}}})",
         "m_CarTemplate.Config.MaxRPM: 1000000000.0 is outside 100 to 30000"},
        {R"({"m_CarTemplate": {"Config": {"GearsRatio": [3, 1e30]}}})",
         "m_CarTemplate.Config.GearsRatio: 1e+30 is outside 0 to 50"},
        {R"({"m_CarTemplate": {"Config": {"GearsRatio": [13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1]}}})",
         "m_CarTemplate.Config.GearsRatio: more than 12 entries"},
        {R"({"m_CarTemplate": {"Config": {"Power": [{"Cost": 1, "Increase": 1e30}]}}})",
         "m_CarTemplate.Config.Power[0].Increase: 1e+30 is outside -10000 to 10000"},
        {R"({"m_CarTemplate": {"Config": {"ProbabilityBackfire": 2}}})",
         "m_CarTemplate.Config.ProbabilityBackfire: 2 is outside 0 to 1"},
        {R"({"m_AvailibleColors": [{"m_Color": "#ffffff", "m_Smoothness": 7}]})",
         "m_AvailibleColors[0].m_Smoothness: 7 is outside 0 to 1"},
        {R"({"m_AvailibleColors": [{"m_Color": [0.5, 1e300, 0]}]})",
         "m_AvailibleColors[0].m_Color: colour components must lie between 0 and 1"},
        {R"({"m_RequiredLevel": 1e30})", "m_RequiredLevel: 1e+30 is not a whole number 0 to 1000"},
        {R"({"m_Wings": [{"Name": "GT", "Mesh": {"Span": 1e38}}]})",
         "m_Wings[0].Mesh.Span: 1e+38 is outside 0 to 5"},
        {R"({"m_CarTemplate": {"Body": {"Width": 1e300}}})", "m_CarTemplate.Body.Width: number out of range"},
        {R"({"Parts": [1e30]})", "Parts: expected a list of part ids or null"},
    };
    for (auto [text, message] : cases) EXPECT_EQ(ErrorOf(text), message) << text;
}

TEST(CarPresetLoaderTest, ARepeatedIdIsRefusedNamingBothFiles) {
    engine::Resources::UnloadAll();
    engine::Resources::SetRoot(KESTOVA_TEST_DATA_DIR);
    engine::LogCapture log;
    // The preset's own LoadAll adds the check for repeated ids that the general resource load
    // leaves out. The first path in order keeps the id, so d_same_id drops out here although the
    // test above still receives it.
    const auto presets = GameCarPreset::LoadAll();
    std::vector<std::string> paths;
    paths.reserve(presets.size());
    for (const auto* p : presets) paths.push_back(p->assetPath());
    EXPECT_EQ(paths, (std::vector<std::string>{"cars/0_first_of_id_10", "cars/a_good"}));
    EXPECT_TRUE(log.Contains(engine::LogType::Error,
                             "Car cars/d_same_id has m_Id 10, which cars/0_first_of_id_10 already has; "
                             "cars/d_same_id is refused"));
    // Asked again, the same list and no second line.
    const std::size_t lines = log.Messages(engine::LogType::Error).size();
    EXPECT_EQ(GameCarPreset::LoadAll().size(), 2u);
    EXPECT_EQ(log.Messages(engine::LogType::Error).size(), lines);
    engine::Resources::UnloadAll();
}

TEST(CarJsonTest, MultiplierSettingsAreReferencedByPath) {
    engine::Resources::UnloadAll();
    // The path in MultiplierSettings is looked up below the resource root while the preset is
    // parsed, so the root must be set before Parse is called.
    engine::Resources::SetRoot(KESTOVA_ASSETS_DIR);
    auto p = Parse(R"({"MultiplierSettings": "Balance/DefaultMultiplier"})");
    ASSERT_TRUE(p->MultiplierSettings);
    EXPECT_GT(p->MultiplierSettings->Length(), 0);
    EXPECT_FALSE(Parse(R"({"MultiplierSettings": ""})")->MultiplierSettings);  // the regime default

    engine::LogCapture log;
    EXPECT_EQ(ErrorOf(R"({"MultiplierSettings": "Balance/Nothing"})"),
              "MultiplierSettings: no multiplier settings at 'Balance/Nothing'");
    EXPECT_EQ(ErrorOf(R"({"MultiplierSettings": "Balance/DefaultDriftDifficulty"})"),
              "MultiplierSettings: no multiplier settings at 'Balance/DefaultDriftDifficulty'");
    engine::Resources::UnloadAll();
}
