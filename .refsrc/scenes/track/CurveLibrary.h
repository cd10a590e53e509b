#pragma once
// Curve assets by path below the assets folder, each read once per process: several blocks and
// lanes may share one, and reloading a track scene reuses what is already in memory.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "road/data/BezierCurve.h"

namespace kestova::scenes {

class CurveLibrary {
public:
    // The curve at `path` (e.g. "curves/harbour_avenue_00.centre.json") below `root`; null, with
    // the reason logged, when it cannot be read.
    static std::shared_ptr<const Orrindale::Kestova::Data::BezierCurve> Get(const std::filesystem::path& root,
                                                                            std::string_view path);
    static void Clear();
};

}  // namespace kestova::scenes
