/*
 * Stores shader values in a flat list searched linearly by integer id, with ids handed out by one
 * registry shared by every sheet. Both setters go through Slot, which finds the entry or appends
 * it, so an id occurs at most once in a sheet.
 */
#include "engine/render/PropertySheet.h"

#include <unordered_map>

#include "engine/render/Texture2D.h"

namespace engine {

namespace {
struct Registry {
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names;
};
Registry& GetRegistry() {
    static Registry r;
    return r;
}
}  // namespace

int PropertySheet::PropertyToID(std::string_view name) {
    Registry& r = GetRegistry();
    auto it = r.ids.find(std::string(name));
    if (it != r.ids.end()) return it->second;
    // The id is the name's index in names, so the size is read before the append: the first name
    // gets 0, the next new one 1.
    int id = static_cast<int>(r.names.size());
    r.names.emplace_back(name);
    r.ids.emplace(std::string(name), id);
    return id;
}

const std::string& PropertySheet::PropertyName(int id) {
    static const std::string none;
    Registry& r = GetRegistry();
    return id >= 0 && id < static_cast<int>(r.names.size()) ? r.names[id] : none;
}

// The reference lasts only until the next append or erase on values_.
PropertyValue& PropertySheet::Slot(int id) {
    for (PropertyValue& v : values_)
        if (v.id == id) return v;
    values_.push_back({});
    values_.back().id = id;
    return values_.back();
}

void PropertySheet::Set(int id, PropertyType type, const Vector4& value) {
    PropertyValue& v = Slot(id);
    v.type = type;
    v.value = value;
    // Releases a texture set earlier under this id, so the sheet no longer shares ownership of it.
    v.texture.reset();
}

void PropertySheet::SetTexture(int id, std::shared_ptr<Texture2D> texture) {
    PropertyValue& v = Slot(id);
    v.type = PropertyType::Texture;
    v.texture = std::move(texture);
}

const PropertyValue* PropertySheet::Find(int id) const {
    for (const PropertyValue& v : values_)
        if (v.id == id) return &v;
    return nullptr;
}

bool PropertySheet::Remove(int id) {
    for (auto it = values_.begin(); it != values_.end(); ++it) {
        if (it->id == id) {
            values_.erase(it);
            return true;
        }
    }
    return false;
}

}  // namespace engine
