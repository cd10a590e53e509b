#pragma once
// A dump of every widget for tests and bug reports, as JSON:
//   {"frame", "time" (unscaled seconds of the run), "timeScale", "screen": [w, h], "scale" (pixels
//    per reference unit of the first canvas), "widgets": [{"path", "active", "rect": [x, y, w, h]
//    (screen pixels from the bottom-left), "components": [names], then by component
//    "interactable", "pressable", "state" (buttons), "interactable", "pressable", "isOn"
//    (toggles), "interactable", "value" (sliders), "value": [x, y] (scroll views' normalised
//    position), "options", "value" (drop-downs), "text" (texts), "fill" (images), "color"
//    (graphics), "alpha" (canvas groups)}]}
// Widgets come in drawing order (canvases in sort order, then the hierarchy), inactive ones too.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class UITree {
public:
    static nlohmann::ordered_json Dump();
    // Writes the dump; false with the reason in `error` when the file cannot be written.
    static bool Write(const std::string& path, std::string& error);
};

}  // namespace engine
