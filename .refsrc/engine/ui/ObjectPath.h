#pragma once
// Objects named by path, as test scripts and UI dumps name them: the names from the scene's root
// down joined by "/", where siblings sharing a name each get their index among them ("Row[0]",
// "Row[1]", counting inactive ones too). A path to look up may be a suffix of whole segments
// ("Pause/Continue" or just "Continue"); it matches the active objects, of every loaded scene and
// the persistent one, whose full path ends with it. A segment without an index stands for any of
// the siblings of that name: "Row" matches "Row[0]" and "Row[1]", "Row[1]" only the second.
#include <string>
#include <vector>

namespace engine {

class GameObject;

class ObjectPath {
public:
    // The object's full path.
    static std::string Of(const GameObject& object);
    // Whether `path` (full) ends with the whole segments of `suffix`, as lookups match.
    static bool EndsWith(const std::string& path, const std::string& suffix);
    // The active objects whose path ends with `suffix`, depth first in scene order.
    static std::vector<GameObject*> Find(const std::string& suffix);
};

}  // namespace engine
