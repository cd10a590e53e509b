#pragma once
// What the maker's play-services account holds for the game, as the stand-in knows it: the
// achievements, the leaderboards, and on each board the rivals whose scores stand there before the
// player's. Read from assets/Configs/PlayServicesCatalogue.json:
//
//   {"achievements": [{"id": "first_of_many", "name": "First of many",
//                      "description": "Win a trophy"}],
//    "leaderboards": [{"id": "board_track1", "name": "Harbour Avenue",
//                      "rivals": [{"name": "Mira", "score": 42000}]}]}
//
// Ids are unique and non-empty; a rival's score is a whole number from 0.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

struct PlayServicesCatalogue {
    struct Achievement {
        std::string Id;
        std::string Name;
        std::string Description;
    };
    struct Rival {
        std::string Name;
        std::int64_t Score = 0;
    };
    struct Board {
        std::string Id;
        std::string Name;
        std::vector<Rival> Rivals;
    };

    std::vector<Achievement> Achievements;
    std::vector<Board> Leaderboards;

    const Achievement* FindAchievement(const std::string& id) const;
    const Board* FindBoard(const std::string& id) const;

    // Fails with a one-line reason (and leaves `out` alone) on bad JSON, unknown keys, missing or
    // repeated ids and negative scores.
    static bool FromJsonText(const std::string& text, PlayServicesCatalogue& out, std::string& error);
    static bool FromJsonFile(const std::filesystem::path& path, PlayServicesCatalogue& out,
                             std::string& error);
};

}  // namespace platform
