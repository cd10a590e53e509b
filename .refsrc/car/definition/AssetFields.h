#pragma once
// Reads the fields of one JSON object into a record, strictly: a field of the wrong type, a number
// out of its type's range or a key nobody read is an error that names its path, so a typo in an
// asset is found when it loads instead of silently keeping a default. Missing keys keep the
// record's defaults. Errors are thrown as std::invalid_argument; the asset loaders catch them.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Types.h"

class AssetFields {
public:
    // `path` names the object in messages; a path ending in ':' (a file name) gives
    // "vireo.json: CarTemplate.Mass", any other "CarTemplate.Body.Length".
    AssetFields(const nlohmann::json& object, std::string path);

    const std::string& path() const { return path_; }
    bool Has(std::string_view key) const;
    // The raw value of a key (marked as read); null when absent.
    const nlohmann::json* Get(std::string_view key);

    // A number in [min, max]: outside it the asset is refused, naming the field and the range.
    struct Range {
        double min;
        double max;
    };

    void Read(std::string_view key, float& out);
    void Read(std::string_view key, float& out, Range range);
    void Read(std::string_view key, int& out, Range range);
    // Each entry in `range`, and at most `maxCount` of them.
    void Read(std::string_view key, std::vector<float>& out, Range range, std::size_t maxCount);
    void Read(std::string_view key, engine::Vector3& out, Range range);
    void Read(std::string_view key, bool& out);
    void Read(std::string_view key, int& out);
    void Read(std::string_view key, std::uint8_t& out);
    void Read(std::string_view key, std::uint16_t& out);
    void Read(std::string_view key, std::uint32_t& out);
    void Read(std::string_view key, std::string& out);
    void Read(std::string_view key, std::vector<float>& out);
    void Read(std::string_view key, std::vector<std::string>& out);
    void Read(std::string_view key, engine::Vector3& out);
    // [r, g, b], [r, g, b, a] with components 0 to 1, or "#RRGGBB" / "#RRGGBBAA".
    void ReadColor(std::string_view key, engine::Color& out);

    // A nested object: `read` gets a AssetFields for it, whose unread keys are checked afterwards.
    template <class F>
    void ReadObject(std::string_view key, F&& read) {
        if (const nlohmann::json* v = Get(key)) {
            AssetFields nested(*v, Child(key));
            read(nested);
            nested.Finish();
        }
    }
    // A list of objects, each read by `read(fields, index)`.
    template <class F>
    void ReadObjectList(std::string_view key, F&& read) {
        if (const nlohmann::json* v = Get(key)) {
            if (!v->is_array()) Fail(key, "expected a list");
            for (size_t i = 0; i < v->size(); ++i) {
                AssetFields item((*v)[i], Child(key) + "[" + std::to_string(i) + "]");
                read(item, i);
                item.Finish();
            }
        }
    }

    // A list of objects that, when the key is there, replaces `out` as a whole: each item starts
    // as T{} and is filled by `read(fields, item)`. Without the key `out` keeps its default.
    template <class T, class F>
    void ReadList(std::string_view key, std::vector<T>& out, F&& read) {
        if (!Has(key)) return;
        std::vector<T> items;
        ReadObjectList(key,
                       [&items, &read](AssetFields& fields, size_t) { read(fields, items.emplace_back()); });
        out = std::move(items);
    }

    // Throws when a key was never read.
    void Finish() const;

    [[noreturn]] void Fail(std::string_view key, std::string_view message) const;
    std::string Child(std::string_view key) const;

private:
    template <class T>
    void ReadInteger(std::string_view key, T& out);
    float Number(std::string_view key, const nlohmann::json& value, Range range) const;

    const nlohmann::json& object_;
    std::string path_;
    std::set<std::string, std::less<>> read_;
};

// Parses a colour value as AssetFields::ReadColor does; throws std::invalid_argument with `path`.
engine::Color ParseJsonColor(const nlohmann::json& value, const std::string& path);
