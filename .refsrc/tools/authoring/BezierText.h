#pragma once
// Writes anchors in the text export format of the Bezier tool, the form curve assets are imported
// from: three lines per anchor (position, incoming handle, outgoing handle), "a,b,c" each, in the
// export's right-handed z-up frame.
#include <string>
#include <vector>

#include "road/data/BezierPoint.h"

namespace Orrindale::Kestova::Authoring {

class BezierText {
public:
    // Numbers are written as the shortest text that reads back as the same float, so importing
    // the text gives the anchors back exactly.
    static std::string Write(const std::vector<Data::BezierPoint>& anchors);
};

}  // namespace Orrindale::Kestova::Authoring
