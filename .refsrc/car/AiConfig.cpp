/*
 * Fills a traffic driver's settings from a JSON document, one field per call, each with its own
 * allowed range.
 */
#include "car/AiConfig.h"

#include "engine/core/JsonFields.h"

// The key strings repeat the field names letter for letter, odd spellings included, because
// documents are matched by them; correcting "ReverceTime" here would leave that value unread.
void AiConfig::FromJson(const nlohmann::json& json) {
    engine::ReadNumber(json, "MaxSpeed", MaxSpeed, 0.0f, 400.0f);
    engine::ReadNumber(json, "MinSpeed", MinSpeed, 0.0f, 400.0f);
    engine::ReadNumber(json, "AccelSensitivity", AccelSensitivity, 0.0f, 100.0f);
    engine::ReadNumber(json, "BrakeSensitivity", BrakeSensitivity, 0.0f, 100.0f);
    engine::ReadNumber(json, "ReverceWaitTime", ReverceWaitTime, 0.0f, 60.0f);
    engine::ReadNumber(json, "ReverceTime", ReverceTime, 0.0f, 60.0f);
    engine::ReadNumber(json, "OffsetToFirstTargetPoint", OffsetToFirstTargetPoint, 0.0f, 500.0f);
    engine::ReadNumber(json, "SpeedFactorToFirstTargetPoint", SpeedFactorToFirstTargetPoint, 0.0f, 10.0f);
    engine::ReadNumber(json, "OffsetToSecondTargetPoint", OffsetToSecondTargetPoint, 0.0f, 500.0f);
    engine::ReadNumber(json, "SpeedFactorToSecondTargetPoint", SpeedFactorToSecondTargetPoint, 0.0f, 10.0f);
    // The only range that starts above zero, since the speed falls to MinSpeed across this angle.
    engine::ReadNumber(json, "LookAngleSppedFactor", LookAngleSppedFactor, 0.01f, 180.0f);
    engine::ReadNumber(json, "SetSteerAngleSensitivity", SetSteerAngleSensitivity, 0.0f, 100.0f);
}
