/*
 * Turns JSON text into a catalogue of achievements and leaderboards, and finds entries by id. The
 * helpers check keys, strings and lists and throw with the place of the trouble in the message;
 * FromJsonText catches that and hands it back as `error`. Entries gather in a local catalogue that
 * is moved to the caller's only after the whole text has passed.
 */
#include "platform/PlayServicesCatalogue.h"

#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "platform/SettingsFile.h"

namespace platform {

namespace {

using nlohmann::json;

// Refusing unknown keys turns a misspelt optional key, such as "rival" for "rivals", into an error
// instead of a silently empty list. The object check comes first so that an entry such as 5 is
// reported as the wrong kind of value, not as one without an id.
void CheckKeys(const json& object, std::initializer_list<const char*> known, const std::string& where) {
    if (!object.is_object()) throw std::runtime_error(where + " must be a JSON object");
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool ok = false;
        for (const char* k : known) ok = ok || it.key() == k;
        if (!ok) throw std::runtime_error(where + ": unknown key \"" + it.key() + "\"");
    }
}

// An absent optional string reads as empty, but a null or a number is refused even there. A
// required one must be present and hold at least one character.
std::string Text(const json& object, const char* key, const std::string& where, bool required) {
    auto it = object.find(key);
    if (it == object.end()) {
        if (required) throw std::runtime_error(where + ": \"" + key + "\" is missing");
        return {};
    }
    if (!it->is_string()) throw std::runtime_error(where + ": \"" + key + "\" must be a string");
    std::string value = it->get<std::string>();
    if (required && value.empty()) throw std::runtime_error(where + ": \"" + key + "\" is empty");
    return value;
}

// The result refers into `object`, or to a shared empty array when the key is absent, so `object`
// must outlive its use.
const json& List(const json& object, const char* key) {
    static const json kEmpty = json::array();
    auto it = object.find(key);
    if (it == object.end()) return kEmpty;
    if (!it->is_array()) throw std::runtime_error(std::string("\"") + key + "\" must be a list");
    return *it;
}

}  // namespace

// The pointer leads into Achievements, so it holds only until that vector changes or the catalogue
// goes away. An unknown id gives null.
const PlayServicesCatalogue::Achievement* PlayServicesCatalogue::FindAchievement(
    const std::string& id) const {
    for (const Achievement& a : Achievements)
        if (a.Id == id) return &a;
    return nullptr;
}

const PlayServicesCatalogue::Board* PlayServicesCatalogue::FindBoard(const std::string& id) const {
    for (const Board& b : Leaderboards)
        if (b.Id == id) return &b;
    return nullptr;
}

bool PlayServicesCatalogue::FromJsonText(const std::string& text, PlayServicesCatalogue& out,
                                         std::string& error) {
    PlayServicesCatalogue c;
    try {
        const json doc = json::parse(text);
        CheckKeys(doc, {"achievements", "leaderboards"}, "the catalogue");
        std::set<std::string> ids;
        const json& achievements = List(doc, "achievements");
        for (std::size_t i = 0; i < achievements.size(); ++i) {
            const std::string where = "achievement " + std::to_string(i + 1);
            CheckKeys(achievements[i], {"id", "name", "description"}, where);
            Achievement a{Text(achievements[i], "id", where, true),
                          Text(achievements[i], "name", where, false),
                          Text(achievements[i], "description", where, false)};
            if (!ids.insert(a.Id).second)
                throw std::runtime_error(where + ": \"" + a.Id + "\" is listed twice");
            c.Achievements.push_back(std::move(a));
        }
        // Ids are unique within their own list only: a leaderboard may carry the same id as an
        // achievement.
        ids.clear();
        const json& boards = List(doc, "leaderboards");
        for (std::size_t i = 0; i < boards.size(); ++i) {
            const std::string where = "leaderboard " + std::to_string(i + 1);
            CheckKeys(boards[i], {"id", "name", "rivals"}, where);
            Board b{Text(boards[i], "id", where, true), Text(boards[i], "name", where, false), {}};
            if (!ids.insert(b.Id).second)
                throw std::runtime_error(where + ": \"" + b.Id + "\" is listed twice");
            const json& rivals = List(boards[i], "rivals");
            for (std::size_t r = 0; r < rivals.size(); ++r) {
                const std::string at = where + ", rival " + std::to_string(r + 1);
                CheckKeys(rivals[r], {"name", "score"}, at);
                auto score = rivals[r].find("score");
                // The parser stores a non-negative integer as unsigned and a negative one as
                // signed, so the sign is tested only on signed values. 42000 passes and -1 is
                // refused; 4.0 is refused too, because it is stored as a floating-point number.
                if (score == rivals[r].end() || !score->is_number_integer() ||
                    (score->is_number_integer() && !score->is_number_unsigned() &&
                     score->get<std::int64_t>() < 0))
                    throw std::runtime_error(at + ": \"score\" must be a whole number from 0");
                // Score is signed, and 9223372036854775808 still fits the unsigned type but would
                // turn negative when converted, so it is stopped before the read below.
                if (score->is_number_unsigned() &&
                    score->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
                    throw std::runtime_error(at + ": \"score\" is out of range");
                b.Rivals.push_back({Text(rivals[r], "name", at, true), score->get<std::int64_t>()});
            }
            c.Leaderboards.push_back(std::move(b));
        }
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    out = std::move(c);
    return true;
}

bool PlayServicesCatalogue::FromJsonFile(const std::filesystem::path& path, PlayServicesCatalogue& out,
                                         std::string& error) {
    return ReadSettingsFile(path, out, error);
}

}  // namespace platform
