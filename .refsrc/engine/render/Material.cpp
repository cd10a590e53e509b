/*
 * Resolves shader properties by integer id. A material looks in its own values and then in its
 * shader's defaults, while a property block answers from its own values alone. Drawing code uses
 * ResolveProperty, which puts the two kinds of block in front of the material and leaves the
 * shader's default to the caller.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"

namespace engine {

// A null shader becomes "Lit", because the getters use shader_ without a null check.
Material::Material(std::shared_ptr<Shader> shader, std::string name)
    : shader_(shader ? std::move(shader) : Shader::Find("Lit")), name_(std::move(name)) {}

std::shared_ptr<Material> Material::Create(std::string_view shaderName, std::string name) {
    auto shader = Shader::Find(shaderName);
    if (!shader) Log::Error("Shader not found: " + std::string(shaderName));
    return std::make_shared<Material>(shader, std::move(name));
}

void Material::SetShader(std::shared_ptr<Shader> shader) {
    // Null is ignored and the old shader stays. Values already set are kept too, even those the
    // new shader does not read.
    if (shader) shader_ = std::move(shader);
}

int Material::ColorId() {
    // Looked up once, on the first call, and reused from then on.
    static const int id = Shader::PropertyToID("_Color");
    return id;
}

Vector4 Material::Value(int id) const {
    if (const PropertyValue* v = values_.Find(id)) return v->value;
    if (const ShaderProperty* p = shader_->FindProperty(id)) return p->defaultValue;
    return Vector4(0.0f);
}

std::shared_ptr<Texture2D> Material::GetTexture(int id) const {
    if (const PropertyValue* v = values_.Find(id)) return v->texture;
    if (const ShaderProperty* p = shader_->FindProperty(id)) return p->defaultTexture;
    return nullptr;
}

bool Material::HasProperty(int id) const {
    return values_.Find(id) != nullptr || shader_->FindProperty(id) != nullptr;
}

float MaterialPropertyBlock::GetFloat(int id) const {
    const PropertyValue* v = values_.Find(id);
    return v ? v->value.x : 0.0f;
}

Color MaterialPropertyBlock::GetColor(int id) const {
    const PropertyValue* v = values_.Find(id);
    return v ? ToColor(v->value) : Color(0, 0, 0, 0);
}

Vector4 MaterialPropertyBlock::GetVector(int id) const {
    const PropertyValue* v = values_.Find(id);
    return v ? v->value : Vector4(0.0f);
}

std::shared_ptr<Texture2D> MaterialPropertyBlock::GetTexture(int id) const {
    const PropertyValue* v = values_.Find(id);
    return v ? v->texture : nullptr;
}

// A block overrides one property at a time: if the slot block holds only the colour, a texture is
// still searched for in the renderer block and then in the material.
const PropertyValue* ResolveProperty(int id, const Material& material,
                                     const MaterialPropertyBlock* rendererBlock,
                                     const MaterialPropertyBlock* slotBlock) {
    if (slotBlock)
        if (const PropertyValue* v = slotBlock->values().Find(id)) return v;
    if (rendererBlock)
        if (const PropertyValue* v = rendererBlock->values().Find(id)) return v;
    return material.values().Find(id);
}

}  // namespace engine
