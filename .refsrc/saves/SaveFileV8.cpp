/*
 * Measures and writes the version 8 file, and passes reading on to SaveFileReader. Write gathers a
 * Snapshot, then walks ProfileBody twice over the same data: with FieldSize for the header's
 * length, then with FieldWriter for the bytes. A final comparison fails the write when the two
 * walks disagree. Statistics entries count in the length without having bytes, so they are
 * subtracted where real bytes are meant.
 */
#include "saves/SaveFileV8.h"

#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "saves/FieldSize.h"
#include "saves/SaveFileReader.h"

namespace Orrindale::Kestova::Saves::V8 {

namespace {

template <class FileT, class T>
FileT Narrow(T value, const char* what) {
    // in_range compares by value whatever the signs: for a u8 field 255 passes, while 256 and -1
    // throw instead of wrapping to 0 and 255.
    if (!std::in_range<FileT>(value))
        throw SaveFileException(std::string("Cannot write savefile: ") + what + " (" + std::to_string(value) +
                                ") does not fit its field.");
    return static_cast<FileT>(value);
}

// Writes a described body as version 8. Values that do not fit their cells fail the write.
class FieldWriter {
public:
    explicit FieldWriter(ByteWriter& out) : out_(out) {}

    int Version() const { return kVersion; }

    template <class T>
    void Field(const char*, const T& v) {
        if constexpr (std::is_same_v<T, float>)
            out_.F32(v);
        else
            out_.Int<T>(v);
    }
    template <class FileT, class T>
    void As(const char* name, const T& v) {
        out_.Int<FileT>(Narrow<FileT>(v, name));
    }
    void Flag(const char*, bool b) { out_.U8(b ? 1 : 0); }
    template <class FileT, class E, std::size_t N>
    void Enum(const char*, const E& e, const char* const (&)[N]) {
        out_.Int<FileT>(static_cast<FileT>(e));
    }
    template <class Code, class... B>
    void Packed(const char*, const B&... flags) {
        out_.U8(Code::Encode({flags...}));
    }
    void Id(const char*, const Guid& id) { out_.Bytes(id.Bytes.data(), id.Bytes.size()); }
    void Reserved(std::size_t n) { out_.Zeros(n); }
    template <class R>
    void Object(const char*, const R& r) {
        Fields(*this, r);
    }
    template <class CountT, class L>
    void Count(const L& list) {
        // With a 16-bit CountT, 65535 entries pass and 65536 fail the write.
        out_.Int<CountT>(Narrow<CountT>(list.size(), "count"));
    }
    template <class CountT>
    void DroppedCount() {
        throw SaveFileException("Version 8 has no dropped records.");
    }
    template <class T>
    void Items(const char*, const std::vector<T>& list) {
        for (const T& r : list) Fields(*this, r);
    }
    template <class T>
    void Items(const char*, const std::vector<std::unique_ptr<T>>& list) {
        for (const auto& r : list) Fields(*this, *r);
    }
    template <class FileT, class T>
    void Values(const char* name, const std::vector<T>& list) {
        for (const T& v : list) As<FileT>(name, v);
    }
    template <class T>
    void Map(const char*, const std::map<std::uint16_t, T>& map) {
        // std::map yields its keys in ascending order and without repeats, so the reader's check
        // for duplicate ids holds for what is written here.
        for (const auto& [key, r] : map) {
            out_.U16(key);
            Fields(*this, r);
        }
    }
    template <class L>
    void Tally(const char*, const L&) {}  // only the count is stored
    void Dropped(std::size_t) { throw SaveFileException("Version 8 has no dropped records."); }

private:
    ByteWriter& out_;
};

std::uint8_t PartByte(const BasePart* part) {
    // A missing part is stored as 0; the id of any other has to fit one byte.
    return part == nullptr ? 0 : Narrow<std::uint8_t>(part->Id, "visual part id");
}

ProfileCarCustomizationIds IdsOf(const ProfileCarCustomization& c, const IVisualParts& parts) {
    ProfileCarCustomizationIds ids;
    // Needs a car: both loops in Snapshot::Create skip entries whose Car is null.
    ids.CarId = parts.CarId(*c.Car);
    ids.BodyColorId = PartByte(c.BodyColor);
    ids.DetailsColorId = PartByte(c.DetailsColor);
    ids.WindowsColorId = PartByte(c.WindowsColor);
    ids.DecalsColorId = PartByte(c.DecalsColor);
    ids.WheelsTypeId = PartByte(c.WheelsType);
    ids.WingTypeId = PartByte(c.WingType);
    return ids;
}

std::uint32_t LengthOf(const FileBody<const Profile>& body) {
    return Narrow<std::uint32_t>(CalculateLength(body), "savefile length");
}

}  // namespace

Snapshot Snapshot::Create(const Profile& p) {
    Snapshot s;
    // Daily goals: the library's target; for a goal the library does not know (any more), the
    // target the file was read with, or 0, so that one stale goal never blocks saving.
    const ProfileDailyTasks& dailies = p.DailyTasks;
    s.DailyGoals.Timestamp = dailies.Timestamp;
    s.DailyGoals.Rerolls = dailies.Rerolls;
    // Called only for its check: 256 goals throw here, before Write has put out a byte.
    Narrow<std::uint8_t>(dailies.Tasks.size(), "daily goal count");
    for (const auto& task : dailies.Tasks) {
        std::uint32_t target = 0;
        if (SaveSeams::Active().DailyGoals == nullptr ||
            !SaveSeams::Active().DailyGoals->TryGetTarget(task->Id, target)) {
            // Set again because the failed lookup had access to target. The loop has no break, so
            // among stored targets with the same id the last one counts.
            target = 0;
            for (const SaveFileTarget& t : dailies.FileTargets)
                if (t.Id == task->Id) target = t.Target;
        }
        s.DailyGoals.Goals.push_back({*task, target});
    }

    if (SaveSeams::Active().LootTable != nullptr) s.Loot = SaveSeams::Active().LootTable->Capture();
    if (SaveSeams::Active().RaceEvents != nullptr) s.Events = SaveSeams::Active().RaceEvents->Capture();

    // Installed looks are written from the part references when cars and parts are known;
    // without them the ids as read are written back unchanged.
    if (const IVisualParts* parts = SaveSeams::Active().VisualParts) {
        for (const auto& c : p.CarCustomizations)
            if (c->Car != nullptr) s.Customizations.push_back(IdsOf(*c, *parts));
        for (const auto& c : p.CarCustomizationsOnWay) {
            if (c->Car == nullptr) continue;
            ProfileCarCustomizationIdsOnWay ids;
            // The cast assigns just the id fields shared with installed looks; StartedAt and
            // Duration follow separately.
            static_cast<ProfileCarCustomizationIds&>(ids) = IdsOf(*c, *parts);
            ids.StartedAt = c->StartedAt;
            ids.Duration = c->Duration;
            s.CustomizationsOnWay.push_back(ids);
        }
    } else {
        s.Customizations = p.CarCustomizationsIds;
        s.CustomizationsOnWay = p.CarCustomizationsIdsOnWay;
    }
    return s;
}

FileBody<const Profile> Snapshot::Body(const Profile& p) const {
    // The result points into Events, so this snapshot has to outlive it.
    return {p, DailyGoals, Loot, {&Events[0], &Events[1], &Events[2]}, Customizations, CustomizationsOnWay};
}

std::uint32_t FixedLength() {
    // Computed once, on the first call, from an empty profile and snapshot. The loot block is
    // taken off because its size varies; empty it has 8 bytes, so 215 measured bytes give 207.
    static const std::uint32_t length = [] {
        const Profile empty;
        const Snapshot none;
        FieldSize size(kVersion);
        ProfileBody(size, none.Body(empty));
        return static_cast<std::uint32_t>(size.Bytes() - LootBlockSize(none.Loot));
    }();
    return length;
}

std::uint64_t LootBlockSize(const LootTableState& loot) {
    FieldSize size(kVersion);
    Fields(size, loot);
    return size.Bytes();
}

std::uint64_t CalculateLength(const FileBody<const Profile>& body) {
    FieldSize size(kVersion);
    ProfileBody(size, body);
    // FieldSize leaves the statistics entries out, so they are added here: 500 body bytes and 3
    // entries give 500 + 120 = 620.
    return size.Bytes() + std::uint64_t{kStatisticsRecordSize} * body.Profile.Statistics.size();
}

std::int32_t Size(const Profile& profile) {
    const Snapshot s = Snapshot::Create(profile);
    // Starts from Length, so statistics entries count 40 bytes each here too. The sum is made in
    // 64 bits, so a length near the u32 limit cannot wrap before the i32 check.
    return Narrow<std::int32_t>(std::uint64_t{LengthOf(s.Body(profile))} + kHeaderSize, "savefile size");
}

void Write(ByteWriter& w, const Profile& p, std::int64_t now) {
    // Length and bytes both come from this one snapshot; with two captures they could describe
    // different feature data.
    const Snapshot s = Snapshot::Create(p);
    const FileBody<const Profile> body = s.Body(p);
    const std::uint32_t length = LengthOf(body);
    const std::uint64_t statistics = std::uint64_t{kStatisticsRecordSize} * p.Statistics.size();
    w.Reserve(kHeaderSize + length - statistics);

    // The header adds up to kHeaderSize: 4 + 2 + 2 + 8 + 4 + 12 = 32 bytes. Length is already
    // known, so nothing is patched in afterwards.
    w.Bytes(reinterpret_cast<const std::uint8_t*>("KTVR"), 4);
    w.U16(kEndianess);
    w.U16(kVersion);
    w.I64(now);
    w.U32(length);
    w.Zeros(12);

    FieldWriter fields(w);
    ProfileBody(fields, body);

    // Statistics entries are counted in Length but have no bytes.
    const std::uint64_t expected = std::uint64_t{kHeaderSize} + length - statistics;
    if (w.Size() != expected)
        throw SaveFileException("Savefile length mismatch: wrote " + std::to_string(w.Size()) +
                                " bytes, expected " + std::to_string(expected) + ".");
}

void Parse(ByteReader& in, Profile& profile, const Header& header) {
    // The length goes along because the reader checks the statistics count against it.
    SaveFileReader::ParseBody(in, profile, header.Version, header.Length);
}

}  // namespace Orrindale::Kestova::Saves::V8
