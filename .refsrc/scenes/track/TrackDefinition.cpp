/*
 * Turns a track's JSON text into a checked TrackDefinition, or into one logged error line and an
 * empty optional. Load caps the file's size, parses it and hands the tree to FromJson, which fills
 * the struct through small readers, one per kind of value. A reader refuses a bad value by
 * throwing DefinitionError with the place in the text, and the single catch in FromJson logs it,
 * so a half-filled track never gets out. Optional fields that are absent keep the defaults of the
 * header's structs. Paths are checked only as text here; nothing opens the curves or assets they
 * name.
 */
#include "scenes/track/TrackDefinition.h"

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <set>
#include <sstream>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"

namespace kestova::scenes {

namespace {

// The message must already name the field and what is wrong with it, because the catch in FromJson
// puts only the source in front.
struct DefinitionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

using Json = nlohmann::json;

// A misspelt key would otherwise fall back to a default without a word.
void OnlyKeys(const Json& object, std::initializer_list<const char*> keys, const std::string& where) {
    // This comes first because key() throws on the iterator of anything but an object. Callers
    // also lean on it: once OnlyKeys has returned, they may use find, contains and operator[] with
    // string keys on the value.
    if (!object.is_object()) throw DefinitionError(fmt::format("{} is not an object", where));
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (const char* key : keys) known = known || it.key() == key;
        // Keys are compared exactly, case included, so "Edge" is refused where "edge" is known.
        if (!known) throw DefinitionError(fmt::format("{}: unknown key \"{}\"", where, it.key()));
    }
}

float Number(const Json& value, const std::string& what) {
    if (!value.is_number()) throw DefinitionError(fmt::format("{} is not a number", what));
    const double number = value.get<double>();
    // JSON text has no way to write NaN or infinity, but a tree built in code and passed to
    // FromJson can hold them.
    if (!std::isfinite(number)) throw DefinitionError(fmt::format("{} is not a number", what));
    return static_cast<float>(number);
}

// Every number of a track has a sane range (see the header); outside it the track is refused.
float InRange(const Json& value, const std::string& what, float min, float max) {
    const float number = Number(value, what);
    // Written as a negated "inside" test so that a NaN, for which both comparisons are false,
    // would be refused as well. Both ends are allowed: with a range of 0 to 2, a density of 2
    // passes and 2.1 does not.
    if (!(number >= min && number <= max))
        throw DefinitionError(fmt::format("{} {} is outside {} to {}", what, value.dump(), min, max));
    return number;
}

bool Boolean(const Json& value, const std::string& what) {
    if (!value.is_boolean()) throw DefinitionError(fmt::format("{} is not true or false", what));
    return value.get<bool>();
}

std::string Text(const Json& value, const std::string& what) {
    // The type is tested first because get<std::string>() throws on any other type. An empty
    // string is refused like a wrong type, so an id, name or path that was read is never blank.
    if (!value.is_string() || value.get<std::string>().empty())
        throw DefinitionError(fmt::format("{} is not a non-empty string", what));
    return value.get<std::string>();
}

// A curve's path below the assets folder: nothing absolute and no climbing out of it.
std::string CurvePath(const Json& value, const std::string& what) {
    std::string text = Text(value, what);
    const std::filesystem::path path(text);
    bool climbs = false;
    // Compared part by part, so "curves/../x.json" is refused while a file called "a..b.json"
    // passes.
    for (const auto& part : path) climbs = climbs || part == "..";
    // has_root_path catches more than is_absolute would: on Windows "C:x" and "/x" have a root
    // without being absolute. The backslash is refused on every platform, since POSIX takes it for
    // an ordinary character and would see "..\x" as a single harmless-looking part, while Windows
    // would climb.
    if (path.has_root_path() || climbs || text.find('\\') != std::string::npos)
        throw DefinitionError(
            fmt::format("{} \"{}\" must be a path below the assets folder, without \"..\"", what, text));
    return text;
}

engine::Vector3 Vector(const Json& value, const std::string& what) {
    // The size has to be known before the indexing below, as the const operator[] of a JSON array
    // does not check its bounds.
    if (!value.is_array() || value.size() != 3)
        throw DefinitionError(fmt::format("{} is not a 3D vector", what));
    return {Number(value[0], what), Number(value[1], what), Number(value[2], what)};
}

engine::Vector3 VectorInRange(const Json& value, const std::string& what, float min, float max) {
    const engine::Vector3 v = Vector(value, what);
    // One range serves all three axes, and the message prints the whole vector: with 0 to 10000,
    // [150, -1, 150] is refused because of its second number.
    for (int i = 0; i < 3; ++i)
        if (!(v[i] >= min && v[i] <= max))
            throw DefinitionError(fmt::format("{} {} is outside {} to {}", what, value.dump(), min, max));
    return v;
}

// Finds the enum value by exact match in the list given at the call. The same list feeds the error
// message: the loop returns at the first match, so when it runs out `all` holds every allowed
// word, quoted and separated by commas.
template <class E>
E Choice(const Json& value, const std::string& what,
         std::initializer_list<std::pair<const char*, E>> choices) {
    const std::string name = Text(value, what);
    std::string all;
    for (const auto& [text, e] : choices) {
        if (name == text) return e;
        all += fmt::format("{}\"{}\"", all.empty() ? "" : ", ", text);
    }
    throw DefinitionError(fmt::format("{} \"{}\" is not one of {}", what, name, all));
}

// Writes only the fields that are present and leaves the rest of `side` as it came in. This is
// what makes overriding work field by field: if the side arrives with a kerb and buildings and the
// JSON says only {"fill": "trees"}, it ends with a kerb and trees. Setting defaults in here would
// break that.
void ReadSide(const Json& json, SideScenery& side, const std::string& where) {
    OnlyKeys(json, {"edge", "fill", "density"}, where);
    if (auto it = json.find("edge"); it != json.end())
        side.edge = Choice<Edge>(*it, where + " edge",
                                 {{"none", Edge::None},
                                  {"kerb", Edge::Kerb},
                                  {"guardrail", Edge::Guardrail},
                                  {"wall", Edge::Wall},
                                  {"cliff", Edge::Cliff}});
    if (auto it = json.find("fill"); it != json.end())
        side.fill = Choice<Fill>(*it, where + " fill",
                                 {{"open", Fill::Open},
                                  {"buildings", Fill::Buildings},
                                  {"trees", Fill::Trees},
                                  {"pines", Fill::Pines},
                                  {"rocks", Fill::Rocks},
                                  {"desert", Fill::Desert},
                                  {"water", Fill::Water}});
    if (auto it = json.find("density"); it != json.end()) {
        side.density = InRange(*it, where + " density", 0.0f, TrackDefinition::kMaxDensity);
    }
}

// Runs once on the track's defaults and again on a block's copy of them, so it too must leave
// absent fields alone. `where` grows on the way down and tells the two uses apart, as in "block 3
// scenery left edge".
void ReadScenery(const Json& json, Scenery& scenery, const std::string& where) {
    OnlyKeys(json, {"left", "right", "shoulder", "lampSpacing", "signposts"}, where);
    if (auto it = json.find("left"); it != json.end()) ReadSide(*it, scenery.left, where + " left");
    if (auto it = json.find("right"); it != json.end()) ReadSide(*it, scenery.right, where + " right");
    if (auto it = json.find("shoulder"); it != json.end())
        scenery.shoulder = InRange(*it, where + " shoulder", 0.0f, TrackDefinition::kMaxShoulder);
    if (auto it = json.find("lampSpacing"); it != json.end()) {
        scenery.lampSpacing = InRange(*it, where + " lampSpacing", 0.0f, TrackDefinition::kMaxLampSpacing);
        // InRange alone would let 3 through. Zero stands for no lamps, so the gap between it and
        // the smallest spacing is refused separately: 0 and 5 pass, 3 does not.
        if (scenery.lampSpacing > 0.0f && scenery.lampSpacing < TrackDefinition::kMinLampSpacing)
            throw DefinitionError(fmt::format("{} lampSpacing {} is outside 0 or {} to {}", where, it->dump(),
                                              TrackDefinition::kMinLampSpacing,
                                              TrackDefinition::kMaxLampSpacing));
    }
    if (auto it = json.find("signposts"); it != json.end()) {
        const std::optional<int> signposts = engine::JsonInteger<int>(*it, 0, TrackDefinition::kMaxSignposts);
        // Tests for an empty optional, not for zero; 0 signposts is a valid count.
        if (!signposts)
            throw DefinitionError(fmt::format("{} signposts {} is not a whole number 0 to {}", where,
                                              engine::detail::JsonExcerpt(*it),
                                              TrackDefinition::kMaxSignposts));
        scenery.signposts = *signposts;
    }
}

// Only the two asset names are required; the other fields start from the defaults in Traffic.
// FromJson calls this only if the track has a "traffic" key, so without one the optional stays
// empty and TrafficBuilder::Build makes no traffic.
TrackDefinition::Traffic ReadTraffic(const Json& json) {
    OnlyKeys(json,
             {"traffic", "density", "viewDistanceAhead", "viewDistanceBehind", "despawnDistanceAhead",
              "despawnDistanceBehind", "speedMultiplier", "despawnTimeout", "poolMin", "poolSize"},
             "traffic");
    TrackDefinition::Traffic traffic;
    // The const operator[] used next must not be given a missing key, so both are looked for
    // beforehand.
    if (!json.contains("traffic") || !json.contains("density"))
        throw DefinitionError("traffic needs \"traffic\" and \"density\" assets");
    traffic.traffic = CurvePath(json["traffic"], "traffic traffic");
    traffic.density = CurvePath(json["density"], "traffic density");
    const float far = TrackDefinition::kMaxTrafficDistance;
    auto distance = [&](const char* key, float& out) {
        if (auto it = json.find(key); it != json.end())
            out = InRange(*it, std::string("traffic ") + key, 0.0f, far);
    };
    distance("viewDistanceAhead", traffic.viewDistanceAhead);
    distance("viewDistanceBehind", traffic.viewDistanceBehind);
    distance("despawnDistanceAhead", traffic.despawnDistanceAhead);
    distance("despawnDistanceBehind", traffic.despawnDistanceBehind);
    // Compared after all four are read, so that a given border is also held against a default one.
    // A viewDistanceAhead of 700 alone is within 0 to 5000 but fails against the default
    // despawnDistanceAhead of 600. Equal borders are allowed.
    if (traffic.viewDistanceAhead > traffic.despawnDistanceAhead ||
        traffic.viewDistanceBehind > traffic.despawnDistanceBehind)
        throw DefinitionError("traffic: a view border lies beyond its despawn border");
    if (auto it = json.find("speedMultiplier"); it != json.end())
        traffic.speedMultiplier = InRange(*it, "traffic speedMultiplier", 0.0f, 20.0f);
    if (auto it = json.find("despawnTimeout"); it != json.end())
        traffic.despawnTimeout = InRange(*it, "traffic despawnTimeout", 0.0f, 600.0f);
    // An absent key leaves the default in `out`. A 0 in the file is accepted and stored, as only
    // an empty optional counts as a failure.
    auto pool = [&](const char* key, int& out) {
        auto it = json.find(key);
        if (it == json.end()) return;
        const std::optional<int> value = engine::JsonInteger<int>(*it, 0, TrackDefinition::kMaxPool);
        if (!value)
            throw DefinitionError(fmt::format("traffic {} {} is not a whole number 0 to {}", key,
                                              engine::detail::JsonExcerpt(*it), TrackDefinition::kMaxPool));
        out = *value;
    };
    pool("poolMin", traffic.poolMin);
    pool("poolSize", traffic.poolSize);
    return traffic;
}

}  // namespace

// The order of reading matters in two places: the id comes before the names that fall back on it,
// and the track's scenery before the blocks that start from it.
std::optional<TrackDefinition> TrackDefinition::FromJson(const Json& json, std::string_view source) {
    try {
        OnlyKeys(
            json,
            {"id", "name", "theme", "weather", "distanceChunk", "bounds", "scenery", "blocks", "traffic"},
            "the track");
        TrackDefinition track;
        track.source = std::string(source);
        if (!json.contains("id")) throw DefinitionError("the track has no \"id\"");
        track.id = Text(json["id"], "id");
        track.name = json.contains("name") ? Text(json["name"], "name") : track.id;
        if (auto it = json.find("theme"); it != json.end())
            track.theme = Choice<Theme>(*it, "theme",
                                        {{"test", Theme::Test},
                                         {"city", Theme::City},
                                         {"mountain", Theme::Mountain},
                                         {"desert", Theme::Desert}});
        if (auto it = json.find("weather"); it != json.end())
            track.weather = Choice<Weather>(
                *it, "weather",
                {{"clear", Weather::Clear}, {"sandstorm", Weather::Sandstorm}, {"rain", Weather::Rain}});
        if (auto it = json.find("distanceChunk"); it != json.end())
            track.distanceChunk = InRange(*it, "distanceChunk", kMinDistanceChunk, kMaxDistanceChunk);
        if (auto it = json.find("bounds"); it != json.end()) {
            OnlyKeys(*it, {"expansion", "offset"}, "bounds");
            // The end must be that of the inner object, since iterators of two different JSON
            // values cannot be compared. The expansion may not be negative, while the offset may
            // point either way.
            if (auto e = it->find("expansion"); e != it->end())
                track.boundsExpansion = VectorInRange(*e, "bounds expansion", 0.0f, kMaxBounds);
            if (auto o = it->find("offset"); o != it->end())
                track.boundsOffset = VectorInRange(*o, "bounds offset", -kMaxBounds, kMaxBounds);
        }
        if (auto it = json.find("traffic"); it != json.end()) track.traffic = ReadTraffic(*it);
        // The track itself has no scenery field. This local takes the track-wide values and lives
        // on only through the copies in the blocks.
        Scenery defaults;
        if (auto it = json.find("scenery"); it != json.end()) ReadScenery(*it, defaults, "scenery");

        auto blocks = json.find("blocks");
        // The test against end() must stay first, because the others dereference the iterator.
        if (blocks == json.end() || !blocks->is_array() || blocks->empty())
            throw DefinitionError("\"blocks\" must be a non-empty array");
        if (blocks->size() > kMaxBlocks)
            throw DefinitionError(
                fmt::format("\"blocks\" holds {} blocks, more than {}", blocks->size(), kMaxBlocks));
        std::set<std::string> names;
        for (std::size_t b = 0; b < blocks->size(); ++b) {
            const Json& in = (*blocks)[b];
            const std::string where = fmt::format("block {}", b);
            OnlyKeys(
                in,
                {"name", "direction", "reverse", "lanes", "applySpeedLimit", "maxTrafficSpeed", "scenery"},
                where);
            Block block;
            // The number is the block's index from 0, padded to two digits: block 3 of
            // "harbour_avenue" becomes "harbour_avenue_03", and block 100 keeps its three digits.
            block.name = in.contains("name") ? Text(in["name"], where + " name")
                                             : fmt::format("{}_{:02}", track.id, b);
            // Checked once the default name is filled in, because a given name can clash with a
            // generated one: in track "x", a block 0 named "x_01" collides with an unnamed block
            // 1.
            if (!names.insert(block.name).second)
                throw DefinitionError(fmt::format("{}: the name \"{}\" is used twice", where, block.name));
            if (!in.contains("direction"))
                throw DefinitionError(fmt::format("{} has no \"direction\" curve", where));
            block.direction = CurvePath(in["direction"], where + " direction");
            if (auto it = in.find("reverse"); it != in.end())
                block.reverse = Boolean(*it, where + " reverse");
            // Lanes are optional at this stage; a missing or empty array leaves the block's list
            // empty. Those given keep the order of the file.
            if (auto it = in.find("lanes"); it != in.end()) {
                if (!it->is_array()) throw DefinitionError(fmt::format("{} lanes is not an array", where));
                if (it->size() > kMaxLanes)
                    throw DefinitionError(
                        fmt::format("{} has {} lanes, more than {}", where, it->size(), kMaxLanes));
                for (std::size_t l = 0; l < it->size(); ++l) {
                    const std::string at = fmt::format("{} lane {}", where, l);
                    OnlyKeys((*it)[l], {"curve", "reverseCurve"}, at);
                    Lane lane;
                    if (!(*it)[l].contains("curve"))
                        throw DefinitionError(fmt::format("{} has no \"curve\"", at));
                    lane.curve = CurvePath((*it)[l]["curve"], at + " curve");
                    if (auto r = (*it)[l].find("reverseCurve"); r != (*it)[l].end())
                        lane.reverseCurve = Boolean(*r, at + " reverseCurve");
                    block.lanes.push_back(std::move(lane));
                }
            }
            if (auto it = in.find("applySpeedLimit"); it != in.end())
                block.applySpeedLimit = Boolean(*it, where + " applySpeedLimit");
            if (auto it = in.find("maxTrafficSpeed"); it != in.end())
                block.maxTrafficSpeed = InRange(*it, where + " maxTrafficSpeed", 0.0f, kMaxTrafficSpeed);
            // Has to follow both reads. maxTrafficSpeed is 0 unless given, so a missing speed and
            // an explicit 0 are refused alike. A speed without applySpeedLimit is kept without
            // complaint.
            if (block.applySpeedLimit && block.maxTrafficSpeed <= 0.0f)
                throw DefinitionError(
                    fmt::format("{} applies a speed limit but gives no maxTrafficSpeed", where));
            // Each block starts from a fresh copy, so what one block overrides does not leak into
            // the next.
            block.scenery = defaults;
            if (auto it = in.find("scenery"); it != in.end())
                ReadScenery(*it, block.scenery, where + " scenery");
            track.blocks.push_back(std::move(block));
        }
        return track;
    } catch (const std::exception& e) {
        // Catches std::exception and not just DefinitionError, so an error thrown by the JSON
        // library also ends as a refused track instead of leaving this function.
        engine::Log::Error(fmt::format("Track definition {}: {}", source, e.what()));
        return std::nullopt;
    }
}

std::optional<TrackDefinition> TrackDefinition::Load(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        engine::Log::Error(fmt::format("Track definition {}: cannot be read", path.string()));
        return std::nullopt;
    }
    std::error_code ec;
    // The error_code form reports failure without throwing, which matters because this function
    // has no catch of its own. The limit is applied before the text is read into memory; a file of
    // exactly 16,777,216 bytes still passes.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxFileBytes) {
        engine::Log::Error(fmt::format("Track definition {}: {}", path.string(),
                                       ec ? "cannot be read" : "larger than 16 MiB"));
        return std::nullopt;
    }
    std::stringstream text;
    text << file.rdbuf();
    const Json json = Json::parse(text.str(), nullptr, false, true);
    if (json.is_discarded()) {
        engine::Log::Error(fmt::format("Track definition {}: not valid JSON", path.string()));
        return std::nullopt;
    }
    return FromJson(json, path.string());
}

// Gives back the words that FromJson accepts for "theme". A new Theme needs its word in both
// places.
std::string_view TrackDefinition::ThemeName(Theme theme) {
    switch (theme) {
        case Theme::Test:
            return "test";
        case Theme::City:
            return "city";
        case Theme::Mountain:
            return "mountain";
        case Theme::Desert:
            return "desert";
    }
    // Reached only by a value that is none of the enumerators, such as one made by a cast.
    return "test";
}

}  // namespace kestova::scenes
