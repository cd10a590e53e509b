/*
 * Fills a profile from a file body by walking the field description in ProfileBody, which calls
 * back into FieldReader for fields, counts and lists. Counts are queued as they are met and each
 * list later takes the next one, so both have to come in the same order. The daily goals and the
 * loot table are handed on during the walk, as soon as their block is complete. Upgrade durations
 * and goal targets are fixed up only after the whole body has been read.
 */
#include "saves/SaveFileReader.h"

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "saves/FieldSize.h"
#include "saves/ProfileFields.h"
#include "saves/SaveClock.h"
#include "saves/SaveFileV8.h"
#include "saves/SaveSeams.h"

namespace Orrindale::Kestova::Saves {

namespace {

// Reads a described body of any version into a profile. Counts are read where the file keeps
// them and used, in the same order, by the lists they count.
class FieldReader {
public:
    FieldReader(ByteReader& in, Profile& profile, int version, std::uint32_t length)
        : in_(in), profile_(profile), version_(version), length_(length) {}

    int Version() const { return version_; }
    const std::vector<SaveFileTarget>& Targets() const { return targets_; }

    template <class T>
    void Field(const char*, T& v) {
        if constexpr (std::is_same_v<T, float>)
            v = in_.F32();
        else
            v = in_.Int<T>();
    }
    template <class FileT, class T>
    void As(const char*, T& v) {
        v = static_cast<T>(in_.Int<FileT>());
    }
    // Only the byte 1 means true; 0 and 2 to 255 read as false.
    void Flag(const char*, bool& b) { b = in_.U8() == 1; }
    // An unknown stored value drops the record (its bytes are consumed).
    template <class FileT, class E, std::size_t N>
    void Enum(const char*, E& e, const char* const (&)[N]) {
        const FileT raw = in_.Int<FileT>();
        // With three names, 2 is stored and 3 marks the record invalid. Reading goes on either
        // way, so the next record starts at the right byte.
        if (raw >= N)
            valid_ = false;
        else
            e = static_cast<E>(raw);
    }
    template <class Code, class... B>
    void Packed(const char*, B&... flags) {
        // The fold runs left to right: the first flag gets decoded[0], the second decoded[1].
        // FieldWriter::Packed passes its flags to Encode in the same order.
        const auto decoded = Code::Decode(in_.U8());
        std::size_t i = 0;
        ((flags = decoded[i++]), ...);
    }
    void Id(const char*, Guid& id) { in_.Read(id.Bytes.data(), id.Bytes.size()); }
    void Reserved(std::size_t n) { in_.Skip(n); }
    template <class R>
    void Object(const char*, R& r) {
        // Finished has overloads for the daily goals and the loot table; for other types it does
        // nothing.
        Fields(*this, r);
        Finished(r);
    }

    template <class CountT, class L>
    void Count(L&) {
        const CountT count = in_.Int<CountT>();
        // Checked before the cast to unsigned, which would turn -1 into 18446744073709551615.
        if constexpr (std::is_signed_v<CountT>)
            if (count < 0) throw SaveFileException("Negative count (" + std::to_string(count) + ").");
        counts_.push_back(static_cast<std::uint64_t>(count));
    }
    // Statistics entries have no bytes, so only the header length bounds their count; and a
    // profile must stay writable: its version 8 size has to fit the i32 that reports it.
    template <class CountT>
    void Count(ProfileStatisticsList&) {
        const std::uint64_t count = in_.Int<CountT>();
        // For version 8, with 207 fixed bytes, a Length of 287 admits 2 entries (207 + 80) and
        // rejects 3 (327). Other versions take the fixed part as 0, so there only the 40 bytes per
        // entry are compared.
        const std::uint64_t fixed = version_ == 8 ? V8::FixedLength() : 0;
        const std::uint64_t statistics = std::uint64_t{V8::kStatisticsRecordSize} * count;
        if (fixed + statistics > length_ ||
            V8::kHeaderSize + V8::FixedLength() + statistics > std::numeric_limits<std::int32_t>::max())
            throw SaveFileException("Statistics count (" + std::to_string(count) +
                                    ") exceeds the savefile length (" + std::to_string(length_) + ").");
        counts_.push_back(count);
    }
    template <class CountT>
    void DroppedCount() {
        counts_.push_back(in_.Int<CountT>());
    }

    template <class T>
    void Items(const char* name, std::vector<T>& list) {
        // Next checks the count before reserve uses it, so a damaged count cannot ask for a huge
        // block. Records are added behind whatever the list already holds.
        const std::uint64_t count = Next(RecordSize<T>(version_), name);
        list.reserve(list.size() + count);
        for (std::uint64_t k = 0; k < count; ++k) {
            T r{};
            if (Read(r) && Accept(list, r)) list.push_back(std::move(r));
        }
    }
    template <class T>
    void Items(const char* name, RecordList<T>& list) {
        const std::uint64_t count = Next(RecordSize<T>(version_), name);
        for (std::uint64_t k = 0; k < count; ++k) {
            auto r = std::make_unique<T>();
            if (Read(*r) && Accept(list, *r)) list.push_back(std::move(r));
        }
    }
    template <class FileT, class T>
    void Values(const char* name, std::vector<T>& list) {
        const std::uint64_t count = Next(sizeof(FileT), name);
        list.reserve(list.size() + count);
        for (std::uint64_t k = 0; k < count; ++k) list.push_back(static_cast<T>(in_.Int<FileT>()));
    }
    template <class T>
    void Map(const char* name, std::map<std::uint16_t, T>& map) {
        const std::uint64_t count = Next(MapEntrySize<T>(version_), name);
        for (std::uint64_t k = 0; k < count; ++k) {
            const std::uint16_t key = in_.U16();
            T r{};
            Fields(*this, r);
            // emplace refuses a key that is already there, so a repeated id ends the read instead
            // of being dropped unnoticed.
            if (!map.emplace(key, r).second)
                throw SaveFileException("Duplicated track id " + std::to_string(key) + " in " + name + ".");
        }
    }
    // Adds default entries only; the record size of 0 tells Next that they take no bytes.
    void Tally(const char*, ProfileStatisticsList& list) { list.resize(list.size() + Next(0, "statistics")); }
    void Dropped(std::size_t recordBytes) {
        const std::uint64_t count = Next(recordBytes, "dropped records");
        // Next has compared this count and size with the bytes left, so the product stays within
        // them.
        in_.Skip(static_cast<std::size_t>(count * recordBytes));
    }

private:
    // The next list's count, checked against the bytes left before anything is allocated.
    std::uint64_t Next(std::size_t recordSize, const char* what) {
        // Lists and counts are paired by position alone: after counts 3, 0 and 5 the first list
        // takes 3, the second 0, the third 5. An empty or dropped list must still take its count,
        // or the lists behind it get the wrong ones.
        if (next_ >= counts_.size()) throw SaveFileException(std::string("No count for ") + what + ".");
        const std::uint64_t count = counts_[next_++];
        in_.NeedRecords(count, recordSize, what);
        return count;
    }
    template <class R>
    bool Read(R& r) {
        // Reset for each record, so a bad enum byte drops only its own record.
        valid_ = true;
        Fields(*this, r);
        return valid_;
    }

    template <class L, class R>
    static bool Accept(const L&, const R&) {
        return true;
    }
    // A second pending upgrade for the same car and kind would install that stage twice.
    static bool Accept(const RecordList<ProfileCarUpgrade>& list, const ProfileCarUpgrade& u) {
        // The earlier entry stays and the later one is dropped. Being no template, this overload
        // wins over the general Accept for upgrades.
        return std::none_of(list.begin(), list.end(),
                            [&](const auto& x) { return x->CarId == u.CarId && x->Type == u.Type; });
    }

    template <class R>
    void Finished(R&) {}
    // The goals replace the profile's; their stored targets go to the daily-goal feature at the end.
    void Finished(DailyGoalsBlock& block) {
        ProfileDailyTasks dailies;
        dailies.Timestamp = block.Timestamp;
        dailies.Rerolls = block.Rerolls;
        for (DailyGoalRecord& g : block.Goals) {
            dailies.Tasks.push_back(std::make_unique<ProfileDailyTask>(g.Task));
            // Targets are collected from version 2 on; for version 1 the list stays empty.
            if (version_ >= 2) targets_.push_back({g.Task.Id, g.Target});
        }
        // Kept with the goals so that Snapshot::Create can write a target back when the library
        // does not know the goal.
        dailies.FileTargets = targets_;
        profile_.DailyTasks = std::move(dailies);
    }
    // Stored ids out of range leave the deal unloaded (package) or drop the symbol.
    void Finished(LootTableState& state) {
        ILootTable* table = SaveSeams::Active().LootTable;
        if (table == nullptr || state.PackageId == 0) return;
        if (state.PackageId > table->PackageCount()) {
            engine::Log::Warning("Savefile names loot package " + std::to_string(state.PackageId) + " of " +
                                 std::to_string(table->PackageCount()) + "; the loot table stays unloaded.");
            return;
        }
        const std::uint32_t symbolCount = table->SymbolCount();
        // With 10 symbols, 1 to 10 stay while 0 and 11 go. A drop that loses all its symbols still
        // keeps its place and weight.
        for (LootDropState& d : state.Drops)
            std::erase_if(d.Symbols, [symbolCount](std::uint32_t s) { return s == 0 || s > symbolCount; });
        table->Restore(state);
    }

    ByteReader& in_;
    Profile& profile_;
    int version_;
    std::uint32_t length_;
    std::vector<std::uint64_t> counts_;
    std::size_t next_ = 0;
    bool valid_ = true;
    std::vector<SaveFileTarget> targets_;
};

}  // namespace

void SaveFileReader::ParseBody(ByteReader& in, Profile& p, int v, std::uint32_t length) {
    DailyGoalsBlock goals;
    LootTableState loot;
    FileBody<Profile> body{p,
                           goals,
                           loot,
                           {&p.PreviousEvent, &p.CurrentEvent, &p.NextEvent},
                           p.CarCustomizationsIds,
                           p.CarCustomizationsIdsOnWay};
    FieldReader fields(in, p, v, length);
    ProfileBody(fields, body);

    // Fix-ups by the features that own the numbers.
    if (IUpgradeDurations* upgrades = SaveSeams::Active().Upgrades) {
        // One clock reading serves all upgrades, so they are measured against the same moment.
        const std::int64_t now = SaveClock::Now();
        for (auto& u : p.PendingCarUpgrades) upgrades->InitDuration(*u, now);
    }
    if (IDailyGoalTargets* dailyGoals = SaveSeams::Active().DailyGoals)
        dailyGoals->FixupTargets(p.DailyTasks, fields.Targets());
}

}  // namespace Orrindale::Kestova::Saves
