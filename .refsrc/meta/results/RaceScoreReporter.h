#pragma once
// Where the results screen reports a career race's score: the play services' leaderboards, which
// provide this service on the engine while they live. Report answers whether the score was sent.
#include <cstdint>
#include <string>

namespace Orrindale::Kestova {

class RaceScoreReporter {
public:
    virtual ~RaceScoreReporter() = default;
    virtual bool Report(const std::string& leaderboard, std::int64_t score) = 0;
};

}  // namespace Orrindale::Kestova
