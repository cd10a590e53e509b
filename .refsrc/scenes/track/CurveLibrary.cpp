#include "scenes/track/CurveLibrary.h"

#include <map>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace kestova::scenes {

namespace {

using Curve = Orrindale::Kestova::Data::BezierCurve;

std::map<std::string, std::shared_ptr<const Curve>>& Cache() {
    static std::map<std::string, std::shared_ptr<const Curve>> cache;
    return cache;
}

}  // namespace

std::shared_ptr<const Curve> CurveLibrary::Get(const std::filesystem::path& root, std::string_view path) {
    const std::string key = (root / path).lexically_normal().string();
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    // The track definition refuses absolute paths and ".."; a link inside the folder that leads
    // out of it is refused here, where the file is opened.
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::weakly_canonical(root, ec);
    const std::filesystem::path file =
        ec ? std::filesystem::path() : std::filesystem::weakly_canonical(key, ec);
    const std::filesystem::path inside = file.lexically_relative(folder);
    if (ec || inside.empty() || *inside.begin() == "..") {
        engine::Log::Error(
            fmt::format("Curve asset {}: lies outside the assets folder {}", key, root.string()));
        return nullptr;
    }
    std::optional<Curve> curve = Curve::Load(key);
    if (!curve) return nullptr;  // Load says why
    auto shared = std::make_shared<const Curve>(std::move(*curve));
    cache.emplace(key, shared);
    return shared;
}

void CurveLibrary::Clear() {
    Cache().clear();
}

}  // namespace kestova::scenes
