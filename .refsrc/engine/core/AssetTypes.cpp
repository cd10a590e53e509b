#include "engine/core/AssetTypes.h"

#include "engine/core/Log.h"

namespace engine {

namespace {
std::map<std::string, AssetType, std::less<>>& Table() {
    static std::map<std::string, AssetType, std::less<>> table;
    return table;
}
}  // namespace

const AssetType* AssetTypes::Find(std::string_view name) {
    auto& table = Table();
    auto it = table.find(name);
    return it == table.end() ? nullptr : &it->second;
}

bool AssetTypes::Add(const AssetType& type) {
    auto& table = Table();
    auto [it, inserted] = table.try_emplace(std::string(type.name), type);
    if (inserted || *it->second.type == *type.type) return true;
    // Two classes spelled the same (types in anonymous namespaces of different files): the first
    // one keeps the name, and loading by that name would build the wrong class.
    Log::Error("Two asset types are named \"" + std::string(type.name) + "\".");
    return false;
}

}  // namespace engine
