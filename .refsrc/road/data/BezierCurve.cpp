/*
 * Builds a road curve by one of two routes. The authoring route parses text into anchors, samples
 * them into points and derives segments from neighbouring points; the file route reads anchors,
 * points and segments as stored and checks them without sampling again. Both end in
 * RecomputeTotals, which keeps the cached count and length in step with the segment table.
 * Segments refer to points by index, so whatever replaces the points must rebuild the segments
 * before a query runs. Parsers work on local data and report failure through the log and their
 * return value.
 */
#include "road/data/BezierCurve.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <system_error>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

namespace Orrindale::Kestova::Data {

namespace {

// At or below this length a step gets a zero normal, because dividing by a length near zero would
// give infinite or meaningless components.
constexpr float kDegenerateLength = 0.00001f;

// The line feed is absent because ParseTextAsset has already split on it. The carriage return is
// here so that files with CRLF line ends parse too.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The result is a view into the caller's text, so it must not outlive that text. A field of blanks
// comes back empty.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Numbers in the export always use a full stop, whatever the machine's locale says.
std::optional<float> ParseNumber(std::string_view field) {
    std::string_view s = Trim(field);
    // std::from_chars refuses a leading plus, so one is dropped here. The look at the next
    // character keeps "+-5" an error instead of letting it through as -5.
    if (s.size() > 1 && s.front() == '+' && s[1] != '-') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    float value = 0.0f;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    // The number must use up the whole field, so "1.5m" is refused, and so are "inf" and "nan",
    // which from_chars itself accepts.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Keeps a log line short when a binary or otherwise wrong file is imported: at most 40 characters
// of the field, then three dots.
std::string Excerpt(std::string_view s) {
    constexpr std::size_t kMax = 40;
    return s.size() <= kMax ? std::string(s) : std::string(s.substr(0, kMax)) + "...";
}

// The export is right-handed with z up; the game is left-handed with y up.
engine::Vector3 FromExportFrame(float a, float b, float c) {
    // Export (1, 2, 3) becomes (-1, 3, -2). Swapping two axes and negating two mirrors the frame
    // once, which changes its handedness. Subtracting from zero instead of using unary minus turns
    // an input of 0 into 0, not -0.
    return {0.0f - a, c, 0.0f - b};
}

// JSON numbers are doubles. Writing a float's exact double value would fill the asset with digits
// like 0.10000000149011612; the shortest decimal that reads back as the same float is kept
// instead, unless going through it would not give the float back.
double JsonNumber(float value) {
    if (value == 0.0f) return 0.0;  // no "-0.0" in the files
    char buffer[32];
    // Without a precision argument to_chars writes the fewest digits that still identify the
    // float, so 0.1f gives "0.1". Parsing that text as a double yields a value that the JSON
    // writer prints equally short.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    if (ec == std::errc()) {
        double shortest = 0.0;
        auto parsed = std::from_chars(buffer, end, shortest);
        if (parsed.ec == std::errc() && static_cast<float>(shortest) == value) return shortest;
    }
    return static_cast<double>(value);
}

nlohmann::json VectorJson(const engine::Vector3& v) {
    return nlohmann::json::array({JsonNumber(v.x), JsonNumber(v.y), JsonNumber(v.z)});
}

// Thrown by the readers below and caught in FromJson, which adds the asset's name and logs it, so
// the readers need no error return.
struct AssetError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

float ReadFloat(const nlohmann::json& json, std::string_view what, double limit) {
    if (!json.is_number()) throw AssetError(fmt::format("{} is not a number", what));
    const double value = json.get<double>();
    // The negated comparison also refuses NaN, for which an ordinary "greater than" test would be
    // false. Checking the double before the cast keeps values too large for a float from reaching
    // it.
    if (!(std::abs(value) <= limit))
        throw AssetError(fmt::format("{} is out of range (-{} to {})", what, limit, limit));
    return static_cast<float>(value);
}

int ReadInt(const nlohmann::json& json, std::string_view what) {
    // A number written with a fraction, such as 1.0, is stored as floating point by the parser and
    // is refused here, even though its value is whole.
    if (!json.is_number_integer()) throw AssetError(fmt::format("{} is not an integer", what));
    const auto value = json.get<std::int64_t>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw AssetError(fmt::format("{} is out of range", what));
    return static_cast<int>(value);
}

// Positions, handles, directions and normals alike lie within the coordinate range.
engine::Vector3 ReadVector(const nlohmann::json& json, std::string_view what) {
    if (!json.is_array() || json.size() != 3) throw AssetError(fmt::format("{} is not a 3D vector", what));
    constexpr double kLimit = BezierCurve::kMaxCoordinate;
    return {ReadFloat(json[0], what, kLimit), ReadFloat(json[1], what, kLimit),
            ReadFloat(json[2], what, kLimit)};
}

// Called before the matching reserve, so an oversized array is refused before memory is set aside
// for the curve's copy.
void CheckCount(std::size_t count, const char* key) {
    if (count > BezierCurve::kMaxPoints)
        throw AssetError(
            fmt::format("\"{}\" holds {} entries, more than {}", key, count, BezierCurve::kMaxPoints));
}

// The reference points into the caller's JSON, which must stay alive while the result is used.
const nlohmann::json& Field(const nlohmann::json& object, const char* key, std::string_view what) {
    auto it = object.find(key);
    if (it == object.end()) throw AssetError(fmt::format("{} has no \"{}\"", what, key));
    return *it;
}

// An absent key and an explicit null both mean "no entries" and give a null pointer; another type
// is an error. The pointer refers into the caller's JSON.
const nlohmann::json* OptionalArray(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return nullptr;
    if (!it->is_array()) throw AssetError(fmt::format("\"{}\" is not an array", key));
    return &*it;
}

}  // namespace

bool BezierCurve::LoadFromAsset(std::optional<std::string_view> text, std::uint8_t smoothness) {
    if (!text) return false;
    // Checked before parsing, because ParseTextAsset replaces the anchors on success and a later
    // refusal would leave them out of step with the old points.
    if (smoothness == 0) {
        engine::Log::Error("Curve smoothness must be between 1 and 255");
        return false;
    }
    if (!ParseTextAsset(*text)) return false;
    RelayoutCurve(smoothness);
    // Must follow the resampling: the segment table holds indices, lengths and directions taken
    // from the points, and would otherwise describe the previous polyline.
    CacheSegments();
    return true;
}

bool BezierCurve::ApplySmoothness(std::uint8_t smoothness) {
    if (smoothness == 0) {
        engine::Log::Error("Curve smoothness must be between 1 and 255");
        return false;
    }
    // With no anchors this leaves points and smoothness as they are; the segments are still
    // rebuilt from those points and the call returns true.
    RelayoutCurve(smoothness);
    CacheSegments();
    return true;
}

// Three lines per anchor (position, incoming handle, outgoing handle), each holding at least three
// comma-separated numbers. Everything is parsed before anything is replaced.
bool BezierCurve::ParseTextAsset(std::string_view text) {
    std::vector<engine::Vector3> rows;
    int lineNumber = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find('\n', pos);
        const bool terminated = end != std::string_view::npos;
        const std::string_view line = text.substr(pos, terminated ? end - pos : std::string_view::npos);
        pos = terminated ? end + 1 : text.size();
        ++lineNumber;
        // A last line without its line feed still counts: losing the final anchor of a file saved
        // by an editor that drops the trailing newline would shorten the road without a word.
        if (!terminated && Trim(line).empty()) break;

        float values[3] = {0.0f, 0.0f, 0.0f};
        // Counts the fields found, not just the three that are kept, so the error message further
        // down can report the number on the line.
        int fields = 0;
        std::size_t start = 0;
        while (true) {
            const std::size_t comma = line.find(',', start);
            const std::string_view field =
                line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
            const std::optional<float> value = ParseNumber(field);
            // An empty field is not a number either, so a blank line between anchors or a trailing
            // comma, as in "1,2,3,", fails the import.
            if (!value) {
                engine::Log::Error(fmt::format("Bezier text line {}: \"{}\" is not a number", lineNumber,
                                               Excerpt(Trim(field))));
                return false;
            }
            // Further fields are parsed but not stored: "1,2,3,4" is accepted without the 4, while
            // "1,2,3,x" has already been refused.
            if (fields < 3) values[fields] = *value;
            ++fields;
            if (comma == std::string_view::npos) break;
            start = comma + 1;
        }
        if (fields < 3) {
            engine::Log::Error(
                fmt::format("Bezier text line {}: expected three numbers, found {}", lineNumber, fields));
            return false;
        }
        // Handles go through the same conversion as positions, since they are positions in the
        // curve's frame and not offsets from their anchor.
        rows.push_back(FromExportFrame(values[0], values[1], values[2]));
    }

    if (rows.size() % 3 != 0) {
        engine::Log::Error(fmt::format(
            "Bezier text ends inside an anchor: {} lines is not a multiple of three", rows.size()));
        return false;
    }
    // Zero rows pass the multiple-of-three test above, so empty text needs its own check.
    if (rows.empty()) {
        engine::Log::Error("Bezier text holds no anchor");
        return false;
    }

    // Six rows make two anchors: rows 0 to 2 fill the first, rows 3 to 5 the second.
    std::vector<BezierPoint> anchors(rows.size() / 3);
    for (std::size_t i = 0; i < anchors.size(); ++i) {
        anchors[i].controlPoint = rows[3 * i];
        anchors[i].leftHandler = rows[3 * i + 1];
        anchors[i].rightHandler = rows[3 * i + 2];
    }
    // The curve's own anchors change here for the first time, after the last check that can refuse
    // the text.
    bezierPoints_ = std::move(anchors);
    return true;
}

void BezierCurve::RelayoutCurve(std::uint8_t smoothness) {
    const std::size_t n = bezierPoints_.size();
    // Without anchors there is nothing to sample from; a polyline loaded on its own is kept.
    if (n == 0) return;
    const int s = smoothness;
    std::vector<engine::Vector3> points;
    // One starting point plus s points per pair of anchors: 3 anchors at smoothness 10 give 1 + 2
    // * 10 = 21 points, hence 20 segments. A single anchor gives one point and no segments.
    points.reserve(1 + (n - 1) * static_cast<std::size_t>(s));
    points.push_back(bezierPoints_[0].controlPoint);
    for (std::size_t j = 1; j < n; ++j) {
        const BezierPoint& a = bezierPoints_[j - 1];
        const BezierPoint& b = bezierPoints_[j];
        // Starts at 1 because t = 0 is the end of the previous pair, already in the list; adding
        // it again would create a segment of length zero. At k = s, t is exactly 1 and the sample
        // lands on the next anchor.
        for (int k = 1; k <= s; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(s);
            // A pair is shaped by the outgoing handle of its first anchor and the incoming handle
            // of its second. The first anchor's leftHandler and the last one's rightHandler
            // therefore do not affect the polyline.
            points.push_back(GetCubicPoint(a.controlPoint, a.rightHandler, b.leftHandler, b.controlPoint, t));
        }
    }
    points_ = std::move(points);
    smoothness_ = smoothness;
}

engine::Vector3 BezierCurve::GetCubicPoint(const engine::Vector3& p0, const engine::Vector3& p1,
                                           const engine::Vector3& p2, const engine::Vector3& p3, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float u = 1.0f - t;
    // The four Bernstein weights add up to 1. At t = 0.5 they are 0.125, 0.375, 0.375 and 0.125;
    // at t = 0 the result is p0 and at t = 1 it is p3.
    return (u * u * u) * p0 + (3.0f * u * u * t) * p1 + (3.0f * u * t * t) * p2 + (t * t * t) * p3;
}

void BezierCurve::CacheSegments() {
    // The empty case is tested first because size() is unsigned and 0 - 1 would wrap to a huge
    // count.
    const std::size_t count = points_.empty() ? 0 : points_.size() - 1;
    segments_.assign(count, Segment{});
    for (std::size_t i = 0; i < count; ++i) {
        Segment& segment = segments_[i];
        const engine::Vector3 d = points_[i + 1] - points_[i];
        segment.startPointIndex = static_cast<int>(i);
        segment.endPointIndex = static_cast<int>(i + 1);
        // Stored unnormalised: it spans the whole step, so start point plus direction gives the
        // end point, and its magnitude equals length.
        segment.direction = d;
        segment.length = glm::length(d);
        segment.center = points_[i] + d * 0.5f;
        // For a level step of (0, 0, 2) the length is 2 and the normal (1, 0, 0). A degenerate
        // step keeps its place in the table with a zero normal, so segment i still starts at point
        // i.
        segment.normal = segment.length <= kDegenerateLength
                             ? engine::Vector3(0.0f)
                             : engine::Vector3(d.z, d.y, -d.x) / segment.length;
    }
    RecomputeTotals();
    AssignSegmentNumbers();
}

// Numbers start at 1 while indices start at 0, so segments_[0] has number 1. FromJson holds stored
// numbers to the same range, 1 to the segment count.
void BezierCurve::AssignSegmentNumbers() {
    for (std::size_t i = 0; i < segments_.size(); ++i) segments_[i].number = static_cast<int>(i + 1);
}

// Sums the stored segment lengths and does not measure the points, so it serves both freshly built
// and loaded tables. It must run after a change to segments_, because Count and Length return
// these cached values.
void BezierCurve::RecomputeTotals() {
    count_ = static_cast<int>(segments_.size());
    length_ = 0.0f;
    for (const Segment& segment : segments_) length_ += segment.length;
}

std::optional<std::string> BezierCurve::RoadProblem() const {
    if (segments_.empty()) return std::string("has no segments");
    for (std::size_t i = 0; i < segments_.size(); ++i) {
        // Written as a negated "at least" so that a NaN length also counts as a problem.
        if (!(segments_[i].length >= kMinRoadSegmentLength))
            return fmt::format("segments[{}].length {} is shorter than {} m", i, segments_[i].length,
                               kMinRoadSegmentLength);
    }
    // Two distinct points at least: a polyline that never leaves its first point is no road.
    const engine::Vector3& first = points_[static_cast<std::size_t>(segments_.front().startPointIndex)];
    // The length test does not cover this: a loaded segment's length is read from the file and is
    // not compared with its points, so plausible lengths can sit on points that all coincide.
    bool distinct = false;
    for (const Segment& s : segments_)
        distinct = distinct || points_[static_cast<std::size_t>(s.endPointIndex)] != first;
    if (!distinct) return std::string("needs at least two distinct points");
    return std::nullopt;
}

const Segment* BezierCurve::GetSegment(int i) const {
    // The sign is tested before the cast to an unsigned index, where -1 would become a huge value.
    if (i < 0 || i >= static_cast<int>(segments_.size())) return nullptr;
    return &segments_[static_cast<std::size_t>(i)];
}

engine::Vector3 BezierCurve::GetPoint(int i) const {
    if (i < 0 || i >= static_cast<int>(points_.size())) {
        return engine::Vector3(-std::numeric_limits<float>::infinity());
    }
    return points_[static_cast<std::size_t>(i)];
}

engine::Vector3 BezierCurve::GetSegmentPoint(int segment, bool start) const {
    const Segment* s = GetSegment(segment);
    // Returns the same marker as GetPoint, so a caller can test for one value whether the segment
    // or the point was out of range.
    if (s == nullptr) return engine::Vector3(-std::numeric_limits<float>::infinity());
    return GetPoint(start ? s->startPointIndex : s->endPointIndex);
}

// The segment count and total length are left out, since FromJson works them out again. Numbers
// pass through JsonNumber, so a finite float reads back as the same float.
nlohmann::json BezierCurve::ToJson() const {
    nlohmann::json json = nlohmann::json::object();
    json["smoothness"] = smoothness_;
    nlohmann::json anchors = nlohmann::json::array();
    for (const BezierPoint& p : bezierPoints_) {
        anchors.push_back({{"controlPoint", VectorJson(p.controlPoint)},
                           {"leftHandler", VectorJson(p.leftHandler)},
                           {"rightHandler", VectorJson(p.rightHandler)}});
    }
    json["bezierPoints"] = std::move(anchors);
    nlohmann::json points = nlohmann::json::array();
    for (const engine::Vector3& p : points_) points.push_back(VectorJson(p));
    json["points"] = std::move(points);
    nlohmann::json segments = nlohmann::json::array();
    for (const Segment& s : segments_) {
        // Insertion order is not kept by nlohmann::json; ToJsonText writes the fields in table order.
        segments.push_back({{"number", s.number},
                            {"startPointIndex", s.startPointIndex},
                            {"endPointIndex", s.endPointIndex},
                            {"center", VectorJson(s.center)},
                            {"direction", VectorJson(s.direction)},
                            {"normal", VectorJson(s.normal)},
                            {"length", JsonNumber(s.length)}});
    }
    json["segments"] = std::move(segments);
    return json;
}

std::optional<BezierCurve> BezierCurve::FromJson(const nlohmann::json& json, std::string_view source) {
    try {
        if (!json.is_object()) throw AssetError("not a JSON object");
        BezierCurve curve;
        // A missing "smoothness" leaves the default 0, which Smoothness reports as unknown. A
        // stored 0 is accepted here too, although the authoring calls refuse it.
        if (auto it = json.find("smoothness"); it != json.end()) {
            const int smoothness = ReadInt(*it, "\"smoothness\"");
            if (smoothness < 0 || smoothness > 255) throw AssetError("\"smoothness\" is out of range");
            curve.smoothness_ = static_cast<std::uint8_t>(smoothness);
        }
        if (const nlohmann::json* anchors = OptionalArray(json, "bezierPoints")) {
            CheckCount(anchors->size(), "bezierPoints");
            curve.bezierPoints_.reserve(anchors->size());
            for (std::size_t i = 0; i < anchors->size(); ++i) {
                const nlohmann::json& a = (*anchors)[i];
                const std::string what = fmt::format("bezierPoints[{}]", i);
                if (!a.is_object()) throw AssetError(fmt::format("{} is not an object", what));
                curve.bezierPoints_.push_back(
                    {ReadVector(Field(a, "controlPoint", what), what + ".controlPoint"),
                     ReadVector(Field(a, "leftHandler", what), what + ".leftHandler"),
                     ReadVector(Field(a, "rightHandler", what), what + ".rightHandler")});
            }
        }
        // Points are read before segments because the segment indices are checked against the
        // number of points. If "points" is absent that number is 0, and a segment entry is then
        // refused.
        if (const nlohmann::json* points = OptionalArray(json, "points")) {
            CheckCount(points->size(), "points");
            curve.points_.reserve(points->size());
            for (std::size_t i = 0; i < points->size(); ++i)
                curve.points_.push_back(ReadVector((*points)[i], fmt::format("points[{}]", i)));
        }
        if (const nlohmann::json* segments = OptionalArray(json, "segments")) {
            const int pointCount = static_cast<int>(curve.points_.size());
            CheckCount(segments->size(), "segments");
            curve.segments_.reserve(segments->size());
            for (std::size_t i = 0; i < segments->size(); ++i) {
                const nlohmann::json& s = (*segments)[i];
                const std::string what = fmt::format("segments[{}]", i);
                if (!s.is_object()) throw AssetError(fmt::format("{} is not an object", what));
                Segment segment;
                segment.number = ReadInt(Field(s, "number", what), what + ".number");
                segment.startPointIndex =
                    ReadInt(Field(s, "startPointIndex", what), what + ".startPointIndex");
                segment.endPointIndex = ReadInt(Field(s, "endPointIndex", what), what + ".endPointIndex");
                segment.center = ReadVector(Field(s, "center", what), what + ".center");
                segment.direction = ReadVector(Field(s, "direction", what), what + ".direction");
                segment.normal = ReadVector(Field(s, "normal", what), what + ".normal");
                segment.length = ReadFloat(Field(s, "length", what), what + ".length", kMaxSegmentLength);
                // Users fetch segment end points by these indices; a bad one would read past points.
                if (segment.startPointIndex < 0 || segment.startPointIndex >= pointCount ||
                    segment.endPointIndex < 0 || segment.endPointIndex >= pointCount) {
                    throw AssetError(fmt::format("{} refers to a point outside \"points\"", what));
                }
                // ReadFloat bounds the magnitude on both sides, so -5 would pass it; this test
                // narrows the range to 0 and up.
                if (segment.length < 0.0f) throw AssetError(fmt::format("{}.length is negative", what));
                if (segment.number < 1 || static_cast<std::size_t>(segment.number) > segments->size())
                    throw AssetError(
                        fmt::format("{}.number is out of range (1 to {})", what, segments->size()));
                curve.segments_.push_back(segment);
            }
        }
        // Totals come from the accepted segments, so they cannot disagree with the table whatever
        // else the file holds.
        curve.RecomputeTotals();
        return curve;
    } catch (const std::exception& e) {
        engine::Log::Error(fmt::format("Curve asset {}: {}", source, e.what()));
        return std::nullopt;
    }
}

std::string BezierCurve::ToJsonText() const {
    const nlohmann::json json = ToJson();
    std::string out = "{\n";
    out += fmt::format("  \"smoothness\": {},\n", static_cast<int>(smoothness_));
    // Puts the comma before an item, not after it, so the last item has none; an empty array
    // becomes "[]" on one line. The last flag does the same for the comma between arrays.
    auto writeArray = [&out](const char* key, const nlohmann::json& items, auto&& writeItem, bool last) {
        out += fmt::format("  \"{}\": [", key);
        for (std::size_t i = 0; i < items.size(); ++i) {
            out += i == 0 ? "\n    " : ",\n    ";
            writeItem(items[i]);
        }
        out += items.empty() ? "]" : "\n  ]";
        out += last ? "\n" : ",\n";
    };
    // Writes keys in the order given, since the JSON object would yield them sorted by name. The
    // names must match those ToJson writes: indexing a const object with a missing key is
    // undefined in nlohmann::json.
    auto writeKeys = [&out](const nlohmann::json& item, std::initializer_list<const char*> keys) {
        out += "{";
        bool first = true;
        for (const char* key : keys) {
            out += fmt::format("{}\"{}\": {}", first ? "" : ", ", key, item[key].dump());
            first = false;
        }
        out += "}";
    };
    writeArray(
        "bezierPoints", json["bezierPoints"],
        [&](const nlohmann::json& a) {
            writeKeys(a, {"controlPoint", "leftHandler", "rightHandler"});
        },
        false);
    writeArray(
        "points", json["points"], [&](const nlohmann::json& p) { out += p.dump(); }, false);
    writeArray(
        "segments", json["segments"],
        [&](const nlohmann::json& s) {
            writeKeys(
                s, {"number", "startPointIndex", "endPointIndex", "center", "direction", "normal", "length"});
        },
        true);
    out += "}\n";
    return out;
}

std::optional<BezierCurve> BezierCurve::Load(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::error_code ec;
    // On some platforms a directory can be opened as a stream, so a successful open alone does not
    // show that there is a file to read.
    if (!file || !std::filesystem::is_regular_file(path, ec)) {
        engine::Log::Error(fmt::format("Curve asset {}: cannot be read", path.string()));
        return std::nullopt;
    }
    // The size is checked before the content is read, so an oversized file is never pulled into
    // memory.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxFileBytes) {
        engine::Log::Error(
            fmt::format("Curve asset {}: larger than {} MiB", path.string(), kMaxFileBytes >> 20));
        return std::nullopt;
    }
    // The extra parentheses around the first argument keep C++ from reading this line as a
    // function declaration.
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The last argument turns parse exceptions off; malformed text gives a discarded value, tested
    // next.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        engine::Log::Error(fmt::format("Curve asset {}: not valid JSON", path.string()));
        return std::nullopt;
    }
    return FromJson(json, path.string());
}

bool BezierCurve::Save(const std::filesystem::path& path) const {
    const std::string text = ToJsonText();
    std::string error;
    // A view of the text's bytes, not a copy; text has to stay alive and unchanged until the write
    // returns.
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    if (!engine::AtomicFile::Write(path, bytes, error)) {
        engine::Log::Error(fmt::format("Curve asset {}: cannot be written ({})", path.string(), error));
        return false;
    }
    return true;
}

}  // namespace Orrindale::Kestova::Data
