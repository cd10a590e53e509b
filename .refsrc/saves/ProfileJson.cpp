/*
 * Converts a profile to JSON and back by handing one description, ProfileBody and the Fields
 * functions for records, to one of two visitors: JsonOut writes what it is shown, JsonIn fills it.
 * Both answer the same field calls, so a new kind of field needs a method in each. ToJson and Dump
 * meet in Write, which puts the header values ahead of the body; FromJson drives JsonIn and then
 * moves the daily goals from their file layout into the profile. Problems inside Dump and FromJson
 * travel as exceptions and end there as false and a message.
 */
#include "saves/ProfileJson.h"

#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

#include "saves/ProfileFields.h"
#include "saves/SaveClock.h"
#include "saves/SaveFileV8.h"

namespace Orrindale::Kestova::Saves {

using ojson = nlohmann::ordered_json;
using json = nlohmann::json;

namespace {

// JSON has no NaN or infinities: they are written as names.
ojson FloatJson(float f) {
    if (std::isnan(f)) return "NaN";
    // JsonIn::Float accepts these same three names, so such values survive a round trip.
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    return f;
}

// Writes a described body as JSON: every record an object keyed by field name, lists as arrays,
// the trophy map as an object keyed by track id. Counts and reserved bytes have no keys.
class JsonOut {
public:
    explicit JsonOut(ojson& root) : current_(&root) {}

    // Fixed at 8 whatever version the contents were read from; that number goes out separately, as
    // the "Version" key in Write.
    int Version() const { return 8; }

    template <class T>
    void Field(const char* name, const T& v) {
        // Floats take the detour through FloatJson because the JSON library would print a NaN or
        // an infinity as null.
        if constexpr (std::is_same_v<T, float>)
            (*current_)[name] = FloatJson(v);
        else
            (*current_)[name] = v;
    }
    // FileT matters to the reader, which checks ranges against it; here the member's value is
    // written as it is.
    template <class FileT, class T>
    void As(const char* name, const T& v) {
        (*current_)[name] = v;
    }
    void Flag(const char* name, bool b) { (*current_)[name] = b; }
    template <class FileT, class E, std::size_t N>
    void Enum(const char* name, const E& e, const char* const (&names)[N]) {
        // A value beyond the table goes out as its number, so names is never indexed out of
        // bounds. With three names, 1 gives names[1] and 7 gives 7.
        const auto raw = static_cast<std::size_t>(e);
        if (raw < N)
            (*current_)[name] = names[raw];
        else
            (*current_)[name] = raw;
    }
    template <class Code, class... B>
    void Packed(const char*, const B&... flags) {
        // The comma fold runs left to right, so the first flag gets kNames[0], the second
        // kNames[1]. The flags must be passed in the order of Code::kNames.
        std::size_t i = 0;
        (((*current_)[Code::kNames[i++]] = static_cast<bool>(flags)), ...);
    }
    void Id(const char* name, const Guid& id) { (*current_)[name] = id.ToString(); }
    void Reserved(std::size_t) {}
    template <class R>
    void Object(const char* name, const R& r) {
        (*current_)[name] = Record(r);
    }
    template <class CountT, class L>
    void Count(const L&) {}
    template <class CountT>
    void DroppedCount() {}
    template <class T>
    void Items(const char* name, const std::vector<T>& list) {
        ojson a = ojson::array();
        for (const T& r : list) a.push_back(Record(r));
        (*current_)[name] = std::move(a);
    }
    // For lists that own their records through pointers. Entries are dereferenced unchecked, so
    // none may be null.
    template <class T>
    void Items(const char* name, const std::vector<std::unique_ptr<T>>& list) {
        ojson a = ojson::array();
        for (const auto& r : list) a.push_back(Record(*r));
        (*current_)[name] = std::move(a);
    }
    template <class FileT, class T>
    void Values(const char* name, const std::vector<T>& list) {
        (*current_)[name] = list;
    }
    template <class T>
    void Map(const char* name, const std::map<std::uint16_t, T>& map) {
        ojson o = ojson::object();
        // The map iterates in numeric order and ordered_json keeps insertion order, so track 9
        // comes before track 10, which sorting the keys as text would reverse.
        for (const auto& [key, r] : map) o[std::to_string(key)] = Record(r);
        (*current_)[name] = std::move(o);
    }
    // Just the length of the list is kept; JsonIn::Tally resizes the list to that number.
    template <class L>
    void Tally(const char* name, const L& list) {
        (*current_)[name] = list.size();
    }
    void Dropped(std::size_t) {}

private:
    // Points current_ at a fresh object while Fields runs, so the record's fields land there, then
    // restores the enclosing object. Nested records repeat this, each call remembering its own
    // outer object.
    template <class R>
    ojson Record(const R& r) {
        ojson o = ojson::object();
        ojson* outer = current_;
        current_ = &o;
        Fields(*this, r);
        current_ = outer;
        return o;
    }

    // The object now being filled: the root or the local of a running Record. Not owned.
    ojson* current_;
};

// Reads a described body from JSON. Every object's keys are checked, so a misspelt key is an
// error, not a silent default; a missing key keeps the fresh profile's value. Numbers must fit
// the cell the file keeps them in.
class JsonIn {
public:
    // The root has an empty path, so that its keys are reported as "SavedAt" and not ".SavedAt".
    // The frames point into the document, which must outlive the reader.
    explicit JsonIn(const json& root) { Enter(root, ""); }

    int Version() const { return 8; }

    // Ends the whole read: FromJson catches the exception and hands its text to the caller as the
    // reason.
    [[noreturn]] static void Fail(const std::string& where, const std::string& what) {
        throw std::runtime_error(where + ": " + what);
    }

    template <class T>
    void Field(const char* name, T& v) {
        if (const json* j = Find(name)) {
            if constexpr (std::is_same_v<T, float>)
                v = Float(*j, At(name));
            else
                v = Int<T>(*j, At(name));
        }
    }
    // The range check uses FileT, the type in the file, before the cast to the member's type. With
    // a one-byte unsigned FileT, 300 is refused even if the member is an int.
    template <class FileT, class T>
    void As(const char* name, T& v) {
        if (const json* j = Find(name)) v = static_cast<T>(Int<FileT>(*j, At(name)));
    }
    void Flag(const char* name, bool& b) {
        if (const json* j = Find(name)) b = Bool(*j, At(name));
    }
    template <class FileT, class E, std::size_t N>
    void Enum(const char* name, E& e, const char* const (&names)[N]) {
        const json* j = Find(name);
        if (j == nullptr) return;
        if (!j->is_string()) Fail(At(name), "must be a name");
        // The position in names is the enum's value, so the third name yields 2. The order of the
        // table must therefore follow the enum.
        for (std::size_t i = 0; i < N; ++i)
            if (j->get<std::string>() == names[i]) {
                e = static_cast<E>(i);
                return;
            }
        Fail(At(name), "unknown value \"" + j->get<std::string>() + "\"");
    }
    template <class Code, class... B>
    void Packed(const char*, B&... flags) {
        std::size_t i = 0;
        ((Flag(Code::kNames[i++], flags)), ...);
        // The flags share one stored code, which may not be able to express every combination.
        // Encoding and decoding them must give the same flags back, otherwise the save would
        // silently change them. Flags without a key take part with the value they already had.
        const std::array<bool, sizeof...(B)> given{flags...};
        if (Code::Decode(Code::Encode(given)) != given) {
            std::string names;
            for (const char* n : Code::kNames) names += std::string(names.empty() ? "" : ", ") + n;
            Fail(Where(), names + " cannot be stored together as given");
        }
    }
    void Id(const char* name, Guid& id) {
        const json* j = Find(name);
        if (j != nullptr && (!j->is_string() || !Guid::Parse(j->get<std::string>(), id)))
            Fail(At(name), "must be a GUID like 00000000-0000-0000-0000-000000000000");
    }
    void Reserved(std::size_t) {}
    template <class R>
    void Object(const char* name, R& r) {
        if (const json* j = Find(name)) Record(*j, At(name), r);
    }
    template <class CountT, class L>
    void Count(L&) {}
    template <class CountT>
    void DroppedCount() {}
    template <class T>
    void Items(const char* name, std::vector<T>& list) {
        const json* a = Array(name);
        if (a == nullptr) return;
        // Records are appended, so entries the list already held stay in front. The reference from
        // emplace_back stays valid because the list does not grow again until Record returns.
        for (std::size_t i = 0; i < a->size(); ++i) Record((*a)[i], Element(name, i), list.emplace_back());
    }
    template <class T>
    void Items(const char* name, std::vector<std::unique_ptr<T>>& list) {
        const json* a = Array(name);
        if (a == nullptr) return;
        for (std::size_t i = 0; i < a->size(); ++i) {
            // The record joins the list once it is completely read; a failure inside it leaves no
            // half-filled entry behind.
            auto r = std::make_unique<T>();
            Record((*a)[i], Element(name, i), *r);
            list.push_back(std::move(r));
        }
    }
    template <class FileT, class T>
    void Values(const char* name, std::vector<T>& list) {
        const json* a = Array(name);
        if (a == nullptr) return;
        for (std::size_t i = 0; i < a->size(); ++i)
            list.push_back(static_cast<T>(Int<FileT>((*a)[i], Element(name, i))));
    }
    template <class T>
    void Map(const char* name, std::map<std::uint16_t, T>& map) {
        const json* o = Find(name);
        if (o == nullptr) return;
        if (!o->is_object()) Fail(At(name), "must be an object keyed by track id");
        for (auto& [key, value] : o->items()) {
            const std::string where = At(name) + "." + key;
            // At most five digits keeps stoull far from overflow and still admits 65535. "70000"
            // passes this test but fails the range check below; an empty key or "-1" fails here.
            bool digits = !key.empty() && key.size() <= 5;
            for (char c : key) digits = digits && c >= '0' && c <= '9';
            const std::uint64_t id = digits ? std::stoull(key) : 0;
            if (!digits || id > 65535) Fail(where, "key must be a track id from 0 to 65535");
            // Starts from T's defaults, so a key missing in the record takes its default from T.
            T r{};
            Record(value, where, r);
            // Different texts can name one track: "7" and "007" both give 7, and the second
            // emplace is refused. An id the map held before the read is refused likewise.
            if (!map.emplace(static_cast<std::uint16_t>(id), r).second) Fail(where, "track listed twice");
        }
    }
    void Tally(const char* name, ProfileStatisticsList& list) {
        if (const json* j = Find(name)) list.resize(Int<std::uint32_t>(*j, At(name)));
    }
    void Dropped(std::size_t) {}
    // A key that may stand in the object but is not read.
    void Skip(const char* name) { Find(name); }

    // Checks the keys of the outermost object; call once everything was read.
    void Finish() { Leave(); }

private:
    // One JSON object being read: its path for messages and the keys asked for so far, against
    // which Leave compares the keys really present.
    struct Frame {
        const json* object;
        std::string where;
        std::set<std::string> known;
    };

    void Enter(const json& o, const std::string& where) {
        if (!o.is_object()) Fail(where.empty() ? "profile" : where, "must be an object");
        frames_.push_back({&o, where, {}});
    }
    // Must come after the description has asked for its keys, since a key counts as known through
    // Find alone. The reference f dies with pop_back, so the pop comes last.
    void Leave() {
        const Frame& f = frames_.back();
        for (auto& [k, v] : f.object->items())
            if (!f.known.count(k)) Fail(f.where.empty() ? "profile" : f.where, "unknown key \"" + k + "\"");
        frames_.pop_back();
    }
    // Enter and Leave bracket the fields, so nested objects stack up in frames_. A Fail in between
    // leaves its frame open; a reader is not used again after an exception.
    template <class R>
    void Record(const json& o, const std::string& where, R& r) {
        Enter(o, where);
        Fields(*this, r);
        Leave();
    }

    const std::string& Where() const { return frames_.back().where; }
    // Builds dotted paths: key "C" inside "A.B" gives "A.B.C", and Element makes "A.B.C[2]" of its
    // third entry.
    std::string At(const char* key) const { return Where().empty() ? key : Where() + "." + key; }
    std::string Element(const char* key, std::size_t i) const {
        return At(key) + "[" + std::to_string(i) + "]";
    }

    // Notes the key as known even when it is absent, which is what lets Leave spot the unknown
    // ones. Null means the key is missing; a JSON null is found like any value and then fails the
    // type check of its reader.
    const json* Find(const char* key) {
        Frame& f = frames_.back();
        f.known.insert(key);
        auto it = f.object->find(key);
        return it == f.object->end() ? nullptr : &*it;
    }
    const json* Array(const char* key) {
        const json* a = Find(key);
        if (a != nullptr && !a->is_array()) Fail(At(key), "must be an array");
        return a;
    }

    template <class T>
    static T Int(const json& j, const std::string& at) {
        // A number with a fraction part, even 2.0, is a float to the library and is refused.
        if (!j.is_number_integer()) Fail(at, "must be an integer");
        // The library parses non-negative integers as unsigned, so values above the signed 64-bit
        // maximum are handled here and negative ones below. std::in_range compares without sign
        // conversion: for a one-byte unsigned T, 255 passes while 256 and -1 fail.
        if (j.is_number_unsigned()) {
            const std::uint64_t v = j.get<std::uint64_t>();
            if (!std::in_range<T>(v)) Fail(at, "out of range");
            return static_cast<T>(v);
        }
        const std::int64_t v = j.get<std::int64_t>();
        if (!std::in_range<T>(v)) Fail(at, "out of range");
        return static_cast<T>(v);
    }
    static bool Bool(const json& j, const std::string& at) {
        if (!j.is_boolean()) Fail(at, "must be true or false");
        return j.get<bool>();
    }
    static float Float(const json& j, const std::string& at) {
        if (j.is_string()) {
            const std::string s = j.get<std::string>();
            if (s == "NaN") return std::numeric_limits<float>::quiet_NaN();
            if (s == "Infinity") return std::numeric_limits<float>::infinity();
            // Any other string falls through to the number check and is refused there.
            if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
        }
        if (!j.is_number()) Fail(at, "must be a number");
        // Narrowing a double beyond the float range is undefined, not infinity.
        const double d = j.get<double>();
        if (std::fabs(d) > std::numeric_limits<float>::max()) Fail(at, "out of range");
        return static_cast<float>(d);
    }

    std::vector<Frame> frames_;
};

// The daily goals as the file holds them: each with the target it was read with.
DailyGoalsBlock GoalsOf(const Profile& p) {
    DailyGoalsBlock block{p.DailyTasks.Timestamp, p.DailyTasks.Rerolls, {}};
    for (const auto& t : p.DailyTasks.Tasks) {
        // Stays 0 for a goal without a stored target. The search does not stop at a hit, so with a
        // repeated Id the last entry counts.
        std::uint32_t target = 0;
        for (const SaveFileTarget& f : p.DailyTasks.FileTargets)
            if (f.Id == t->Id) target = f.Target;
        block.Goals.push_back({*t, target});
    }
    return block;
}

// The header values are set first and ordered_json keeps that order, so they lead the output.
ojson Write(int version, std::int64_t savedAt, const FileBody<const Profile>& body) {
    ojson j = ojson::object();
    JsonOut out(j);
    out.Field("Version", version);
    out.Field("SavedAt", savedAt);
    ProfileBody(out, body);
    return j;
}

}  // namespace

// The version shown is the one the contents carry, while the body uses the same description for
// any version. The braces fill FileBody by position, in the order FromJson uses too.
ojson ProfileJson::ToJson(const FileContents& file) {
    const Profile& p = file.Profile;
    const DailyGoalsBlock goals = GoalsOf(p);
    return Write(file.Version, p.SavedAt,
                 {p,
                  goals,
                  file.Loot,
                  {&p.PreviousEvent, &p.CurrentEvent, &p.NextEvent},
                  p.CarCustomizationsIds,
                  p.CarCustomizationsIdsOnWay});
}

bool ProfileJson::Dump(const Profile& profile, ojson& out, std::string& error) {
    try {
        // What the writer would take from the features now, so that the dump is the next save.
        const V8::Snapshot snapshot = V8::Snapshot::Create(profile);
        // If the snapshot or the writing throws, this assignment does not happen and out keeps
        // what it held.
        out = Write(V8::kVersion, profile.SavedAt, snapshot.Body(profile));
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    // Added after the stored keys, so it stands last. FromJson passes over this key without
    // looking at its contents.
    out["RunTime"] = {{"InitialMainMenuScreen", profile.InitialMainMenuScreen},
                      {"LastCategoryId", profile.LastCategoryId},
                      {"FocusTrack", profile.FocusTrack},
                      {"FocusCategory", profile.FocusCategory}};
    return true;
}

// Values go straight into file as they are read, so after false it may be partly filled and should
// be discarded.
bool ProfileJson::FromJson(const json& root, FileContents& file, std::string& error) {
    try {
        Profile& p = file.Profile;
        JsonIn in(root);
        in.Field("Version", file.Version);
        in.Field("SavedAt", p.SavedAt);
        in.Skip("RunTime");
        // Starts with the profile's own timestamp and rerolls, so that leaving out their keys
        // keeps them when they are copied back below.
        DailyGoalsBlock goals{p.DailyTasks.Timestamp, p.DailyTasks.Rerolls, {}};
        FileBody<Profile> body{p,
                               goals,
                               file.Loot,
                               {&p.PreviousEvent, &p.CurrentEvent, &p.NextEvent},
                               p.CarCustomizationsIds,
                               p.CarCustomizationsIdsOnWay};
        ProfileBody(in, body);
        // Checks the outermost keys before the goals are copied, so an unknown key there stops the
        // read first.
        in.Finish();
        p.DailyTasks.Timestamp = goals.Timestamp;
        p.DailyTasks.Rerolls = goals.Rerolls;
        // The reverse of GoalsOf: each goal is split into the task and its target, tied together
        // by Id. Both lists are appended to, so tasks already in the profile stay.
        for (const DailyGoalRecord& g : goals.Goals) {
            p.DailyTasks.Tasks.push_back(std::make_unique<ProfileDailyTask>(g.Task));
            p.DailyTasks.FileTargets.push_back({g.Task.Id, g.Target});
        }
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

// Sets these four fields and leaves the others as the caller's profile has them. Created follows a
// pinned SaveClock; the player id is generated anew on each call.
void ProfileJson::StartNew(Profile& profile, std::uint8_t tires) {
    profile.Tires = tires;
    profile.LastCarId = 65535;
    profile.Created = SaveClock::Now();
    profile.PlayerId = Guid::NewGuid();
}

}  // namespace Orrindale::Kestova::Saves
