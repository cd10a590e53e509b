#pragma once
// A shader program description: GLSL sources written once for both dialects (bodies without a
// #version line, see ShaderDialect) and the named properties it reads, with their defaults. The GL renderer
// compiles it on first use. Property names double as the GLSL uniform names ("_Color", "_Glow"...), so a
// material property reaches the shader by name.
//
// Built-in shaders (Shader::Find):
//   "Lit"      sun light, ambient, shadows, linear fog; albedo = _Color × vertex colour × _MainTex;
//              _EmissionColor × _Glow added unlit; _Smoothness gives a highlight.
//   "Unlit"    _Color × vertex colour × _MainTex, fogged.
//   "CarPaint" Lit, but the vertex colour (or _MaskTex when _UseMaskTex is 1) is a paint mask:
//              its red, green and blue choose _DecalPrimaryColor, _DecalSecondaryColor and
//              _DecalTertiaryColor; unmasked parts keep _Color alone.
//   "Particles" unlit vertex colour × _Color × _MainTex, for billboards and trails; additive
//              materials fade into fog instead of taking its colour.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Types.h"
#include "engine/render/GlContext.h"
#include "engine/render/PropertySheet.h"

namespace engine {

class Texture2D;

struct ShaderProperty {
    std::string name;
    int id = -1;
    PropertyType type = PropertyType::Float;
    Vector4 defaultValue{0.0f};
    std::shared_ptr<Texture2D> defaultTexture;  // textures: white unless said
};

class Shader {
public:
    Shader(std::string name, std::string vertexSource, std::string fragmentSource,
           std::vector<ShaderProperty> properties, bool lit);

    // A built-in shader by name; null for an unknown name.
    static std::shared_ptr<Shader> Find(std::string_view name);
    static int PropertyToID(std::string_view name) { return PropertySheet::PropertyToID(name); }

    const std::string& name() const { return name_; }
    const std::string& vertexSource() const { return vertexSource_; }
    const std::string& fragmentSource() const { return fragmentSource_; }
    const std::vector<ShaderProperty>& properties() const { return properties_; }
    const ShaderProperty* FindProperty(int id) const;
    bool lit() const { return lit_; }

    std::shared_ptr<GpuResource>& gpu() const { return gpu_; }

private:
    std::string name_;
    std::string vertexSource_;
    std::string fragmentSource_;
    std::vector<ShaderProperty> properties_;
    bool lit_;
    mutable std::shared_ptr<GpuResource> gpu_;
};

}  // namespace engine
