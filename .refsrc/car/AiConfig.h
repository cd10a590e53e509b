#pragma once
// How a traffic car drives: its speed range, how hard it answers a speed difference, how it gets
// unstuck, how far ahead along its lane it looks and how quickly it steers. Each traffic car
// definition carries one; a driver made without one uses these defaults. Field names keep the
// authored spelling; the driver reads them through the properties below.
#include <nlohmann/json_fwd.hpp>

struct AiConfig {
    float MaxSpeed = 200.0f;  // km/h
    float MinSpeed = 40.0f;   // km/h, while driving
    float AccelSensitivity = 0.04f;
    float BrakeSensitivity = 1.0f;
    float ReverceWaitTime = 1.0f;  // seconds stuck before reversing
    float ReverceTime = 1.0f;      // seconds of reversing
    float OffsetToFirstTargetPoint = 5.0f;
    float SpeedFactorToFirstTargetPoint = 0.1f;
    float OffsetToSecondTargetPoint = 10.0f;
    float SpeedFactorToSecondTargetPoint = 0.2f;
    float LookAngleSppedFactor = 0.8f;  // degrees to the target at which the desired speed is MinSpeed
    float SetSteerAngleSensitivity = 0.5f;

    float ReverseWaitTime() const { return ReverceWaitTime; }
    float ReverseTime() const { return ReverceTime; }
    float LookAheadForTargetOffset1() const { return OffsetToFirstTargetPoint; }
    float LookAheadForTargetFactor1() const { return SpeedFactorToFirstTargetPoint; }
    float LookAheadForTargetOffset2() const { return OffsetToSecondTargetPoint; }
    float LookAheadForTargetFactor2() const { return SpeedFactorToSecondTargetPoint; }
    float LookAngleSpeedFactor() const { return LookAngleSppedFactor; }

    // Fields the document names, each checked against a sane range (logged and kept otherwise):
    // speeds 0 to 400 km/h, sensitivities 0 to 100, times 0 to 60 s, offsets 0 to 500 m, factors
    // 0 to 10 s, the look angle 0.01 to 180 degrees.
    void FromJson(const nlohmann::json& json);
};
