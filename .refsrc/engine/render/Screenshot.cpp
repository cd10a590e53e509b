#include "engine/render/Screenshot.h"

#include "engine/render/GlApi.h"

#include "engine/render/GlContext.h"

namespace engine {

Image Screenshot::Capture(const Vector2Int& size) {
    Image img;
    if (GlContext::Generation() == 0 || size.x <= 0 || size.y <= 0) return img;
    img.width = size.x;
    img.height = size.y;
    img.rgba.resize(static_cast<size_t>(size.x) * size.y * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL returns the bottom row first, which is already the image's order.
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    // The window has no use for alpha; a PNG with the cleared alpha would look see-through.
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

bool Screenshot::CaptureToPng(const std::string& path, const Vector2Int& size, std::string* error) {
    Image img = Capture(size);
    if (img.empty()) {
        if (error) *error = "no rendered frame to capture";
        return false;
    }
    return img.SavePng(path, error);
}

}  // namespace engine
