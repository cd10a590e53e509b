#pragma once
// Reads back what the GL renderer drew into the window (before the buffers are swapped).
#include <optional>
#include <string>

#include "engine/math/Types.h"
#include "engine/render/Image.h"

namespace engine {

class Screenshot {
public:
    // The default framebuffer's back buffer, `size` pixels from the bottom-left corner. Empty
    // without a GL context.
    static Image Capture(const Vector2Int& size);
    // Capture and write a PNG. False, with `error` set, when there is nothing to read or the
    // file cannot be written.
    static bool CaptureToPng(const std::string& path, const Vector2Int& size, std::string* error = nullptr);
};

}  // namespace engine
