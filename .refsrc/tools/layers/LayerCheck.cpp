/*
 * Turns a tab-separated list of build targets into a check of which folders may include one
 * another. ReadManifest parses the list; CheckLayers indexes it in a Layout, then takes one folder
 * at a time, matches include lines as text, resolves them to files under the root and looks up the
 * folder that owns the result. The folders found this way are judged against the folder's links,
 * and then show which links went unused. Layout points into the caller's targets, which must stay
 * unchanged during the check.
 */
#include "tools/layers/LayerCheck.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace Orrindale::Kestova::Layers {

namespace fs = std::filesystem;

namespace {

// A trailing separator yields a final empty part, which getline alone would drop: "a;b;" split at
// ';' gives a, b and an empty string. A manifest line that ends in a tab thus still has its third,
// empty field. Empty text gives no parts.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    if (!text.empty() && text.back() == separator) parts.emplace_back();
    return parts;
}

bool IsSourceFile(const fs::path& path) {
    static const std::set<std::string> kExtensions{".cpp", ".cc", ".h", ".hpp", ".inl"};
    return kExtensions.count(path.extension().string()) > 0;
}

std::string Join(const std::vector<std::string>& names, const char* separator) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : separator) + name;
    return text;
}

// Index of the targets by folder and by name. Targets that share a folder are treated as one unit:
// their links are pooled and their files are not told apart.
class Layout {
public:
    explicit Layout(const std::vector<Target>& targets) {
        for (const Target& target : targets) {
            byFolder_[target.folder].push_back(&target);
            folderOf_[target.name] = target.folder;
        }
        for (const auto& [folder, owners] : byFolder_) folders_.push_back(folder);
        // Deepest first, so a folder nested in another one owns its own files.
        std::sort(folders_.begin(), folders_.end(),
                  [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    }

    // The folder of the target that builds `path` (relative to the root), or empty.
    std::string Owner(const std::string& path) const {
        for (const std::string& folder : folders_) {
            // The slash after the folder must match too: engine owns engine/core/Log.h but not
            // engine2/Log.h. The size test comes first to keep the index in range.
            if (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                path[folder.size()] == '/')
                return folder;
        }
        return {};
    }

    const std::map<std::string, std::vector<const Target*>>& ByFolder() const { return byFolder_; }

    std::optional<std::string> FolderOf(const std::string& targetName) const {
        const auto found = folderOf_.find(targetName);
        if (found == folderOf_.end()) return std::nullopt;
        return found->second;
    }

    // Starts with the folder itself, since its own headers need no link, and adds the folders of
    // direct links. Names absent from the manifest add nothing. The folder must belong to a
    // target, or at() throws.
    std::set<std::string> Allowed(const std::string& folder) const {
        std::set<std::string> allowed{folder};
        for (const Target* target : byFolder_.at(folder)) {
            for (const std::string& link : target->links) {
                if (auto linked = FolderOf(link)) allowed.insert(*linked);
            }
        }
        return allowed;
    }

    std::vector<std::string> NamesIn(const std::string& folder) const {
        std::vector<std::string> names;
        for (const Target* target : byFolder_.at(folder)) names.push_back(target->name);
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::map<std::string, std::vector<const Target*>> byFolder_;
    std::map<std::string, std::string> folderOf_;
    std::vector<std::string> folders_;
};

// The include's path relative to the root, or empty when it names no file of the tree. Quoted
// includes are looked for beside the including file first, as the compiler does.
std::string Resolve(const fs::path& root, const fs::path& includer, const std::string& include, bool quoted) {
    std::vector<fs::path> candidates;
    if (quoted) candidates.push_back(includer.parent_path() / include);
    candidates.push_back(root / include);
    std::error_code ec;
    // The first candidate that exists decides; when it lies outside the root the result is empty
    // and later candidates are not tried.
    for (const fs::path& candidate : candidates) {
        if (!fs::is_regular_file(candidate, ec)) continue;
        const fs::path relative = candidate.lexically_normal().lexically_relative(root);
        std::string text = relative.generic_string();
        if (text.empty() || text.rfind("..", 0) == 0) return {};
        return text;
    }
    return {};
}

}  // namespace

std::optional<std::vector<Target>> ReadManifest(std::istream& in, std::string& error) {
    std::vector<Target> targets;
    std::string line;
    // Blank and comment lines are counted as well, so the number in an error is the line's
    // position in the file.
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> fields = Split(line, '\t');
        if (fields.size() < 2 || fields.size() > 3 || fields[0].empty() || fields[1].empty()) {
            error = "line " + std::to_string(number) + ": expected NAME<tab>FOLDER<tab>LINKS";
            return std::nullopt;
        }
        Target target{fields[0], fields[1], {}};
        while (target.folder.size() > 1 && target.folder.back() == '/') target.folder.pop_back();
        // Tests the trimmed folder: road// has become road by now, while a lone slash was kept by
        // the size condition above and is refused here. The error quotes the folder as it was
        // written.
        if (target.folder == "." || target.folder.rfind("..", 0) == 0 || target.folder[0] == '/') {
            error = "line " + std::to_string(number) + ": folder '" + fields[1] +
                    "' is not a folder inside the repository";
            return std::nullopt;
        }
        if (fields.size() == 3) {
            for (std::string& link : Split(fields[2], ';')) {
                if (!link.empty()) target.links.push_back(std::move(link));
            }
        }
        targets.push_back(std::move(target));
    }
    return targets;
}

std::vector<std::string> CheckLayers(const fs::path& rootPath, const std::vector<Target>& targets) {
    const fs::path root = fs::absolute(rootPath).lexically_normal();
    const Layout layout(targets);
    // Group 1 is the opening delimiter, which tells quoted from angle includes, and group 2 is the
    // path. Lines are matched without evaluating conditions, so an include in an inactive #if
    // branch counts too.
    static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<std::string> findings;

    for (const auto& [folder, owners] : layout.ByFolder()) {
        std::vector<fs::path> files;
        std::error_code ec;
        for (fs::recursive_directory_iterator it(root / folder, ec), end; !ec && it != end;
             it.increment(ec)) {
            if (!it->is_regular_file(ec) || !IsSourceFile(it->path())) continue;
            const std::string relative = it->path().lexically_relative(root).generic_string();
            // The walk also meets files of target folders nested in this one; they are left for
            // that folder's own turn.
            if (layout.Owner(relative) == folder) files.push_back(it->path());
        }
        // A folder that is absent or holds no sources gives no evidence of use, so its links are
        // not reported.
        if (files.empty()) continue;
        // Directory iteration order is unspecified; sorting keeps the order of the findings stable
        // between runs.
        std::sort(files.begin(), files.end());

        const std::set<std::string> allowed = layout.Allowed(folder);
        const std::vector<std::string> names = layout.NamesIn(folder);
        const std::string who =
            names.size() == 1 ? names[0] + " does not link " : "no target of " + folder + "/ links ";
        std::set<std::string> used;
        for (const fs::path& file : files) {
            std::ifstream in(file);
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                std::smatch match;
                if (!std::regex_search(line, match, kInclude)) continue;
                const std::string include = match[2].str();
                const std::string target = Resolve(root, file, include, match[1].str() == "\"");
                if (target.empty()) continue;
                const std::string where =
                    file.lexically_relative(root).generic_string() + ":" + std::to_string(number) + ": ";
                const std::string owner = layout.Owner(target);
                if (owner.empty()) {
                    findings.push_back(where + folder + "/ includes " + include +
                                       ", which no target's folder holds");
                    continue;
                }
                // Use is counted for the whole folder, so an include in one file justifies that
                // link for all the targets there.
                used.insert(owner);
                if (allowed.count(owner) > 0) continue;
                findings.push_back(where + folder + "/ includes " + owner + "/ (" + include + ") but " + who +
                                   Join(layout.NamesIn(owner), " or "));
            }
        }

        // Two targets of the folder that link the same unused target give one finding, under the
        // one listed first in the manifest.
        std::set<std::string> reported;
        for (const Target* target : owners) {
            for (const std::string& link : target->links) {
                const auto linked = layout.FolderOf(link);
                if (!linked || *linked == folder || used.count(*linked) > 0) continue;
                if (!reported.insert(link).second) continue;
                findings.push_back(folder + "/: " + target->name + " links " + link + " but nothing in " +
                                   folder + "/ includes " + *linked + "/");
            }
        }
    }
    return findings;
}

}  // namespace Orrindale::Kestova::Layers
