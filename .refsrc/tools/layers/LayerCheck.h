#pragma once
// The layer rule, checked: a source file may include headers of its own folder and of the folders
// whose targets its own target links by name. Links are not followed further: a folder that uses
// another one links it directly, so each CMakeLists.txt lists exactly what its folder uses. A link
// that nothing in the folder includes is reported too, so the link graph stays the graph of use.
//
// The targets come from a manifest that CMake writes at configure time (cmake/LayerManifest.cmake),
// one line per target: name, folder relative to the repository root, and the repository targets it
// links, separated by tabs (links by ';').
#include <filesystem>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace Orrindale::Kestova::Layers {

struct Target {
    std::string name;
    std::string folder;  // relative to the repository root, '/'-separated, no trailing '/'
    std::vector<std::string> links;
};

// Reads a manifest. Empty with the reason in `error` when a line is malformed.
std::optional<std::vector<Target>> ReadManifest(std::istream& in, std::string& error);

// Every breach of the layer rule below `root`, one line each, in file and line order:
//   engine/core/Log.cpp:3: engine/ includes core/ (core/balance/C.h) but kestova_engine does not link
//   kestova_core race/: kestova_race links kestova_road but nothing in race/ includes road/
// Only the files inside the targets' folders are read; a file belongs to the deepest folder that
// holds it. Quoted includes are resolved beside the including file first, then from `root`; angle
// includes from `root` only; includes that resolve to no file of the tree (system and library
// headers) are not checked.
std::vector<std::string> CheckLayers(const std::filesystem::path& root, const std::vector<Target>& targets);

}  // namespace Orrindale::Kestova::Layers
