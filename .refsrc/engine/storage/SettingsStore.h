#pragma once
// A small typed key-value store (int, float, string) kept as one JSON file in a directory. Values
// change in memory; Save() writes the file atomically. A file that cannot be read or parsed, or is
// larger than kMaxFileBytes, is moved aside (name + ".bad-<unix seconds>") and the store starts
// empty, so a damaged file never stops the app and its bytes are never saved over. A file with
// values that cannot be used (a float beyond the float range, an int beyond 32 bits, a wrong type)
// is moved aside too, and the store keeps the values it could read. What the store writes always
// reads back: it holds no infinite or NaN floats.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class SettingsStore {
public:
    static constexpr const char* kFileName = "settings.json";
    static constexpr std::uintmax_t kMaxFileBytes = 16u * 1024u * 1024u;

    // A store with no directory: values live in memory only and Save() reports false.
    SettingsStore() = default;
    // A store backed by directory/fileName; the file is loaded now if it exists.
    explicit SettingsStore(const std::filesystem::path& directory, const std::string& fileName = kFileName);

    // The process-wide store. It starts without a directory; the app points it at its data directory.
    static SettingsStore& Default();

    // Drops the values in memory and loads the file in `directory` (if any).
    void SetDirectory(const std::filesystem::path& directory, const std::string& fileName = kFileName);
    const std::filesystem::path& FilePath() const { return path_; }

    // A key of another type reads as the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    // Setting a key replaces its previous value, whatever its type.
    void SetInt(std::string_view key, int value);
    // A value that is not finite is refused with an error line; the key keeps its value.
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes every value to the file (temporary file, flush, rename). False, with an error logged,
    // when there is no directory or writing failed; the values stay in memory either way.
    bool Save();

private:
    using Value = std::variant<int, float, std::string>;
    void Load();
    void KeepAside(const std::string& why);

    std::filesystem::path path_;
    std::map<std::string, Value, std::less<>> values_;
    std::string keepAside_;  // where the unreadable file still has to go before a save, if anywhere
};

}  // namespace engine
