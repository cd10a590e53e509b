#pragma once
// RGBA8 pixels in screen order: row 0 is the bottom row, as in the engine's screen space, so
// At(x, y) takes the same coordinates as WorldToScreenPoint gives. Files store rows top-down;
// SavePng and LoadPng turn them over.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/math/Types.h"

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0; }
    Color32 At(int x, int y) const;
    // True when every pixel has the same colour (a blank frame).
    bool IsUniform() const;

    bool SavePng(const std::string& path, std::string* error = nullptr) const;
    static std::optional<Image> LoadPng(const std::string& path, std::string* error = nullptr);
};

}  // namespace engine
