#include "tools/authoring/BezierText.h"

#include <charconv>

namespace Orrindale::Kestova::Authoring {

namespace {

void AppendNumber(std::string& out, float value) {
    if (value == 0.0f) value = 0.0f;  // no "-0"
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    out.append(buffer, ec == std::errc() ? end : buffer);
}

// The game's (x, y, z) is the export's (-x, -z, y): the import maps (a, b, c) to (-a, c, -b).
void AppendLine(std::string& out, const engine::Vector3& v) {
    AppendNumber(out, -v.x);
    out += ',';
    AppendNumber(out, -v.z);
    out += ',';
    AppendNumber(out, v.y);
    out += '\n';
}

}  // namespace

std::string BezierText::Write(const std::vector<Data::BezierPoint>& anchors) {
    std::string out;
    for (const Data::BezierPoint& anchor : anchors) {
        AppendLine(out, anchor.controlPoint);
        AppendLine(out, anchor.leftHandler);
        AppendLine(out, anchor.rightHandler);
    }
    return out;
}

}  // namespace Orrindale::Kestova::Authoring
