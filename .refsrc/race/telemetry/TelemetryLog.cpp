/*
 * Writes telemetry rows as CSV text through a stdio stream that the object owns. Open creates the
 * file, the first Write settles the columns and puts the header before its row, and Close reports
 * whether everything reached the file. Write errors are only remembered along the way, so a caller
 * that skips Close never learns of them.
 */
#include "race/telemetry/TelemetryLog.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fmt/format.h>

namespace {
constexpr std::size_t kBufferBytes = 1 << 16;
}  // namespace

TelemetryLog::TelemetryLog(std::FILE* file, std::string path)
    : file_(file), path_(std::move(path)), buffer_(kBufferBytes) {
    // A file gets big writes; a stream someone watches (a terminal, a pipe, the browser's
    // console) gets each row as it is written.
    struct stat info {};
    // If the stream cannot be examined it counts as watched and is line buffered.
    const bool regular = ::fstat(::fileno(file_), &info) == 0 && S_ISREG(info.st_mode);
    // Must come before any other use of the stream. The stream works in buffer_ from here on, so
    // the vector may not be resized or freed until the file is closed.
    std::setvbuf(file_, buffer_.data(), regular ? _IOFBF : _IOLBF, buffer_.size());
}

TelemetryLog::~TelemetryLog() {
    // Runs before the members are destroyed, so buffer_ still exists for the last flush.
    if (file_ != nullptr) std::fclose(file_);
}

std::unique_ptr<TelemetryLog> TelemetryLog::Open(const std::string& path, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) {
        error = fmt::format("cannot write telemetry '{}': {}", path, std::strerror(errno));
        return nullptr;
    }
    // The constructor is private, which rules out make_unique.
    return std::unique_ptr<TelemetryLog>(new TelemetryLog(file, path));
}

std::string TelemetryLog::Header(bool withProgress, bool withRace) {
    std::string header =
        "t,x,y,z,speed_kmh,velocity_angle,gear,rpm,steer,throttle,brake,handbrake,max_slip,wheel_angle";
    if (withProgress) header += ",progress,progress_distance,wrong_direction";
    // Race columns appear only together with the progress columns, the same rule Write applies to
    // the first row.
    if (withProgress && withRace)
        header +=
            ",race_state,in_drift,drift_timer,current_score,current_multiplier,multiplier_score,total_score,"
            "best_score,max_multiplier,close_overtakes,collisions,durability,traffic_alive,stat_speed,stat_"
            "angle,"
            "making_progress";
    return header;
}

void TelemetryLog::Write(const Row& row) {
    // After Close, rows are dropped silently.
    if (file_ == nullptr) return;
    fmt::memory_buffer line;
    if (rows_ == 0) {
        withProgress_ = row.hasProgress;
        withRace_ = row.hasProgress && row.hasRace;
        fmt::format_to(std::back_inserter(line), "{}\n", Header(withProgress_, withRace_));
    }
    fmt::format_to(
        std::back_inserter(line),
        "{:.3f},{:.3f},{:.3f},{:.3f},{:.2f},{:.2f},{},{:.0f},{:.2f},{:.2f},{:.0f},{:.0f},{:.3f},{:.2f}",
        row.t, row.position.x, row.position.y, row.position.z, row.speedKmh, row.velocityAngle, row.gear,
        row.rpm, row.steer, row.throttle, row.brake, row.handbrake, row.maxSlip, row.wheelAngle);
    if (withProgress_) {
        // A later row without progress leaves its three fields blank; one that has progress the
        // first row lacked loses it.
        if (row.hasProgress)
            fmt::format_to(std::back_inserter(line), ",{:.4f},{:.2f},{}", row.progress, row.progressDistance,
                           row.wrongDirection ? 1 : 0);
        else
            fmt::format_to(std::back_inserter(line), ",,,");
    }
    if (withRace_) {
        if (row.hasRace)
            fmt::format_to(std::back_inserter(line), ",{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}",
                           row.raceState, row.inDrift ? 1 : 0, row.driftTimer, row.currentScore,
                           row.currentMultiplier, row.multiplierScore, row.totalScore, row.bestScore,
                           row.maxMultiplier, row.closeOvertakes, row.collisions, row.durability,
                           row.trafficAlive, row.statSpeed, row.statAngle, row.makingProgress ? 1 : 0);
        else
            fmt::format_to(std::back_inserter(line), ",,,,,,,,,,,,,,,,");
    }
    line.push_back('\n');
    // The failure is kept until Close. The row is counted all the same, so the header is not
    // written twice.
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size()) failed_ = true;
    ++rows_;
}

bool TelemetryLog::Close(std::string& error) {
    if (file_ == nullptr) return true;
    const bool flushed = std::fflush(file_) == 0;
    // Saved because fclose may overwrite errno before the message for a failed flush is built.
    const int savedErrno = errno;
    const bool ok = !failed_ && flushed && !std::ferror(file_);
    const bool closed = std::fclose(file_) == 0;
    // Keeps the destructor from closing the stream again. A second Close returns true, so only the
    // first call's result tells of a failure.
    file_ = nullptr;
    if (ok && closed) return true;
    error =
        fmt::format("cannot write telemetry '{}': {}", path_, std::strerror(flushed ? errno : savedErrno));
    return false;
}
