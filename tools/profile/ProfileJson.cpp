/*
 * Turns a loaded save file into JSON text structure and back, so that a profile can be edited by
 * hand and rebuilt. ToJson walks the profile in a fixed order and writes its fields, while
 * FromJson reads the same keys through a Reader that checks names, types and ranges. The two
 * directions share the name tables for enums and must agree on key spellings. A Reader check that
 * fails throws with the place of the mistake, and FromJson turns that into a false result and a
 * message. Values go straight into the caller's FileContents as they are read, so there is no
 * separate validation pass.
 */
#include "tools/profile/ProfileJson.h"

#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>

namespace kestova_profile {

using namespace Orrindale::Kestova::Saves;
using ojson = nlohmann::ordered_json;
using json = nlohmann::json;

namespace {

// The position of a name is the numeric value of the enum: ToJson indexes the table with the cast
// Type and Reader::Enum returns the index to be cast back. Reordering the names changes what
// existing JSON means, and a new enum value needs its name at the matching place.
const char* kUnlockTypes[] = {"None", "Track", "TrackCategory"};
const char* kTuningTypes[] = {"Power", "TopSpeed", "Control", "Braking", "Durability"};

// JSON has no number for NaN or the infinities, so they are written as strings that Reader::Float
// recognises. Finite values widen to double exactly and therefore narrow back to the same float.
ojson FloatJson(float f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    return f;
}

// Starting from array() matters for an empty list: it comes out as [] and not null, which
// Reader::Array would reject.
ojson Purchases(const std::vector<ProfilePurchase>& list) {
    ojson a = ojson::array();
    for (const ProfilePurchase& p : list) a.push_back({{"Id", p.Id}, {"Timestamp", p.Timestamp}});
    return a;
}

ojson Event(const ProfileTrackEvent& e) {
    return {{"EventId", e.EventId},
            {"TrackId", e.TrackId},
            {"CategoryId", e.CategoryId},
            {"StartAt", e.StartAt},
            {"Rewards", e.Rewards}};
}

// Fills an object the caller owns instead of returning one, so the parts on their way can add
// StartedAt and Duration to the same object after the shared ids.
void Parts(ojson& o, const ProfileCarCustomizationIds& c) {
    o["CarId"] = c.CarId;
    o["BodyColorId"] = c.BodyColorId;
    o["DetailsColorId"] = c.DetailsColorId;
    o["WindowsColorId"] = c.WindowsColorId;
    o["DecalsColorId"] = c.DecalsColorId;
    o["WheelsTypeId"] = c.WheelsTypeId;
    o["WingTypeId"] = c.WingTypeId;
}

// Reading: every object's keys are checked, so a misspelt key is an error, not a silent default.
struct Reader {
    std::string path;

    // Being noreturn, it lets a function such as Enum end in a failure without a return value. The
    // message reads like "Records[2].CarId: out of range".
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
        throw std::runtime_error(where + ": " + what);
    }

    // The full name of `key` inside the object at `where` ("" at the top).
    static std::string At(const std::string& where, const char* key) {
        // Coins at the top stays "Coins", while Rerolls inside DailyTasks becomes
        // "DailyTasks.Rerolls".
        return where.empty() ? key : where + "." + key;
    }

    // The key must be present, since at() throws the library's own error for a missing one;
    // callers test contains first. The result refers into the parent and lives only as long as it
    // does.
    const json& Object(const json& parent, const std::string& key, const std::string& where,
                       std::initializer_list<const char*> allowed) const {
        const json& o = parent.at(key);
        CheckObject(o, where, allowed);
        return o;
    }

    // Only surplus keys are errors. A missing key passes here and gets its default when the field
    // is read.
    void CheckObject(const json& o, const std::string& where,
                     std::initializer_list<const char*> allowed) const {
        // This has to come before the key loop: null or an empty array has no keys to reject and
        // would pass as an object with all its fields missing.
        if (!o.is_object()) Fail(where, "must be an object");
        std::set<std::string> ok(allowed.begin(), allowed.end());
        for (auto& [k, v] : o.items())
            if (!ok.count(k)) Fail(where, "unknown key \"" + k + "\"");
    }

    // Reads a whole number and makes sure it fits T before the cast, which would otherwise wrap
    // silently: 300 for an 8-bit field fails instead of becoming 44. A missing key gives the
    // fallback, zero unless the caller names another.
    template <class T>
    T Int(const json& o, const char* key, const std::string& where, T fallback = T{}) const {
        auto it = o.find(key);
        if (it == o.end()) return fallback;
        const std::string at = At(where, key);
        // A number written with a fraction or exponent is stored as floating point, so even 3.0 is
        // refused.
        if (!it->is_number_integer()) Fail(at, "must be an integer");
        // The parser stores non-negative integers as unsigned. Comparing them as 64-bit unsigned
        // keeps large values intact: 18446744073709551615 is accepted for a uint64 field and is
        // out of range for an int64 one, where reading it as signed would have made it -1.
        if (it->is_number_unsigned()) {
            std::uint64_t v = it->get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) Fail(at, "out of range");
            return static_cast<T>(v);
        }
        std::int64_t v = it->get<std::int64_t>();
        // Negative numbers arrive here. The sign is tested before the cast to unsigned, because -1
        // converted first would look like a huge positive value. Signed types are compared with
        // both ends of their range instead.
        if constexpr (std::is_unsigned_v<T>) {
            if (v < 0) Fail(at, "out of range");
            if (static_cast<std::uint64_t>(v) > std::numeric_limits<T>::max()) Fail(at, "out of range");
        } else {
            if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max())
                Fail(at, "out of range");
        }
        return static_cast<T>(v);
    }

    // Only the JSON literals count, so 0 and 1 are errors. A missing key means false.
    bool Bool(const json& o, const char* key, const std::string& where) const {
        auto it = o.find(key);
        if (it == o.end()) return false;
        if (!it->is_boolean()) Fail(At(where, key), "must be true or false");
        return it->get<bool>();
    }

    // Accepts the three strings FloatJson writes as well as ordinary numbers, and gives 0 for a
    // missing key.
    float Float(const json& o, const char* key, const std::string& where) const {
        auto it = o.find(key);
        if (it == o.end()) return 0.0f;
        const std::string at = At(where, key);
        if (it->is_string()) {
            std::string s = it->get<std::string>();
            if (s == "NaN") return std::numeric_limits<float>::quiet_NaN();
            if (s == "Infinity") return std::numeric_limits<float>::infinity();
            if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
        }
        // Strings other than those three fall through to this check and fail. Integers pass, so
        // 100 is as good as 100.0.
        if (!it->is_number()) Fail(at, "must be a number");
        // Narrowing a double beyond the float range is undefined, not infinity.
        const double d = it->get<double>();
        if (std::fabs(d) > std::numeric_limits<float>::max()) Fail(at, "out of range");
        return static_cast<float>(d);
    }

    const json& Array(const json& o, const char* key, const std::string& where) const {
        static const json empty = json::array();
        auto it = o.find(key);
        if (it == o.end()) return empty;
        if (!it->is_array()) Fail(At(where, key), "must be an array");
        return *it;
    }

    // N is deduced from the table, so the search covers exactly its entries. Matching is exact,
    // including case, and a missing key gives index 0: "None" for an unlock and "Power" for an
    // upgrade.
    template <std::size_t N>
    int Enum(const json& o, const char* key, const std::string& where, const char* (&names)[N]) const {
        auto it = o.find(key);
        if (it == o.end()) return 0;
        const std::string at = At(where, key);
        if (!it->is_string()) Fail(at, "must be a name");
        for (std::size_t i = 0; i < N; ++i)
            if (it->get<std::string>() == names[i]) return static_cast<int>(i);
        Fail(at, "unknown value \"" + it->get<std::string>() + "\"");
    }

    // Expects the list at the top level of the profile, which is why the key alone starts the
    // path, as in "UnlockedCars[0].Id". An absent list gives an empty vector.
    std::vector<ProfilePurchase> Purchases(const json& root, const char* key) const {
        std::vector<ProfilePurchase> out;
        const json& a = Array(root, key, "");
        for (std::size_t i = 0; i < a.size(); ++i) {
            std::string where = std::string(key) + "[" + std::to_string(i) + "]";
            CheckObject(a[i], where, {"Id", "Timestamp"});
            out.push_back(
                {Int<std::uint16_t>(a[i], "Id", where), Int<std::int64_t>(a[i], "Timestamp", where)});
        }
        return out;
    }

    ProfileTrackEvent Event(const json& root, const char* key) const {
        ProfileTrackEvent e;
        // An absent event keeps whatever defaults ProfileTrackEvent has, whereas a field missing
        // from an event that is present reads as zero.
        if (!root.contains(key)) return e;
        const json& o = Object(root, key, key, {"EventId", "TrackId", "CategoryId", "StartAt", "Rewards"});
        e.EventId = Int<std::uint16_t>(o, "EventId", key);
        // Signed here, so a negative track id is accepted in an event, while the same key in
        // Records is unsigned 16-bit and refuses it.
        e.TrackId = Int<std::int32_t>(o, "TrackId", key);
        e.CategoryId = Int<std::int32_t>(o, "CategoryId", key);
        e.StartAt = Int<std::int64_t>(o, "StartAt", key);
        e.Rewards = Int<std::uint8_t>(o, "Rewards", key);
        return e;
    }

    // Does not check the keys, because its two callers allow different sets; each must run
    // CheckObject on the object first.
    void PartIds(const json& o, const std::string& where, ProfileCarCustomizationIds& c) const {
        c.CarId = Int<std::uint16_t>(o, "CarId", where);
        c.BodyColorId = Int<std::uint8_t>(o, "BodyColorId", where);
        c.DetailsColorId = Int<std::uint8_t>(o, "DetailsColorId", where);
        c.WindowsColorId = Int<std::uint8_t>(o, "WindowsColorId", where);
        c.DecalsColorId = Int<std::uint8_t>(o, "DecalsColorId", where);
        c.WheelsTypeId = Int<std::uint8_t>(o, "WheelsTypeId", where);
        c.WingTypeId = Int<std::uint8_t>(o, "WingTypeId", where);
    }
};

}  // namespace

// The order of the assignments is the order of keys in the output, since ordered_json keeps
// insertion order. Fields are written even when they hold zero or an empty list. A new field also
// needs its key in FromJson's allowed list, or the result cannot be read back.
ojson ToJson(const FileContents& file) {
    const Profile& p = file.Profile;
    ojson j;
    j["Version"] = file.Version;
    j["SavedAt"] = p.SavedAt;
    j["PlayerId"] = p.PlayerId.ToString();
    j["Created"] = p.Created;
    j["TimePlayed"] = p.TimePlayed;
    j["Coins"] = p.Coins;
    j["GoldBars"] = p.GoldBars;
    j["LastCarId"] = p.LastCarId;
    j["Tires"] = p.Tires;
    j["TireHealth"] = FloatJson(p.TireHealth);
    j["FreeTireCountdown"] = FloatJson(p.FreeTireCountdown);
    j["FreeCoinsClaimed"] = p.FreeCoinsClaimed;
    j["FreeCoinsLastClaimAt"] = p.FreeCoinsLastClaimAt;
    j["DailyBonusDays"] = p.DailyBonusDays;
    j["DailyBonusLastAt"] = p.DailyBonusLastAt;
    j["DailyBonusRewardsClaimed"] = p.DailyBonusRewardsClaimed;
    j["DailyBonusDoublesClaimed"] = p.DailyBonusDoublesClaimed;
    j["DailyBonusTotalRewardsClaimed"] = p.DailyBonusTotalRewardsClaimed;
    j["DailyBonusTotalDoublesClaimed"] = p.DailyBonusTotalDoublesClaimed;
    ojson tasks = ojson::array();
    for (const auto& t : p.DailyTasks.Tasks) {
        // The target is kept in a separate list and matched by task id. Without a match it is
        // written as 0. The loop does not stop at the first hit, so with targets 10 and 20 both
        // listed for id 7, each task with id 7 gets 20.
        std::uint32_t target = 0;
        for (const SaveFileTarget& f : p.DailyTasks.FileTargets)
            if (f.Id == t->Id) target = f.Target;
        tasks.push_back({{"Id", t->Id},
                         {"Progress", t->Progress},
                         {"Target", target},
                         {"Completed", t->Completed},
                         {"Rewarded", t->Rewarded},
                         {"Doubled", t->Doubled}});
    }
    j["DailyTasks"] = {
        {"Timestamp", p.DailyTasks.Timestamp}, {"Rerolls", p.DailyTasks.Rerolls}, {"Tasks", tasks}};
    j["Wheelspins"] = {{"Spins", p.Wheelspins.Spins},
                       {"TotalUsed", p.Wheelspins.TotalUsed},
                       {"FreeSpinsClaimed", p.Wheelspins.FreeSpinsClaimed},
                       {"FreeSpinsLastClaimAt", p.Wheelspins.FreeSpinsLastClaimAt}};
    ojson drops = ojson::array();
    for (const LootDropState& d : file.Loot.Drops)
        drops.push_back({{"Weight", d.Weight}, {"Symbols", d.Symbols}});
    // The loot table, like Version, belongs to FileContents and not to the Profile inside it.
    j["LootTable"] = {{"PackageId", file.Loot.PackageId}, {"Drops", drops}};
    j["TrackEventTicket"] = p.TrackEventTicket;
    j["FirstEventAt"] = p.FirstEventAt;
    j["PreviousEvent"] = Event(p.PreviousEvent);
    j["CurrentEvent"] = Event(p.CurrentEvent);
    j["NextEvent"] = Event(p.NextEvent);
    j["UnlockedCars"] = Purchases(p.UnlockedCars);
    j["UnlockedTrackCategories"] = Purchases(p.UnlockedTrackCategories);
    j["UnlockedTracks"] = Purchases(p.UnlockedTracks);
    // The entries are held by pointer and read without a test, so the list must contain no null.
    // The same goes for the tasks, unlocks and upgrades.
    ojson records = ojson::array();
    for (const auto& r : p.Records)
        records.push_back({{"CarId", r->CarId},
                           {"TrackId", r->TrackId},
                           {"SingleDrift", r->SingleDrift},
                           {"AllDrifts", r->AllDrifts},
                           {"Time", r->Time},
                           {"Overtakes", r->Overtakes},
                           {"Distance", r->Distance},
                           {"Coins", r->Coins}});
    j["Records"] = records;
    // Only the number of entries is written, not what they hold, so a round trip through JSON
    // keeps the count alone.
    j["Statistics"] = p.Statistics.size();
    j["Purchases"] = Purchases(p.Purchases);
    ojson custom = ojson::array();
    for (const ProfileCarCustomizationIds& c : p.CarCustomizationsIds) {
        ojson o;
        Parts(o, c);
        custom.push_back(o);
    }
    j["CarCustomizationsIds"] = custom;
    // JSON keys must be strings, so track 12 is stored under "12". Starting from object() makes an
    // empty map come out as {} and not null.
    ojson trophies = ojson::object();
    for (const auto& [track, t] : p.Trophies)
        trophies[std::to_string(track)] = {{"Bronze", t.Bronze}, {"Silver", t.Silver}, {"Gold", t.Gold}};
    j["Trophies"] = trophies;
    // Type indexes the name table directly, so it must lie from 0 to 2 here, and from 0 to 4 for
    // the pending upgrades below.
    ojson unlocks = ojson::array();
    for (const auto& u : p.PendingUnlocks)
        unlocks.push_back({{"Id", u->Id}, {"Type", kUnlockTypes[static_cast<int>(u->Type)]}});
    j["PendingUnlocks"] = unlocks;
    j["CustomRaceTickets"] = p.CustomRaceTickets;
    ojson upgrades = ojson::array();
    for (const auto& u : p.CarUpgrades)
        upgrades.push_back({{"CarId", u->CarId},
                            {"Power", u->Power},
                            {"TopSpeed", u->TopSpeed},
                            {"Control", u->Control},
                            {"Braking", u->Braking},
                            {"Durability", u->Durability}});
    j["CarUpgrades"] = upgrades;
    ojson pending = ojson::array();
    for (const auto& u : p.PendingCarUpgrades)
        pending.push_back({{"CarId", u->CarId},
                           {"Type", kTuningTypes[static_cast<int>(u->Type)]},
                           {"Stage", u->Stage},
                           {"StartedAt", u->StartedAt}});
    j["PendingCarUpgrades"] = pending;
    ojson onWay = ojson::array();
    for (const ProfileCarCustomizationIdsOnWay& c : p.CarCustomizationsIdsOnWay) {
        ojson o;
        Parts(o, c);
        o["StartedAt"] = c.StartedAt;
        o["Duration"] = c.Duration;
        onWay.push_back(o);
    }
    j["CarCustomizationsIdsOnWay"] = onWay;
    return j;
}

// Some lists are appended to, such as Records, and others replaced, such as UnlockedCars, so pass
// a FileContents whose lists are empty. After a failure it holds whatever was read before the
// error and should not be used as a profile.
bool FromJson(const json& root, FileContents& file, std::string& error) {
    Reader r;
    try {
        // The name "profile" only labels errors about the top object itself; fields below it are
        // reported without that prefix.
        r.CheckObject(root, "profile",
                      {"Version",
                       "SavedAt",
                       "PlayerId",
                       "Created",
                       "TimePlayed",
                       "Coins",
                       "GoldBars",
                       "LastCarId",
                       "Tires",
                       "TireHealth",
                       "FreeTireCountdown",
                       "FreeCoinsClaimed",
                       "FreeCoinsLastClaimAt",
                       "DailyBonusDays",
                       "DailyBonusLastAt",
                       "DailyBonusRewardsClaimed",
                       "DailyBonusDoublesClaimed",
                       "DailyBonusTotalRewardsClaimed",
                       "DailyBonusTotalDoublesClaimed",
                       "DailyTasks",
                       "Wheelspins",
                       "LootTable",
                       "TrackEventTicket",
                       "FirstEventAt",
                       "PreviousEvent",
                       "CurrentEvent",
                       "NextEvent",
                       "UnlockedCars",
                       "UnlockedTrackCategories",
                       "UnlockedTracks",
                       "Records",
                       "Statistics",
                       "Purchases",
                       "CarCustomizationsIds",
                       "Trophies",
                       "PendingUnlocks",
                       "CustomRaceTickets",
                       "CarUpgrades",
                       "PendingCarUpgrades",
                       "CarCustomizationsIdsOnWay"});
        Profile& p = file.Profile;
        // A profile that leaves out Version gets 8 and not zero.
        file.Version = r.Int<int>(root, "Version", "", 8);
        p.SavedAt = r.Int<std::int64_t>(root, "SavedAt", "");
        // The test is needed because indexing a const json with a missing key is undefined.
        // Without the key, the id already in the file object stays.
        if (root.contains("PlayerId")) {
            const json& id = root["PlayerId"];
            // Checking for a string first keeps the error ours, with the field name; get on
            // another type would throw the library's message instead.
            if (!id.is_string() || !Guid::Parse(id.get<std::string>(), p.PlayerId))
                r.Fail("PlayerId", "must be a GUID like 00000000-0000-0000-0000-000000000000");
        }
        p.Created = r.Int<std::int64_t>(root, "Created", "");
        p.TimePlayed = r.Int<std::uint64_t>(root, "TimePlayed", "");
        p.Coins = r.Int<std::uint64_t>(root, "Coins", "");
        p.GoldBars = r.Int<std::uint64_t>(root, "GoldBars", "");
        p.LastCarId = r.Int<std::uint16_t>(root, "LastCarId", "");
        p.Tires = r.Int<std::uint8_t>(root, "Tires", "");
        p.TireHealth = r.Float(root, "TireHealth", "");
        p.FreeTireCountdown = r.Float(root, "FreeTireCountdown", "");
        p.FreeCoinsClaimed = r.Int<std::uint8_t>(root, "FreeCoinsClaimed", "");
        p.FreeCoinsLastClaimAt = r.Int<std::int64_t>(root, "FreeCoinsLastClaimAt", "");
        p.DailyBonusDays = r.Int<std::uint16_t>(root, "DailyBonusDays", "");
        p.DailyBonusLastAt = r.Int<std::int64_t>(root, "DailyBonusLastAt", "");
        p.DailyBonusRewardsClaimed = r.Int<std::uint8_t>(root, "DailyBonusRewardsClaimed", "");
        p.DailyBonusDoublesClaimed = r.Int<std::uint8_t>(root, "DailyBonusDoublesClaimed", "");
        p.DailyBonusTotalRewardsClaimed = r.Int<std::uint16_t>(root, "DailyBonusTotalRewardsClaimed", "");
        p.DailyBonusTotalDoublesClaimed = r.Int<std::uint16_t>(root, "DailyBonusTotalDoublesClaimed", "");

        if (root.contains("DailyTasks")) {
            const json& d = r.Object(root, "DailyTasks", "DailyTasks", {"Timestamp", "Rerolls", "Tasks"});
            p.DailyTasks.Timestamp = r.Int<std::int64_t>(d, "Timestamp", "DailyTasks");
            p.DailyTasks.Rerolls = r.Int<std::uint8_t>(d, "Rerolls", "DailyTasks");
            const json& tasks = r.Array(d, "Tasks", "DailyTasks");
            for (std::size_t i = 0; i < tasks.size(); ++i) {
                std::string where = "DailyTasks.Tasks[" + std::to_string(i) + "]";
                r.CheckObject(tasks[i], where,
                              {"Id", "Progress", "Target", "Completed", "Rewarded", "Doubled"});
                auto t = ProfileDailyTask::Create(r.Int<std::uint32_t>(tasks[i], "Id", where));
                t->Progress = r.Int<std::uint32_t>(tasks[i], "Progress", where);
                t->Completed = r.Bool(tasks[i], "Completed", where);
                t->Rewarded = r.Bool(tasks[i], "Rewarded", where);
                t->Doubled = r.Bool(tasks[i], "Doubled", where);
                // The other way round is fine: a task may be rewarded without being doubled.
                if (t->Doubled && !t->Rewarded) r.Fail(where, "Doubled needs Rewarded");
                // The target goes into the separate list that ToJson searches. This must precede
                // the next line, whose move leaves t empty and its Id out of reach.
                p.DailyTasks.FileTargets.push_back({t->Id, r.Int<std::uint32_t>(tasks[i], "Target", where)});
                p.DailyTasks.Tasks.push_back(std::move(t));
            }
        }
        if (root.contains("Wheelspins")) {
            const json& w = r.Object(root, "Wheelspins", "Wheelspins",
                                     {"Spins", "TotalUsed", "FreeSpinsClaimed", "FreeSpinsLastClaimAt"});
            p.Wheelspins.Spins = r.Int<std::uint32_t>(w, "Spins", "Wheelspins");
            p.Wheelspins.TotalUsed = r.Int<std::uint32_t>(w, "TotalUsed", "Wheelspins");
            p.Wheelspins.FreeSpinsClaimed = r.Int<std::uint8_t>(w, "FreeSpinsClaimed", "Wheelspins");
            p.Wheelspins.FreeSpinsLastClaimAt = r.Int<std::int64_t>(w, "FreeSpinsLastClaimAt", "Wheelspins");
        }
        if (root.contains("LootTable")) {
            const json& l = r.Object(root, "LootTable", "LootTable", {"PackageId", "Drops"});
            file.Loot.PackageId = r.Int<std::uint32_t>(l, "PackageId", "LootTable");
            const json& drops = r.Array(l, "Drops", "LootTable");
            for (std::size_t i = 0; i < drops.size(); ++i) {
                std::string where = "LootTable.Drops[" + std::to_string(i) + "]";
                r.CheckObject(drops[i], where, {"Weight", "Symbols"});
                LootDropState d;
                d.Weight = r.Int<std::int32_t>(drops[i], "Weight", where);
                const json& symbols = r.Array(drops[i], "Symbols", where);
                for (std::size_t k = 0; k < symbols.size(); ++k) {
                    // Int looks values up by key, so the bare array element is wrapped in a small
                    // object to reuse its checks. The wrapper's key shows in errors, as in
                    // "LootTable.Drops[0].Symbols[2].Symbol".
                    json holder = {{"Symbol", symbols[k]}};
                    d.Symbols.push_back(r.Int<std::uint32_t>(holder, "Symbol",
                                                             where + ".Symbols[" + std::to_string(k) + "]"));
                }
                file.Loot.Drops.push_back(std::move(d));
            }
        }
        p.TrackEventTicket = r.Bool(root, "TrackEventTicket", "");
        // An absent key gives the smallest 64-bit value, which keeps it distinct from a written 0.
        p.FirstEventAt =
            r.Int<std::int64_t>(root, "FirstEventAt", "", std::numeric_limits<std::int64_t>::min());
        // Unlike DailyTasks or Wheelspins, which are left untouched when absent, a missing event
        // overwrites the old one with a default.
        p.PreviousEvent = r.Event(root, "PreviousEvent");
        p.CurrentEvent = r.Event(root, "CurrentEvent");
        p.NextEvent = r.Event(root, "NextEvent");
        p.UnlockedCars = r.Purchases(root, "UnlockedCars");
        p.UnlockedTrackCategories = r.Purchases(root, "UnlockedTrackCategories");
        p.UnlockedTracks = r.Purchases(root, "UnlockedTracks");
        const json& records = r.Array(root, "Records", "");
        for (std::size_t i = 0; i < records.size(); ++i) {
            std::string where = "Records[" + std::to_string(i) + "]";
            r.CheckObject(
                records[i], where,
                {"CarId", "TrackId", "SingleDrift", "AllDrifts", "Time", "Overtakes", "Distance", "Coins"});
            auto rec = std::make_unique<ProfileRecords>();
            rec->CarId = r.Int<std::uint16_t>(records[i], "CarId", where);
            rec->TrackId = r.Int<std::uint16_t>(records[i], "TrackId", where);
            rec->SingleDrift = r.Int<std::uint32_t>(records[i], "SingleDrift", where);
            rec->AllDrifts = r.Int<std::uint32_t>(records[i], "AllDrifts", where);
            rec->Time = r.Int<std::uint32_t>(records[i], "Time", where);
            rec->Overtakes = r.Int<std::uint32_t>(records[i], "Overtakes", where);
            rec->Distance = r.Int<std::uint8_t>(records[i], "Distance", where);
            rec->Coins = r.Int<std::uint32_t>(records[i], "Coins", where);
            p.Records.push_back(std::move(rec));
        }
        // Rebuilds the list at the stored length; a missing count empties it.
        p.Statistics.resize(r.Int<std::uint32_t>(root, "Statistics", ""));
        p.Purchases = r.Purchases(root, "Purchases");
        const json& custom = r.Array(root, "CarCustomizationsIds", "");
        for (std::size_t i = 0; i < custom.size(); ++i) {
            std::string where = "CarCustomizationsIds[" + std::to_string(i) + "]";
            r.CheckObject(custom[i], where,
                          {"CarId", "BodyColorId", "DetailsColorId", "WindowsColorId", "DecalsColorId",
                           "WheelsTypeId", "WingTypeId"});
            ProfileCarCustomizationIds c;
            r.PartIds(custom[i], where, c);
            p.CarCustomizationsIds.push_back(c);
        }
        if (root.contains("Trophies")) {
            const json& t = root["Trophies"];
            if (!t.is_object()) r.Fail("Trophies", "must be an object keyed by track id");
            for (auto& [key, value] : t.items()) {
                std::string where = "Trophies." + key;
                std::uint64_t track = 0;
                // At most five digits means stoull below can neither overflow nor throw. Five
                // digits can still exceed 16 bits, so "70000" is caught by the range test after
                // it.
                bool digits = !key.empty() && key.size() <= 5;
                for (char c : key) digits = digits && c >= '0' && c <= '9';
                if (digits) track = std::stoull(key);
                if (!digits || track > 65535) r.Fail(where, "key must be a track id from 0 to 65535");
                r.CheckObject(value, where, {"Bronze", "Silver", "Gold"});
                ProfileTrophies trophies{r.Bool(value, "Bronze", where), r.Bool(value, "Silver", where),
                                         r.Bool(value, "Gold", where)};
                // "7" and "07" are different JSON keys but the same track. emplace does not
                // overwrite, so the second one reports false and the profile is refused.
                if (!p.Trophies.emplace(static_cast<std::uint16_t>(track), trophies).second)
                    r.Fail(where, "track listed twice");
            }
        }
        const json& unlocks = r.Array(root, "PendingUnlocks", "");
        for (std::size_t i = 0; i < unlocks.size(); ++i) {
            std::string where = "PendingUnlocks[" + std::to_string(i) + "]";
            r.CheckObject(unlocks[i], where, {"Id", "Type"});
            auto u = ProfilePendingUnlock::Create();
            u->Id = r.Int<std::uint16_t>(unlocks[i], "Id", where);
            u->Type = static_cast<ProfileUnlockType>(r.Enum(unlocks[i], "Type", where, kUnlockTypes));
            p.PendingUnlocks.push_back(std::move(u));
        }
        const json& tickets = r.Array(root, "CustomRaceTickets", "");
        for (std::size_t i = 0; i < tickets.size(); ++i) {
            // Wrapped for Int in the same way as the loot symbols, so a bad ticket is reported as
            // "CustomRaceTickets[3].Id".
            json holder = {{"Id", tickets[i]}};
            p.CustomRaceTickets.push_back(
                r.Int<std::uint16_t>(holder, "Id", "CustomRaceTickets[" + std::to_string(i) + "]"));
        }
        const json& upgrades = r.Array(root, "CarUpgrades", "");
        for (std::size_t i = 0; i < upgrades.size(); ++i) {
            std::string where = "CarUpgrades[" + std::to_string(i) + "]";
            r.CheckObject(upgrades[i], where,
                          {"CarId", "Power", "TopSpeed", "Control", "Braking", "Durability"});
            auto u = ProfileCarUpgrades::Create(r.Int<std::uint16_t>(upgrades[i], "CarId", where));
            u->Power = r.Int<std::uint8_t>(upgrades[i], "Power", where);
            u->TopSpeed = r.Int<std::uint8_t>(upgrades[i], "TopSpeed", where);
            u->Control = r.Int<std::uint8_t>(upgrades[i], "Control", where);
            u->Braking = r.Int<std::uint8_t>(upgrades[i], "Braking", where);
            u->Durability = r.Int<std::uint8_t>(upgrades[i], "Durability", where);
            p.CarUpgrades.push_back(std::move(u));
        }
        const json& pending = r.Array(root, "PendingCarUpgrades", "");
        for (std::size_t i = 0; i < pending.size(); ++i) {
            std::string where = "PendingCarUpgrades[" + std::to_string(i) + "]";
            r.CheckObject(pending[i], where, {"CarId", "Type", "Stage", "StartedAt"});
            auto u = std::make_unique<ProfileCarUpgrade>();
            u->CarId = r.Int<std::uint16_t>(pending[i], "CarId", where);
            u->Type = static_cast<CarTuningType>(r.Enum(pending[i], "Type", where, kTuningTypes));
            u->Stage = r.Int<std::uint8_t>(pending[i], "Stage", where);
            u->StartedAt = r.Int<std::int64_t>(pending[i], "StartedAt", where);
            p.PendingCarUpgrades.push_back(std::move(u));
        }
        const json& onWay = r.Array(root, "CarCustomizationsIdsOnWay", "");
        for (std::size_t i = 0; i < onWay.size(); ++i) {
            std::string where = "CarCustomizationsIdsOnWay[" + std::to_string(i) + "]";
            r.CheckObject(onWay[i], where,
                          {"CarId", "BodyColorId", "DetailsColorId", "WindowsColorId", "DecalsColorId",
                           "WheelsTypeId", "WingTypeId", "StartedAt", "Duration"});
            // PartIds fills the ids this type shares with the plain customization; the two timing
            // fields are read separately afterwards.
            ProfileCarCustomizationIdsOnWay c;
            r.PartIds(onWay[i], where, c);
            c.StartedAt = r.Int<std::int64_t>(onWay[i], "StartedAt", where);
            c.Duration = r.Int<std::int32_t>(onWay[i], "Duration", where);
            p.CarCustomizationsIdsOnWay.push_back(c);
        }
    } catch (const std::exception& e) {
        // Catches the JSON library's exceptions as well as those from Fail, so neither escapes to
        // the caller. On success error is not cleared, which makes the return value the thing to
        // test.
        error = e.what();
        return false;
    }
    return true;
}

}  // namespace kestova_profile
