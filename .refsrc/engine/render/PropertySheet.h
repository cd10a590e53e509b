#pragma once
// Named shader values as materials and property blocks hold them. Names are interned to small
// integer ids (Shader::PropertyToID) so that lookups during drawing compare ints.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Types.h"

namespace engine {

class Texture2D;

enum class PropertyType { Float, Color, Vector, Texture };

struct PropertyValue {
    int id = -1;
    PropertyType type = PropertyType::Float;
    Vector4 value{0.0f};  // a float lives in x; a colour is (r, g, b, a)
    std::shared_ptr<Texture2D> texture;
};

class PropertySheet {
public:
    static int PropertyToID(std::string_view name);
    static const std::string& PropertyName(int id);

    void Set(int id, PropertyType type, const Vector4& value);
    void SetTexture(int id, std::shared_ptr<Texture2D> texture);
    const PropertyValue* Find(int id) const;
    bool Remove(int id);
    void Clear() { values_.clear(); }
    bool empty() const { return values_.empty(); }
    const std::vector<PropertyValue>& values() const { return values_; }

private:
    PropertyValue& Slot(int id);
    std::vector<PropertyValue> values_;
};

inline Vector4 ToVector(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}
inline Color ToColor(const Vector4& v) {
    return {v.x, v.y, v.z, v.w};
}

}  // namespace engine
