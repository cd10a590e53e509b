#pragma once
// The setters a material and a property block share: each value by name or by interned id
// (Shader::PropertyToID), into the sheet the holder draws with.
#include <memory>
#include <string_view>

#include "engine/math/Types.h"
#include "engine/render/PropertySheet.h"
#include "engine/render/Shader.h"

namespace engine {

class Texture2D;

class PropertySetters {
public:
    void SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
    void SetFloat(int id, float value) { values_.Set(id, PropertyType::Float, Vector4(value, 0, 0, 0)); }
    void SetColor(std::string_view name, const Color& value) { SetColor(Shader::PropertyToID(name), value); }
    void SetColor(int id, const Color& value) { values_.Set(id, PropertyType::Color, ToVector(value)); }
    void SetVector(std::string_view name, const Vector4& value) {
        SetVector(Shader::PropertyToID(name), value);
    }
    void SetVector(int id, const Vector4& value) { values_.Set(id, PropertyType::Vector, value); }
    void SetTexture(std::string_view name, std::shared_ptr<Texture2D> t) {
        SetTexture(Shader::PropertyToID(name), std::move(t));
    }
    void SetTexture(int id, std::shared_ptr<Texture2D> t) { values_.SetTexture(id, std::move(t)); }

    const PropertySheet& values() const { return values_; }

protected:
    PropertySheet values_;
};

}  // namespace engine
