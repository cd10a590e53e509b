/*
 * Reads single pixels, detects blank frames and moves images to and from PNG files through stb.
 * Both file methods copy row by row through a second buffer, tell failure by their return value,
 * and fill the error text only when the caller passed a string.
 */
#include "engine/render/Image.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstring>

namespace engine {

Color32 Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    // Widened to size_t before multiplying, so a large image cannot overflow int. At width 10,
    // pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    size_t i = (static_cast<size_t>(y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

bool Image::IsUniform() const {
    // Less than one whole pixel counts as uniform, which also keeps the reads of the first pixel
    // in range.
    if (rgba.size() < 4) return true;
    for (size_t i = 4; i < rgba.size(); i += 4)
        if (std::memcmp(&rgba[i], &rgba[0], 4) != 0) return false;
    return true;
}

bool Image::SavePng(const std::string& path, std::string* error) const {
    // The fields are public, so the buffer can be shorter than the size claims; the row copies
    // would then read past its end.
    if (empty() || rgba.size() < static_cast<size_t>(width) * height * 4) {
        if (error) *error = "empty image";
        return false;
    }
    std::vector<uint8_t> topDown(rgba.size());
    size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(&topDown[static_cast<size_t>(height - 1 - y) * row], &rgba[static_cast<size_t>(y) * row],
                    row);
    if (!stbi_write_png(path.c_str(), width, height, 4, topDown.data(), static_cast<int>(row))) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

std::optional<Image> Image::LoadPng(const std::string& path, std::string* error) {
    int w = 0, h = 0, channels = 0;
    // The last argument asks for four channels whatever the file holds, which the copy below
    // relies on.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        if (error) *error = "cannot read " + path + ": " + stbi_failure_reason();
        return std::nullopt;
    }
    Image img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<size_t>(w) * h * 4);
    size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::memcpy(&img.rgba[static_cast<size_t>(y) * row], data + static_cast<size_t>(h - 1 - y) * row,
                    row);
    stbi_image_free(data);
    return img;
}

}  // namespace engine
