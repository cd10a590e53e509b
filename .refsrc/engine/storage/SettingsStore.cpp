/*
 * Keeps typed settings in a map in memory, fills it from a JSON file and writes it back on Save;
 * the setters and deletes touch the map alone. Loading separates two kinds of trouble: a file that
 * cannot be read or has the wrong shape gives an empty store, while single unusable values are
 * dropped and the rest kept. Both end in KeepAside, which renames the file. If that rename fails,
 * keepAside_ holds the target name, and Save has to settle the move before it writes.
 */
#include "engine/storage/SettingsStore.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <span>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataDirectory.h"

namespace engine {

namespace {
// {"int": {...}, "float": {...}, "string": {...}}: one object per type keeps the file readable and
// the type of each value explicit.
constexpr const char* kInts = "int";
constexpr const char* kFloats = "float";
constexpr const char* kStrings = "string";
}  // namespace

SettingsStore::SettingsStore(const std::filesystem::path& directory, const std::string& fileName) {
    SetDirectory(directory, fileName);
}

SettingsStore& SettingsStore::Default() {
    // Built on the first call, so it exists even when a static initialiser elsewhere asks for it
    // early.
    static SettingsStore store;
    return store;
}

void SettingsStore::SetDirectory(const std::filesystem::path& directory, const std::string& fileName) {
    // Load can return without touching values_, for example when there is no file. Without this
    // clear, the previous directory's values would stay and the next Save would write them into
    // the new file.
    values_.clear();
    path_ = directory / fileName;
    Load();
}

void SettingsStore::Load() {
    // A move still owed for an earlier path must not be applied to the new one.
    keepAside_.clear();
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec)) return;
    std::string text, error;
    if (!AtomicFile::ReadAll(path_, text, error, kMaxFileBytes)) {
        KeepAside("could not be read (" + error + "); starting empty");
        return;
    }
    // Filled apart from values_, so an exception halfway through leaves the store empty instead of
    // half loaded.
    std::map<std::string, Value, std::less<>> loaded;
    std::string fault;  // the first value that could not be used
    int faults = 0;
    // Counts every refusal but keeps the first reason for the log. It does not throw, so the loop
    // goes on to the remaining keys.
    auto refuse = [&](const std::string& why) {
        if (faults++ == 0) fault = why;
    };
    try {
        nlohmann::json json = nlohmann::json::parse(text);
        if (!json.is_object()) throw std::runtime_error("not an object");
        // The library iterates an object's keys in sorted order, so a key present in several
        // sections ends with the last of float, int, string.
        for (auto& [type, entries] : json.items()) {
            if (!entries.is_object()) throw std::runtime_error("section " + type + " is not an object");
            for (auto& [key, value] : entries.items()) {
                if (type == kInts && value.is_number_integer()) {
                    // Unsigned or signed 64-bit: compare before narrowing.
                    const bool fits = value.is_number_unsigned() ? value.get<std::uint64_t>() <= INT32_MAX
                                                                 : value.get<std::int64_t>() >= INT32_MIN &&
                                                                       value.get<std::int64_t>() <= INT32_MAX;
                    // The cast is reached only for values an int can hold: 2147483647 is stored,
                    // 2147483648 is refused and not wrapped to a negative number.
                    if (fits)
                        loaded[key] = static_cast<int>(value.get<std::int64_t>());
                    else
                        refuse("int out of range: " + key);
                } else if (type == kFloats && value.is_number()) {
                    const double v = value.get<double>();
                    // Checked as a double, because converting one beyond the float range, such as
                    // 1e39, is undefined behaviour.
                    if (std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max())
                        loaded[key] = static_cast<float>(v);
                    else
                        refuse("float out of range: " + key);
                } else if (type == kStrings && value.is_string()) {
                    loaded[key] = value.get<std::string>();
                } else {
                    // Entries of a section with an unknown name end up here too, one refusal per
                    // key.
                    refuse("bad value for key " + key);
                }
            }
        }
    } catch (const std::exception& e) {
        KeepAside(std::string("is damaged (") + e.what() + "); starting empty");
        return;
    }
    values_ = std::move(loaded);
    // The usable values are already in values_, but their file is renamed as well, so they return
    // to path_ with the next Save.
    if (faults > 0)
        KeepAside("has " + std::to_string(faults) + (faults == 1 ? " value" : " values") +
                  " it cannot use (" + fault + "); keeping the others");
}

// The file is moved out of the way before anything overwrites it, so what could not be read is
// never lost. When the move fails it is tried again before each save, and saving waits for it.
void SettingsStore::KeepAside(const std::string& why) {
    std::filesystem::path aside = path_;
    // Appending with += adds no path separator, so the new name stays in the same directory and
    // the rename does not cross file systems.
    aside += ".bad-" + std::to_string(WallClock::Now());
    std::error_code ec;
    std::filesystem::rename(path_, aside, ec);
    if (ec) {
        // Remembered for Save, which retries the move with this same name.
        keepAside_ = aside.string();
        Log::Error("Settings store " + path_.string() + " " + why + "; it could not be moved aside (" +
                   ec.message() + "), so it will not be saved over.");
        return;
    }
    keepAside_.clear();
    DataDirectory::Persist();
    Log::Error("Settings store " + path_.string() + " " + why + "; moved to " + aside.string() + ".");
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // get_if gives null when the variant holds another type, and nothing is converted: after
    // SetFloat("volume", 1.0f), GetInt("volume", 7) returns 7.
    if (const int* v = std::get_if<int>(&it->second)) return *v;
    return defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const float* v = std::get_if<float>(&it->second)) return *v;
    return defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(defaultValue);
}

void SettingsStore::SetInt(std::string_view key, int value) {
    values_.insert_or_assign(std::string(key), value);
}
void SettingsStore::SetFloat(std::string_view key, float value) {
    // The file is JSON, which has no infinity or NaN: such a value would be written as null and make
    // the whole file unreadable at the next start.
    if (!std::isfinite(value)) {
        Log::Error("Settings store: " + std::string(key) + " cannot hold " + std::to_string(value) +
                   "; keeping its value.");
        return;
    }
    values_.insert_or_assign(std::string(key), value);
}
void SettingsStore::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
}

bool SettingsStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void SettingsStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    // The iterator is erased because std::map::erase accepts a string_view as the key only from
    // C++23 on.
    if (it != values_.end()) values_.erase(it);
}

void SettingsStore::DeleteAll() {
    // The file keeps its contents until the next Save, which then writes three empty sections.
    values_.clear();
}

bool SettingsStore::Save() {
    if (path_.empty()) {
        Log::Error("Settings store has no directory; nothing was saved.");
        return false;
    }
    if (!keepAside_.empty()) {
        std::error_code ec;
        std::filesystem::rename(path_, keepAside_, ec);
        // A rename that failed because the file has gone needs no further care: nothing is left to
        // overwrite, so the save goes ahead.
        if (ec && std::filesystem::exists(path_)) {
            Log::Error("Settings store was not saved: " + path_.string() + " could not be read and " +
                       "could not be moved aside (" + ec.message() + ").");
            return false;
        }
        keepAside_.clear();
    }
    // In this library a list made up of pairs that start with a string becomes an object. All
    // three sections are written, even when empty.
    nlohmann::json json = {{kInts, nlohmann::json::object()},
                           {kFloats, nlohmann::json::object()},
                           {kStrings, nlohmann::json::object()}};
    // The section records the type for the next Load. A float widens to double exactly, so
    // narrowing it again on load gives the same float.
    for (const auto& [key, value] : values_) {
        if (const int* i = std::get_if<int>(&value))
            json[kInts][key] = *i;
        else if (const float* f = std::get_if<float>(&value))
            json[kFloats][key] = *f;
        else
            json[kStrings][key] = std::get<std::string>(value);
    }
    // Bytes that are not valid UTF-8 are written as the replacement character U+FFFD; the
    // library's default handler would throw out of Save instead.
    std::string text = json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    std::error_code ec;
    // Lets the first save work in a directory that does not exist yet. The overload with an error
    // code reports file system errors without throwing.
    std::filesystem::create_directories(path_.parent_path(), ec);
    std::string error;
    auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    if (!AtomicFile::Write(path_, bytes, error)) {
        Log::Error("Settings store was not saved: " + error);
        return false;
    }
    return true;
}

}  // namespace engine
