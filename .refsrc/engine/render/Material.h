#pragma once
// A shader with property values. Renderers usually share one material; a renderer that needs its
// own values either copies it (an instance, Material's copy constructor) or, cheaper, overrides
// some values with a MaterialPropertyBlock.
//
// Value lookup when drawing, first found wins: the slot's property block, the renderer's
// property block, the material, the shader's default.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Types.h"
#include "engine/render/PropertySetters.h"
#include "engine/render/PropertySheet.h"
#include "engine/render/Shader.h"

namespace engine {

class Texture2D;

enum class BlendMode { Opaque, AlphaBlend, Additive };
enum class CullMode { Back, Front, Off };

class Material : public PropertySetters {
public:
    explicit Material(std::shared_ptr<Shader> shader, std::string name = {});
    // The built-in shader of that name; falls back to "Lit" with an error logged when unknown.
    static std::shared_ptr<Material> Create(std::string_view shaderName, std::string name = {});
    // An instance: same shader and values, changed independently from now on.
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    const std::shared_ptr<Shader>& shader() const { return shader_; }
    void SetShader(std::shared_ptr<Shader> shader);
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Set value, else the shader's default, else zero (black, null texture).
    float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
    float GetFloat(int id) const { return Value(id).x; }
    Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
    Color GetColor(int id) const { return ToColor(Value(id)); }
    Vector4 GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
    Vector4 GetVector(int id) const { return Value(id); }
    std::shared_ptr<Texture2D> GetTexture(std::string_view name) const {
        return GetTexture(Shader::PropertyToID(name));
    }
    std::shared_ptr<Texture2D> GetTexture(int id) const;
    // The shader reads it or a value was set.
    bool HasProperty(std::string_view name) const { return HasProperty(Shader::PropertyToID(name)); }
    bool HasProperty(int id) const;

    // "_Color", the main colour.
    Color color() const { return GetColor(ColorId()); }
    void SetMainColor(const Color& c) { SetColor(ColorId(), c); }

    BlendMode blendMode = BlendMode::Opaque;
    CullMode cullMode = CullMode::Back;
    // Unset: opaque materials write depth, blended ones do not.
    std::optional<bool> depthWrite;
    // Unset: 2000 for opaque, 3000 for blended materials. Higher queues draw later.
    std::optional<int> renderQueue;
    bool WritesDepth() const { return depthWrite.value_or(blendMode == BlendMode::Opaque); }
    int RenderQueue() const { return renderQueue.value_or(blendMode == BlendMode::Opaque ? 2000 : 3000); }
    bool IsTransparent() const { return RenderQueue() >= 2500; }

    static int ColorId();

private:
    Vector4 Value(int id) const;

    std::shared_ptr<Shader> shader_;
    std::string name_;
};

// Per-renderer (or per material slot) overrides, set on a renderer without touching the shared
// material. An empty block overrides nothing.
class MaterialPropertyBlock : public PropertySetters {
public:
    // Zero (black, null) when the block does not hold the property.
    float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
    float GetFloat(int id) const;
    Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
    Color GetColor(int id) const;
    Vector4 GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
    Vector4 GetVector(int id) const;
    std::shared_ptr<Texture2D> GetTexture(std::string_view name) const {
        return GetTexture(Shader::PropertyToID(name));
    }
    std::shared_ptr<Texture2D> GetTexture(int id) const;
    bool HasProperty(std::string_view name) const {
        return values_.Find(Shader::PropertyToID(name)) != nullptr;
    }
    bool HasProperty(int id) const { return values_.Find(id) != nullptr; }

    void Clear() { values_.Clear(); }
    bool isEmpty() const { return values_.empty(); }
};

// The value a draw uses for property `id` of `material` (see the lookup order above). Null when
// neither block nor the material holds it: the shader's default applies.
const PropertyValue* ResolveProperty(int id, const Material& material,
                                     const MaterialPropertyBlock* rendererBlock,
                                     const MaterialPropertyBlock* slotBlock);

}  // namespace engine
