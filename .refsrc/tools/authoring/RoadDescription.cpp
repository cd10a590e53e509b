/*
 * Turns a JSON road description into plain structs, checking values as they are read. Small typed
 * readers throw at the first bad value; FromJson catches whatever is thrown, logs it with the
 * source name and returns nullopt, so a caller gets a complete description or none. Road-wide
 * values are read before the blocks, because each block starts from a copy of the road's layout
 * and replaces only what it names. Load puts the file reading and JSON parse in front of FromJson.
 */
#include "tools/authoring/RoadDescription.h"

#include <cctype>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <set>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"

namespace Orrindale::Kestova::Authoring {

namespace {

// Carries a message out of the nested readers. It never leaves this file, since FromJson catches
// it as a std::exception together with the JSON library's own errors.
struct DescriptionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A misspelt key would otherwise fall back to a default without a word.
void OnlyKeys(const nlohmann::json& object, std::initializer_list<const char*> keys, std::string_view where) {
    // This comes first because key() below works on object iterators only. Readers call OnlyKeys
    // before their lookups, so find and contains then work on a known object.
    if (!object.is_object()) throw DescriptionError(fmt::format("{} is not an object", where));
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (const char* key : keys) known = known || it.key() == key;
        if (!known) throw DescriptionError(fmt::format("{}: unknown key \"{}\"", where, it.key()));
    }
}

double Number(const nlohmann::json& value, std::string_view what) {
    if (!value.is_number()) throw DescriptionError(fmt::format("{} is not a number", what));
    const double number = value.get<double>();
    // NaN compares false with everything, so it would slip past the test in Positive and the range
    // tests in ReadPiece. Refusing it here lets them use plain comparisons.
    if (!std::isfinite(number)) throw DescriptionError(fmt::format("{} is not a number", what));
    return number;
}

double Positive(const nlohmann::json& value, std::string_view what) {
    const double number = Number(value, what);
    if (number <= 0.0) throw DescriptionError(fmt::format("{} must be positive", what));
    return number;
}

int Integer(const nlohmann::json& value, std::string_view what, int min, int max) {
    // A value written as 2.0 is stored as floating point and refused, even though it is whole.
    if (!value.is_number_integer()) throw DescriptionError(fmt::format("{} is not an integer", what));
    // Through the checked reader: 18446744073709551615 must not wrap round to -1.
    const std::optional<int> number = engine::JsonInteger<int>(value, min, max);
    if (!number) throw DescriptionError(fmt::format("{} must be {} to {}", what, min, max));
    return *number;
}

bool Boolean(const nlohmann::json& value, std::string_view what) {
    // Only true and false pass; 0, 1 and "true" are refused.
    if (!value.is_boolean()) throw DescriptionError(fmt::format("{} is not true or false", what));
    return value.get<bool>();
}

std::string Name(const nlohmann::json& value, std::string_view what) {
    if (!value.is_string()) throw DescriptionError(fmt::format("{} is not a string", what));
    std::string name = value.get<std::string>();
    // Names become file names of exports and assets.
    bool ok = !name.empty();
    // Where char is signed, a byte of a non-ASCII letter is negative, which isalnum does not
    // accept, hence the cast. Dots and slashes fail too, so a name cannot hold a path or an
    // extension.
    for (char c : name) ok = ok && (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-');
    if (!ok)
        throw DescriptionError(
            fmt::format("{} \"{}\" may only hold letters, digits, '_' and '-'", what, name));
    return name;
}

RoadDescription::Pose ReadPose(const nlohmann::json& json) {
    // Every key is optional: one left out keeps the default from Pose, so an empty object means
    // the origin, heading 0 and level road.
    OnlyKeys(json, {"position", "heading", "grade"}, "start");
    RoadDescription::Pose pose;
    if (auto it = json.find("position"); it != json.end()) {
        // The size is tested before indexing, because reading a const JSON array past its end is
        // undefined.
        if (!it->is_array() || it->size() != 3) throw DescriptionError("start.position is not a 3D vector");
        pose.position = {Number((*it)[0], "start.position"), Number((*it)[1], "start.position"),
                         Number((*it)[2], "start.position")};
    }
    if (auto it = json.find("heading"); it != json.end()) pose.heading = Number(*it, "start.heading");
    if (auto it = json.find("grade"); it != json.end()) pose.grade = Number(*it, "start.grade");
    return pose;
}

RoadDescription::Piece ReadPiece(const nlohmann::json& json, const std::string& where) {
    using Type = RoadDescription::PieceType;
    OnlyKeys(json, {"straight", "arc", "sbend", "radius", "length", "grade"}, where);
    // Counts the kinds named: an empty piece gives 0 and one with both "straight" and "arc" gives
    // 2, and both are refused. The branches below rely on this, as they take the first kind they
    // find.
    const int kinds = static_cast<int>(json.contains("straight")) + static_cast<int>(json.contains("arc")) +
                      static_cast<int>(json.contains("sbend"));
    if (kinds != 1)
        throw DescriptionError(fmt::format("{} must be one of \"straight\", \"arc\" or \"sbend\"", where));

    RoadDescription::Piece piece;
    // A missing grade stays an empty optional, which is different from 0: empty keeps the current
    // gradient, 0 levels the road out by the end of the piece.
    if (auto it = json.find("grade"); it != json.end()) piece.grade = Number(*it, where + " grade");
    const bool hasRadius = json.contains("radius");
    const bool hasLength = json.contains("length");

    if (json.contains("straight")) {
        piece.type = Type::Straight;
        // OnlyKeys accepts the keys of all three kinds, so each branch has to refuse those that do
        // not belong to its own.
        if (hasRadius || hasLength)
            throw DescriptionError(fmt::format("{}: a straight takes its length as \"straight\"", where));
        piece.length = Positive(json["straight"], where + " straight");
    } else if (json.contains("arc")) {
        piece.type = Type::Arc;
        if (!hasRadius || hasLength)
            throw DescriptionError(fmt::format("{}: an arc needs a \"radius\"", where));
        piece.angle = Number(json["arc"], where + " arc");
        // The sign is kept as the turning direction, so the limit is tested on the absolute value:
        // 360 and -360 pass, 361 does not.
        if (piece.angle == 0.0 || std::abs(piece.angle) > 360.0)
            throw DescriptionError(
                fmt::format("{}: the arc's angle must be non-zero and within 360 degrees", where));
        piece.radius = Positive(json["radius"], where + " radius");
    } else {
        piece.type = Type::SBend;
        // The flags are equal when both or neither are given, so one test covers the two mistakes.
        if (hasRadius == hasLength)
            throw DescriptionError(
                fmt::format("{}: an S-bend needs either a \"length\" or a \"radius\"", where));
        piece.offset = Number(json["sbend"], where + " sbend");
        if (piece.offset == 0.0)
            throw DescriptionError(fmt::format("{}: the S-bend's offset must be non-zero", where));
        // Only the given measure is set and the other stays 0, so a bend of length 60 has radius
        // 0.
        if (hasLength) piece.length = Positive(json["length"], where + " length");
        if (hasRadius) {
            // Two equal, opposite arcs of angle a shift the road by 2 * radius * (1 - cos a),
            // which reaches 2 * radius at 90 degrees. With radius 30 a shift of 59 passes and one
            // of 60 is refused.
            piece.radius = Positive(json["radius"], where + " radius");
            // Beyond a quarter turn each way the road would double back on itself.
            if (std::abs(piece.offset) >= 2.0 * piece.radius)
                throw DescriptionError(
                    fmt::format("{}: an S-bend of radius {} shifts the road by less than {}", where,
                                piece.radius, 2.0 * piece.radius));
        }
    }
    return piece;
}

// The settings a block inherits from the road. Smoothness is an int here so that its range is
// checked before it is narrowed to a byte.
struct Layout {
    double laneWidth = 3.5;
    int lanesPerSide = 1;
    double median = 0.0;
    int smoothness = 8;
};

// Overwrites only the fields present, so it serves both the road, on top of the defaults, and each
// block, on top of the road. With lanesPerSide 2 on the road and only laneWidth 3 in a block, that
// block gets 2 lanes of 3 m per side.
void ReadLayout(const nlohmann::json& json, Layout& layout, const std::string& where) {
    if (auto it = json.find("laneWidth"); it != json.end())
        layout.laneWidth = Positive(*it, where + " laneWidth");
    if (auto it = json.find("lanesPerSide"); it != json.end())
        layout.lanesPerSide = Integer(*it, where + " lanesPerSide", 1, 4);
    if (auto it = json.find("median"); it != json.end()) {
        // Zero is a valid median, so this cannot go through Positive.
        layout.median = Number(*it, where + " median");
        if (layout.median < 0.0) throw DescriptionError(fmt::format("{} median must not be negative", where));
    }
    if (auto it = json.find("smoothness"); it != json.end())
        layout.smoothness = Integer(*it, where + " smoothness", 1, 255);
}

}  // namespace

std::optional<RoadDescription> RoadDescription::FromJson(const nlohmann::json& json,
                                                         std::string_view source) {
    try {
        OnlyKeys(json,
                 {"name", "start", "laneWidth", "lanesPerSide", "median", "smoothness", "maxSpan", "blocks"},
                 "the description");
        RoadDescription road;
        if (!json.contains("name")) throw DescriptionError("the description has no \"name\"");
        road.name = Name(json["name"], "name");
        if (auto it = json.find("start"); it != json.end()) road.start = ReadPose(*it);
        if (auto it = json.find("maxSpan"); it != json.end()) road.maxSpan = Positive(*it, "maxSpan");
        Layout layout;
        ReadLayout(json, layout, "road");

        auto blocks = json.find("blocks");
        if (blocks == json.end() || !blocks->is_array() || blocks->empty())
            throw DescriptionError("\"blocks\" must be a non-empty array");
        // Holds given and generated names alike: calling block 0 "avenue_01" in road "avenue"
        // clashes with an unnamed block 1.
        std::set<std::string> names;
        for (std::size_t b = 0; b < blocks->size(); ++b) {
            const nlohmann::json& block = (*blocks)[b];
            const std::string where = fmt::format("block {}", b);
            OnlyKeys(block,
                     {"name", "pieces", "laneWidth", "lanesPerSide", "median", "smoothness", "reverse"},
                     where);
            Block out;
            // The index counts every block, named or not, from 0: an unnamed fourth block of
            // "avenue" becomes "avenue_03".
            out.name = block.contains("name") ? Name(block["name"], where + " name")
                                              : fmt::format("{}_{:02}", road.name, b);
            if (!names.insert(out.name).second)
                throw DescriptionError(fmt::format("{}: the name \"{}\" is used twice", where, out.name));
            // A fresh copy for each block keeps one block's overrides from leaking into the next.
            Layout own = layout;
            ReadLayout(block, own, where);
            out.laneWidth = own.laneWidth;
            out.lanesPerSide = own.lanesPerSide;
            out.median = own.median;
            // ReadLayout has limited the value to 1 to 255, so the cast loses nothing.
            out.smoothness = static_cast<std::uint8_t>(own.smoothness);
            if (auto it = block.find("reverse"); it != block.end())
                out.reverse = Boolean(*it, where + " reverse");

            auto pieces = block.find("pieces");
            if (pieces == block.end() || !pieces->is_array() || pieces->empty())
                throw DescriptionError(fmt::format("{}: \"pieces\" must be a non-empty array", where));
            for (std::size_t p = 0; p < pieces->size(); ++p)
                out.pieces.push_back(ReadPiece((*pieces)[p], fmt::format("{} piece {}", where, p)));
            road.blocks.push_back(std::move(out));
        }
        return road;
    } catch (const std::exception& e) {
        engine::Log::Error(fmt::format("Road description {}: {}", source, e.what()));
        return std::nullopt;
    }
}

std::optional<RoadDescription> RoadDescription::Load(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        engine::Log::Error(fmt::format("Road description {}: cannot be read", path.string()));
        return std::nullopt;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The arguments after the text mean no callback, no exceptions and comments allowed. A syntax
    // error therefore comes back as a discarded value, tested next, and so does an empty file.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false, true);
    if (json.is_discarded()) {
        engine::Log::Error(fmt::format("Road description {}: not valid JSON", path.string()));
        return std::nullopt;
    }
    return FromJson(json, path.string());
}

}  // namespace Orrindale::Kestova::Authoring
