#pragma once
// The part of the engine's key-value settings store the player options use, so that they can be
// pointed at a test store. MemoryOptionsStore keeps values in memory only.
#include <map>
#include <string>
#include <string_view>

class OptionsStore {
public:
    virtual ~OptionsStore() = default;
    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    // Writes the values through to where they persist; false when that failed.
    virtual bool Save() = 0;
};

class MemoryOptionsStore : public OptionsStore {
public:
    int GetInt(std::string_view key, int defaultValue = 0) const override {
        auto it = values_.find(key);
        return it == values_.end() ? defaultValue : it->second;
    }
    void SetInt(std::string_view key, int value) override { values_[std::string(key)] = value; }
    bool HasKey(std::string_view key) const override { return values_.find(key) != values_.end(); }
    bool Save() override { return true; }

private:
    std::map<std::string, int, std::less<>> values_;
};
