/*
 * Reads a text script of timed input commands, one per line, into a checked list in running order.
 * Load fetches the file and hands its text to Parse, which splits each line into words, checks
 * them by command and keeps one InputCommand per line. The first bad line ends the parse with a
 * message that names it, so a script is taken whole or not at all. After that the commands are
 * sorted by time within the stages that the wait lines mark off.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/WallClock.h"

namespace engine {

namespace {
// The words are views into `line`, not copies, so they last only as long as its text. Rest and the
// wait command rely on this to find a word's place in the line. A carriage return counts as a
// blank, so lines with Windows endings parse alike.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// A finite number and nothing else: from_chars also takes "nan" and "inf", which would run a car
// into NaN or hold a line for ever.
template <class T>
bool Number(std::string_view s, T& out) {
    // Comparing `ptr` with the end refuses trailing characters: "1.5x" fails, and so does "1.5"
    // when an int is wanted. A leading plus sign is refused as well.
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}
// A finger of the touch commands: 0 to 9.
bool Finger(std::string_view s, int& out) {
    return Number(s, out) && out >= 0 && out < InputCommand::kFingers;
}

// The line from `first` on, without trailing blanks: an object path or file may hold spaces.
std::string Rest(std::string_view line, std::string_view first) {
    // `first` must be one of the words cut from this same `line`; the pointer difference is its
    // offset.
    std::string_view rest = line.substr(static_cast<size_t>(first.data() - line.data()));
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r'))
        rest.remove_suffix(1);
    return std::string(rest);
}
}  // namespace

// Searches in running order once Parse has sorted the list, so the result is the first to run and
// not the first in the text. The pointer leads into the script's own list and must not outlive it;
// null means there is no such command.
const InputCommand* InputScript::FirstOf(InputCommand::Kind kind) const {
    for (const InputCommand& c : commands_)
        if (c.kind == kind) return &c;
    return nullptr;
}

std::optional<InputScript> InputScript::Parse(const std::string& text, std::string& error) {
    InputScript script;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    // Captures by reference, so the message carries the number of the line being read. The
    // returned nullopt becomes Parse's empty result, and `error` is written only on failure.
    auto fail = [&](const std::string& why) {
        error = "input script line " + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string_view line(raw);
        // A '#' starts a comment wherever it stands, so object paths and file names cannot contain
        // one.
        if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const auto w = Words(line);
        if (w.empty()) continue;
        if (w.size() < 2) return fail("expected TIME COMMAND");
        InputCommand c;
        // Kept with the command because sorting separates it from its place in the text.
        c.line = lineNo;
        if (!Number(w[0], c.time) || c.time < 0.0) return fail("bad time '" + std::string(w[0]) + "'");
        const std::string_view cmd = w[1];
        // Counts the words after the time and the command. It is tested first in each condition,
        // so that w[2] and later words are read only when they exist.
        auto args = [&](size_t n) { return w.size() == n + 2; };
        if (cmd == "steer" || cmd == "throttle") {
            c.kind = cmd == "steer" ? InputCommand::Kind::Steer : InputCommand::Kind::Throttle;
            if (!args(1) || !Number(w[2], c.x) || c.x < -1.0f || c.x > 1.0f)
                return fail(std::string(cmd) + " takes one value from -1 to 1");
        } else if (cmd == "brake" || cmd == "handbrake") {
            c.kind = cmd == "brake" ? InputCommand::Kind::Brake : InputCommand::Kind::Handbrake;
            if (!args(1) || (w[2] != "0" && w[2] != "1")) return fail(std::string(cmd) + " takes 0 or 1");
            // The switch is stored as a number in `x`, the same field that steer and throttle use.
            c.x = w[2] == "1" ? 1.0f : 0.0f;
        } else if (cmd == "key" || cmd == "hold" || cmd == "release") {
            c.kind = cmd == "key"    ? InputCommand::Kind::Key
                     : cmd == "hold" ? InputCommand::Kind::Hold
                                     : InputCommand::Kind::Release;
            if (!args(1)) return fail(std::string(cmd) + " takes a key name");
            auto key = KeyFromName(w[2]);
            if (!key) return fail("unknown key '" + std::string(w[2]) + "'; keys: " + KeyNamesText());
            c.key = *key;
        } else if (cmd == "tap") {
            c.kind = InputCommand::Kind::Tap;
            if (!args(2) || !Number(w[2], c.x) || !Number(w[3], c.y) || c.x < 0 || c.x > 1 || c.y < 0 ||
                c.y > 1)
                return fail("tap takes X Y from 0 to 1");
        } else if (cmd == "touch") {
            c.kind = InputCommand::Kind::Touch;
            if (!args(3) || !Finger(w[2], c.finger) || !Number(w[3], c.x) || !Number(w[4], c.y) || c.x < 0 ||
                c.x > 1 || c.y < 0 || c.y > 1)
                return fail("touch takes a finger from 0 to 9 and X Y from 0 to 1");
        } else if (cmd == "lift") {
            c.kind = InputCommand::Kind::Lift;
            if (!args(1) || !Finger(w[2], c.finger)) return fail("lift takes a finger from 0 to 9");
        } else if (cmd == "press" || cmd == "screenshot" || cmd == "uitree") {
            c.kind = cmd == "press"        ? InputCommand::Kind::Press
                     : cmd == "screenshot" ? InputCommand::Kind::Screenshot
                                           : InputCommand::Kind::UiTree;
            // Only a minimum is checked, since a path with spaces makes several words: "2 press
            // Main Menu/Play" yields the text "Main Menu/Play".
            if (w.size() < 3)
                return fail(std::string(cmd) + (cmd == "press" ? " takes an object path" : " takes a file"));
            c.text = Rest(line, w[2]);
        } else if (cmd == "wait") {
            c.kind = InputCommand::Kind::Wait;
            if (w.size() < 3) return fail("wait takes an object path and optionally seconds");
            c.limit = InputCommand::kDefaultWaitSeconds;
            c.text = Rest(line, w[2]);
            // A last word that is a number is taken as the limit, but only if a word of the path
            // remains before it: "0 wait 5" waits for an object called 5 with the default limit.
            if (double seconds = 0.0; w.size() > 3 && Number(w.back(), seconds)) {
                if (seconds <= 0.0) return fail("wait takes a limit of more than 0 seconds");
                c.limit = seconds;
                const std::string_view last = w[w.size() - 2];
                // Cuts the limit off again by ending the text at the last word but one, keeping
                // the blanks inside the path. "3 wait Main Menu 10" gives "Main Menu" and a limit
                // of 10.
                c.text.assign(w[2].data(), static_cast<size_t>(last.data() + last.size() - w[2].data()));
            }
        } else if (cmd == "suspend") {
            c.kind = InputCommand::Kind::Suspend;
            if (!args(1) || !Number(w[2], c.amount) || c.amount <= 0.0 ||
                c.amount > Engine::kMaxSuspendSeconds)
                return fail("suspend takes seconds, more than 0 and at most 1e9");
        } else if (cmd == "clock") {
            // +S and -S move the device's clock, =T sets it; always within what --now accepts.
            const std::string_view v = args(1) ? w[2] : std::string_view();
            const char sign = v.empty() ? '\0' : v.front();
            // The rest may not begin with a second sign: Number accepts a minus, so "+-5" would
            // otherwise pass as a shift backwards.
            const std::string_view rest = v.empty() ? v : v.substr(1);
            if (sign == '=') {
                c.kind = InputCommand::Kind::ClockSet;
                const auto at = WallClock::ParseUnixSeconds(rest);
                if (!at)
                    return fail("clock =T takes Unix seconds from 0 to " +
                                std::to_string(WallClock::kLatest));
                // A double holds whole numbers of this size exactly, so no second is lost.
                c.amount = static_cast<double>(*at);
            } else if ((sign == '+' || sign == '-') && !rest.empty() && rest.front() != '+' &&
                       rest.front() != '-' && Number(rest, c.amount) &&
                       c.amount <= static_cast<double>(WallClock::kLatest)) {
                c.kind = InputCommand::Kind::ClockShift;
                // "-90" is read as 90, checked against the limit and only then negated, so both
                // directions share one range.
                if (sign == '-') c.amount = -c.amount;
            } else {
                return fail("clock takes +SECONDS, -SECONDS or =UNIXTIME");
            }
        } else if (cmd == "quit") {
            c.kind = InputCommand::Kind::Quit;
            if (!args(0)) return fail("quit takes no arguments");
        } else {
            return fail("unknown command '" + std::string(cmd) + "'");
        }
        script.commands_.push_back(c);
    }
    // In time order, except that nothing after a wait line in the text goes before it.
    std::vector<int> stage;
    // Each command's stage is the number of waits above it in the text; a wait itself belongs to
    // the stage it closes.
    int waits = 0;
    for (const InputCommand& c : script.commands_) {
        stage.push_back(waits);
        if (c.kind == InputCommand::Kind::Wait) ++waits;
    }
    std::vector<size_t> order(script.commands_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Indices are sorted, not commands, because `stage` goes by text position. The stable sort
    // keeps text order for equal times.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const bool aWait = script.commands_[a].kind == InputCommand::Kind::Wait;
        const bool bWait = script.commands_[b].kind == InputCommand::Kind::Wait;
        // A wait ends its stage: it sorts after the lines before it whatever their times.
        const int sa = stage[a] * 2 + (aWait ? 1 : 0), sb = stage[b] * 2 + (bWait ? 1 : 0);
        // For a press at 5, a wait at 1 and a tap at 0, in that text order, the keys are 0, 1 and
        // 2: the press runs first and the tap last, despite their times.
        if (sa != sb) return sa < sb;
        return script.commands_[a].time < script.commands_[b].time;
    });
    std::vector<InputCommand> sorted;
    sorted.reserve(order.size());
    // Moving is possible only now that sorting is over, since the comparison reads the commands in
    // place. Each index occurs once, so none is moved twice.
    for (size_t i : order) sorted.push_back(std::move(script.commands_[i]));
    script.commands_ = std::move(sorted);
    return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
    // A directory opens as a stream that reads nothing: it would run as an empty script.
    std::error_code ec;
    // The error code overload does not throw; a missing path simply counts as no file.
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "input script '" + path + "' is not a file";
        return std::nullopt;
    }
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = "cannot read input script '" + path + "'";
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << f.rdbuf();
    // Tells a read that broke off from a file that is merely empty; the latter parses as a script
    // without commands.
    if (f.bad()) {
        error = "cannot read input script '" + path + "'";
        return std::nullopt;
    }
    return Parse(ss.str(), error);
}

}  // namespace engine
