/*
 * Reads the camera positions, hashes what a thumbnail depends on, and loads and saves the recorded
 * hashes. A caller takes a track's view from LoadViews, passes it to Digest and compares the
 * result with the entry from LoadManifest; after rendering it puts the new digest into that map
 * and hands the whole map to SaveManifest. No state is kept between calls.
 */
#include "tools/thumbnails/ThumbnailSources.h"

#include <fmt/format.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace Orrindale::Kestova::Authoring {

namespace {

// Binary mode keeps line endings untouched, so the digest covers the exact bytes on disk. An empty
// file gives an empty string, while nullopt means it could not be opened.
std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// FNV-1a, 64 bits: enough to notice an edit; nobody forges track files.
void Mix(std::uint64_t& hash, std::string_view bytes) {
    for (const char c : bytes) {
        // Without the cast, a byte of 0x80 or more would be sign-extended where char is signed,
        // and the digest would depend on the platform.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    hash ^= 0xff;  // a separator, so that "ab" + "c" differs from "a" + "bc"
    hash *= 1099511628211ull;
}

}  // namespace

std::optional<std::map<std::string, ThumbnailSources::View>> ThumbnailSources::LoadViews(
    const std::filesystem::path& file, std::string* error) {
    const std::optional<std::string> text = ReadFile(file);
    if (!text) {
        if (error) *error = "cannot read " + file.string();
        return std::nullopt;
    }
    // The flags turn off exceptions and allow comments; bad JSON comes back as a discarded value,
    // which the check below rejects.
    const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false, true);
    const auto views = json.is_object() ? json.find("views") : json.end();
    if (json.is_discarded() || !json.is_object() || views == json.end() || !views->is_object()) {
        if (error) *error = file.string() + ": expected {\"views\": {\"<track>\": {\"cameraAt\": metres}}}";
        return std::nullopt;
    }
    std::map<std::string, View> result;
    for (const auto& [track, value] : views->items()) {
        View view;
        const auto at = value.is_object() ? value.find("cameraAt") : value.end();
        // The missing-key test comes first, so `at` is dereferenced only when it points at a
        // value. Both ends of the range pass; -1, a quoted "420" or an absent cameraAt rejects the
        // whole file, not just that track.
        if (at == value.end() || !at->is_number() || at->get<double>() < 0.0 ||
            at->get<double>() > 100000.0) {
            if (error)
                *error = fmt::format("{}: {}.cameraAt must be metres from 0 to 100000", file.string(), track);
            return std::nullopt;
        }
        view.cameraAt = at->get<float>();
        result[track] = view;
    }
    return result;
}

std::optional<std::string> ThumbnailSources::Digest(const std::filesystem::path& assets,
                                                    const std::string& track, const View& view,
                                                    std::string* error) {
    const std::filesystem::path definition = assets / "tracks" / (track + ".json");
    const std::optional<std::string> text = ReadFile(definition);
    if (!text) {
        if (error) *error = "cannot read " + definition.string();
        return std::nullopt;
    }
    std::uint64_t hash = 14695981039346656037ull;
    // Size and camera position are hashed too, so changing kWidth, kHeight or a track's cameraAt
    // makes its recorded digest stale though no track file changed.
    Mix(hash, fmt::format("{}x{} at {}", kWidth, kHeight, view.cameraAt));
    Mix(hash, *text);
    // The curves in the order the definition names them, each once.
    const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    std::set<std::string> seen;
    // A definition that does not parse is no error here: its text is already hashed, and only the
    // curves are left out.
    const auto blocks = json.is_object() ? json.find("blocks") : json.end();
    if (blocks != json.end() && blocks->is_array()) {
        for (const auto& block : *blocks) {
            std::vector<std::string> curves;
            if (block.contains("direction") && block["direction"].is_string())
                curves.push_back(block["direction"]);
            if (block.contains("lanes") && block["lanes"].is_array())
                for (const auto& lane : block["lanes"])
                    if (lane.contains("curve") && lane["curve"].is_string()) curves.push_back(lane["curve"]);
            for (const std::string& curve : curves) {
                if (!seen.insert(curve).second) continue;
                const std::optional<std::string> bytes = ReadFile(assets / curve);
                if (!bytes) {
                    if (error) *error = "cannot read " + (assets / curve).string();
                    return std::nullopt;
                }
                Mix(hash, curve);
                Mix(hash, *bytes);
            }
        }
    }
    return fmt::format("{:016x}", hash);
}

// A missing or malformed manifest gives an empty map, so every track looks stale to a caller
// comparing digests; a non-string entry is dropped alone.
std::map<std::string, std::string> ThumbnailSources::LoadManifest(const std::filesystem::path& file) {
    std::map<std::string, std::string> digests;
    const std::optional<std::string> text = ReadFile(file);
    if (!text) return digests;
    const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_object() || !json.contains("digests") || !json["digests"].is_object()) return digests;
    for (const auto& [track, digest] : json["digests"].items())
        if (digest.is_string()) digests[track] = digest.get<std::string>();
    return digests;
}

// Replaces the whole file, so the map must also hold the tracks not rendered this time. The map
// sorts by track id, which keeps the output order stable between runs.
bool ThumbnailSources::SaveManifest(const std::filesystem::path& file,
                                    const std::map<std::string, std::string>& digests) {
    nlohmann::ordered_json json;
    json["comment"] = fmt::format(
        "Written by kestova-thumbnails: the digest of what each picture was rendered "
        "from. Rebuild with: {}",
        kCommand);
    json["digests"] = nlohmann::ordered_json::object();
    for (const auto& [track, digest] : digests) json["digests"][track] = digest;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << json.dump(1) << '\n';
    return static_cast<bool>(out);
}

}  // namespace Orrindale::Kestova::Authoring
