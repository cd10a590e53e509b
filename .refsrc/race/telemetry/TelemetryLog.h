#pragma once
// A CSV log of one car, one row per physics step, for measuring the handling from outside:
//
//   t,x,y,z,speed_kmh,velocity_angle,gear,rpm,steer,throttle,brake,handbrake,max_slip,wheel_angle
//
// plus progress,progress_distance,wrong_direction when the car has route progress, and for a race's
// car after those
//
//   race_state,in_drift,drift_timer,current_score,current_multiplier,multiplier_score,total_score,
//   best_score,max_multiplier,close_overtakes,collisions,durability,traffic_alive,stat_speed,
//   stat_angle,making_progress
//
// in the shortest text that reads back to the same float (race_state 0 countdown, 1 running, 2
// revive pending, 3 ended; stat_speed m/s and stat_angle degrees as the drift scoring reads them,
// velocity_angle's sign giving the slide's side); enough to replay the scoring from the file. t is game
// seconds, x y z metres, velocity_angle and steer degrees (positive right), throttle −1 to 1,
// brake and handbrake the torques the driver asks for (newton metres), max_slip the largest wheel
// slip, wheel_angle the front wheels' real angle in degrees (the steer with the car's counter-steer
// help, as the wheels are turned). Rows go through a buffered stream; the file is opened (and so checked)
// before the game starts, and the header is written with the first row, once the columns are known.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Types.h"

class TelemetryLog {
public:
    struct Row {
        double t = 0.0;
        engine::Vector3 position{0.0f};
        float speedKmh = 0.0f;
        float velocityAngle = 0.0f;
        int gear = 0;
        float rpm = 0.0f;
        float steer = 0.0f;
        float throttle = 0.0f;
        float brake = 0.0f;
        float handbrake = 0.0f;
        float maxSlip = 0.0f;
        float wheelAngle = 0.0f;  // degrees, the front wheels' mean
        bool hasProgress = false;
        float progress = 0.0f;          // 0 to 1 of the race
        float progressDistance = 0.0f;  // metres along the route
        bool wrongDirection = false;
        // The race's view of the car, after the race's step.
        bool hasRace = false;
        int raceState = 0;
        bool inDrift = false;
        float driftTimer = 0.0f;
        float currentScore = 0.0f;
        int currentMultiplier = 1;
        float multiplierScore = 0.0f;
        float totalScore = 0.0f;
        float bestScore = 0.0f;
        int maxMultiplier = 0;
        int closeOvertakes = 0;
        int collisions = 0;
        float durability = 0.0f;
        int trafficAlive = 0;
        float statSpeed = 0.0f;  // m/s
        float statAngle = 0.0f;  // degrees, unsigned
        bool makingProgress = false;
    };

    ~TelemetryLog();
    TelemetryLog(const TelemetryLog&) = delete;
    TelemetryLog& operator=(const TelemetryLog&) = delete;

    // Creates (truncates) the file; on failure returns null and sets `error` to one line.
    static std::unique_ptr<TelemetryLog> Open(const std::string& path, std::string& error);

    static std::string Header(bool withProgress, bool withRace = false);
    // The first row fixes the columns: later rows are written with the same ones.
    void Write(const Row& row);
    int rows() const { return rows_; }
    const std::string& path() const { return path_; }
    // Flushes and closes; false (with `error`) when anything could not be written.
    bool Close(std::string& error);

private:
    TelemetryLog(std::FILE* file, std::string path);

    std::FILE* file_ = nullptr;
    std::string path_;
    std::vector<char> buffer_;
    bool withProgress_ = false;
    bool withRace_ = false;
    bool failed_ = false;
    int rows_ = 0;
};
