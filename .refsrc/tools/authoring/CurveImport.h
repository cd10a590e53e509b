#pragma once
// The authoring-time import: a Bezier text export becomes a curve asset (assets/curves/*.json),
// sampled at a chosen smoothness. Also the check that a committed asset is still what its export
// gives, so an export edited without re-importing is caught.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Orrindale::Kestova::Data {
class BezierCurve;
}

namespace Orrindale::Kestova::Authoring {

class CurveImport {
public:
    static constexpr std::uint8_t kDefaultSmoothness = 8;

    // Imports one export into one asset file. False, with the reason logged and the asset file
    // untouched, when the export is missing or malformed.
    static bool ImportFile(const std::filesystem::path& exportPath, const std::filesystem::path& assetPath,
                           std::uint8_t smoothness);

    // True when the asset file holds exactly what importing the export again, at the smoothness the
    // asset records, would write. Logs why not otherwise.
    static bool IsUpToDate(const std::filesystem::path& exportPath, const std::filesystem::path& assetPath);

    // True when the game reads the asset `curve` would be written as and can build a road on it;
    // otherwise logs, naming `source`, why the game would refuse it.
    static bool TheGameReads(const Data::BezierCurve& curve, const std::string& source);

    static std::optional<std::string> ReadTextFile(const std::filesystem::path& path);
    // Through a temporary file and a rename, so an interrupted run leaves the previous file.
    static bool WriteTextFile(const std::filesystem::path& path, std::string_view text);
};

}  // namespace Orrindale::Kestova::Authoring
