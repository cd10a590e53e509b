/*
 * Turns Bezier text exports into curve assets and tells whether an existing asset still matches
 * its export. An import reads the text, samples it at the given smoothness, proves that the result
 * reads back, and only then saves. The freshness check repeats the sampling in memory and compares
 * the JSON text, so it depends on the same input always giving the same output.
 */
#include "tools/authoring/CurveImport.h"

#include <fstream>
#include <system_error>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "road/data/BezierCurve.h"

namespace Orrindale::Kestova::Authoring {

bool CurveImport::ImportFile(const std::filesystem::path& exportPath, const std::filesystem::path& assetPath,
                             std::uint8_t smoothness) {
    const std::optional<std::string> text = ReadTextFile(exportPath);
    if (!text) return false;
    Data::BezierCurve curve;
    if (!curve.LoadFromAsset(*text, smoothness)) {
        engine::Log::Error(fmt::format("Curve export {} was not imported", exportPath.string()));
        return false;
    }
    // Runs before the save, so a refused curve leaves the previous asset as it was.
    if (!TheGameReads(curve, exportPath.string())) return false;
    return curve.Save(assetPath);
}

bool CurveImport::TheGameReads(const Data::BezierCurve& curve, const std::string& source) {
    // Never write what the game would refuse: the asset must read back through the game's own
    // reader (a segment too long for a float would be written as null) and carry a road.
    const std::string written = curve.ToJsonText();
    // With exceptions turned off, malformed text yields a discarded value, which the next
    // statement treats as unreadable.
    const nlohmann::json json = nlohmann::json::parse(written, nullptr, false);
    const std::optional<Data::BezierCurve> back =
        json.is_discarded() ? std::nullopt : Data::BezierCurve::FromJson(json, source + " as imported");
    const std::optional<std::string> problem = back ? back->RoadProblem() : std::nullopt;
    // Covers both refusals: the asset does not read back at all, or it does but cannot carry a
    // road. Only the second has a reason to add to the message.
    if (!back || problem) {
        engine::Log::Error(fmt::format("Curve export {} was not imported: the game would refuse the asset{}",
                                       source, problem ? " (it " + *problem + ")" : ""));
        return false;
    }
    return true;
}

bool CurveImport::IsUpToDate(const std::filesystem::path& exportPath,
                             const std::filesystem::path& assetPath) {
    // The raw text is needed besides the loaded curve, because the comparison at the end is made
    // on the text.
    const std::optional<std::string> assetText = ReadTextFile(assetPath);
    if (!assetText) return false;
    const std::optional<Data::BezierCurve> asset = Data::BezierCurve::Load(assetPath);
    if (!asset) return false;
    // Zero means that no smoothness was recorded, and without it the export cannot be sampled the
    // same way again.
    if (asset->Smoothness() == 0) {
        engine::Log::Error(fmt::format("Curve asset {} does not record its smoothness", assetPath.string()));
        return false;
    }
    const std::optional<std::string> exportText = ReadTextFile(exportPath);
    if (!exportText) return false;
    Data::BezierCurve fresh;
    // Takes the asset's own smoothness rather than the default, so an asset imported at another
    // setting does not count as outdated.
    if (!fresh.LoadFromAsset(*exportText, asset->Smoothness())) return false;
    // Every character counts, so a mere difference in formatting also makes the asset out of date.
    if (fresh.ToJsonText() != *assetText) {
        engine::Log::Error(fmt::format("Curve asset {} is out of date with {}; import it again",
                                       assetPath.string(), exportPath.string()));
        return false;
    }
    return true;
}

std::optional<std::string> CurveImport::ReadTextFile(const std::filesystem::path& path) {
    // Binary mode keeps line endings as they are, which the exact comparison of asset texts needs.
    // An empty file gives an empty string, not a failure.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        engine::Log::Error(fmt::format("Cannot read {}", path.string()));
        return std::nullopt;
    }
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

bool CurveImport::WriteTextFile(const std::filesystem::path& path, std::string_view text) {
    std::string error;
    // Only a view of the caller's text, without a copy.
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    if (!engine::AtomicFile::Write(path, bytes, error)) {
        engine::Log::Error(fmt::format("Cannot write {}: {}", path.string(), error));
        return false;
    }
    return true;
}

}  // namespace Orrindale::Kestova::Authoring
