/*
 * Keeps a table of named builders and their built objects among the current engine's services, and
 * runs a builder when its template is first wanted.
 */
#include "engine/core/Templates.h"

#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

namespace {

struct TemplateTable {
    struct Entry {
        Templates::Builder build;
        Ref<GameObject> made;
    };
    std::unordered_map<std::string, Entry> entries;
};

TemplateTable& Table() {
    return Engine::Current().Services().Get<TemplateTable>();
}

}  // namespace

void Templates::Register(const std::string& name, Builder build) {
    TemplateTable::Entry& entry = Table().entries[name];
    entry.build = std::move(build);
    entry.made = Ref<GameObject>();
}

bool Templates::IsRegistered(const std::string& name) {
    return Table().entries.count(name) > 0;
}

GameObject* Templates::Find(const std::string& name) {
    TemplateTable& table = Table();
    const auto found = table.entries.find(name);
    // A name registered with an empty builder passes IsRegistered but still gives null here.
    if (found == table.entries.end() || !found->second.build) return nullptr;
    TemplateTable::Entry& entry = found->second;
    if (GameObject* made = entry.made.get()) return made;
    GameObject& root = Engine::Current().CreateTemplate(name);
    // Recorded before the builder runs, so a builder that asks for its own name gets this root
    // instead of recursing.
    entry.made = Ref<GameObject>(&root);
    entry.build(root);
    return &root;
}

}  // namespace engine
