// kestova-layer-check ROOT MANIFEST: prints every include that crosses the layer rule and every
// link nothing uses, then exits 1 if there was any (0 when the tree keeps the rule, 2 on bad input).
#include <fstream>
#include <iostream>

#include "tools/layers/LayerCheck.h"

int main(int argc, char** argv) {
    using namespace Orrindale::Kestova::Layers;
    if (argc != 3) {
        std::cerr << "usage: kestova-layer-check ROOT MANIFEST\n";
        return 2;
    }
    std::ifstream in(argv[2]);
    if (!in) {
        std::cerr << "kestova-layer-check: cannot read " << argv[2] << "\n";
        return 2;
    }
    std::string error;
    const auto targets = ReadManifest(in, error);
    if (!targets) {
        std::cerr << "kestova-layer-check: " << argv[2] << ": " << error << "\n";
        return 2;
    }
    const auto findings = CheckLayers(argv[1], *targets);
    for (const std::string& line : findings) std::cout << line << "\n";
    if (!findings.empty()) {
        std::cout << findings.size() << " breach" << (findings.size() == 1 ? "" : "es")
                  << " of the layer rule (see DESIGN.md, \"Rule of the layers\")\n";
        return 1;
    }
    return 0;
}
