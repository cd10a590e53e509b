// libFuzzer target for the curve text export reader (the authoring import). The first byte picks
// the smoothness, the rest is the export. Any input must import or fail without crashing; an
// import that succeeds samples exactly one point per anchor plus `smoothness` per pair, its asset
// text either reads back through the game's reader to the same curve and the same bytes, or is
// one the game refuses (and the import tool then refuses it too).
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "road/data/BezierCurve.h"

using Orrindale::Kestova::Data::BezierCurve;

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log::SetQuiet(true);
    if (size == 0) return 0;
    const std::uint8_t smoothness = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    BezierCurve curve;
    if (!curve.LoadFromAsset(text, smoothness)) {
        // A refused import leaves the curve as it was: empty.
        Check(curve.BezierPoints().empty() && curve.Points().empty() && curve.Segments().empty());
        return 0;
    }
    Check(smoothness > 0);
    const std::size_t anchors = curve.BezierPoints().size();
    Check(anchors > 0);
    Check(curve.Points().size() == 1 + (anchors - 1) * smoothness);
    Check(curve.Segments().size() == curve.Points().size() - 1);
    Check(curve.Count() == static_cast<int>(curve.Segments().size()));
    // Queries outside the tables are safe.
    Check(curve.GetSegment(-1) == nullptr && curve.GetSegment(curve.Count()) == nullptr);
    (void)curve.GetSegmentPoint(curve.Count(), true);

    const std::string written = curve.ToJsonText();
    const nlohmann::json json = nlohmann::json::parse(written, nullptr, false);
    Check(!json.is_discarded());  // always JSON, even when the game would refuse it
    const std::optional<BezierCurve> back = BezierCurve::FromJson(json, "fuzz");
    if (!back) return 0;
    Check(back->BezierPoints() == curve.BezierPoints());
    Check(back->Points() == curve.Points());
    Check(back->Segments() == curve.Segments());
    Check(back->Smoothness() == smoothness);
    Check(back->ToJsonText() == written);
    return 0;
}
