/*
 * Loads Bezier curves from files once per path and shares them read-only through a process-wide
 * cache until Clear empties it.
 */
#include "scenes/track/CurveLibrary.h"

#include <map>

namespace kestova::scenes {

namespace {

using Curve = Orrindale::Kestova::Data::BezierCurve;

std::map<std::string, std::shared_ptr<const Curve>>& Cache() {
    static std::map<std::string, std::shared_ptr<const Curve>> cache;
    return cache;
}

}  // namespace

std::shared_ptr<const Curve> CurveLibrary::Get(const std::filesystem::path& root, std::string_view path) {
    // Normalised, so a/./b and a/b share an entry.
    const std::string key = (root / path).lexically_normal().string();
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::optional<Curve> curve = Curve::Load(key);
    // Failures aren't cached, so a later call tries again.
    if (!curve) return nullptr;  // Load says why
    auto shared = std::make_shared<const Curve>(std::move(*curve));
    cache.emplace(key, shared);
    return shared;
}

void CurveLibrary::Clear() {
    // Curves that callers still hold outlive this.
    Cache().clear();
}

}  // namespace kestova::scenes
