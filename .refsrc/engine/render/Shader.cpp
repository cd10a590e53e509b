/*
 * Holds the GLSL text of the built-in shaders and the table that finds them by name. Each fragment
 * source is kSurfaceCommon followed by a short body, and all of them share kSurfaceVertex, so the
 * varyings written by the vertex shader must match the inputs declared in the common part.
 * BuildLibrary pairs each source with a property list whose names repeat the uniforms in the GLSL;
 * a uniform renamed on one side must be renamed on the other. Find builds the table on its first
 * call and hands out the same Shader objects from then on.
 */
#include "engine/render/Shader.h"

#include <map>

#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// Shared by every built-in surface shader. Attribute locations are fixed so one vertex layout
// serves all meshes.
constexpr const char* kSurfaceVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;

uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform mat4 uShadowMatrix;
uniform vec4 _MainTex_ST;

out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
out vec4 vShadowPos;

void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUV = aUV * _MainTex_ST.xy + _MainTex_ST.zw;
    vColor = aColor;
    vShadowPos = uShadowMatrix * world;
    gl_Position = uViewProj * world;
}
)";

// Lighting, shadows and fog, pasted in front of each surface fragment shader.
constexpr const char* kSurfaceCommon = R"(in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in vec4 vShadowPos;
out vec4 fragColor;

uniform vec3 uCameraPos;
uniform vec3 uCameraForward;
uniform vec3 uSunDirection;   // the way the light travels
uniform vec3 uSunColor;       // colour × intensity, zero when there is no sun
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec4 uFog;            // x: mode (0 off, 1 blend to colour, 2 fade out), y: start, z: end
uniform sampler2DShadow uShadowMap;
uniform vec4 uShadowParams;   // x: on, y: strength, z: depth bias, w: 1 for the wide filter
uniform float uShadowTexel;
uniform float uReceiveShadows;

float FogFactor() {
    float depth = dot(vWorldPos - uCameraPos, uCameraForward);
    return clamp((uFog.z - depth) / max(uFog.z - uFog.y, 1e-4), 0.0, 1.0);
}

vec3 ApplyFog(vec3 color) {
    if (uFog.x < 0.5) return color;
    float f = FogFactor();
    if (uFog.x > 1.5) return color * f;
    return mix(uFogColor, color, f);
}

float SunShadow(vec3 n) {
    if (uShadowParams.x < 0.5 || uReceiveShadows < 0.5) return 1.0;
    vec3 p = vShadowPos.xyz / vShadowPos.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float slope = 1.0 - clamp(dot(n, -uSunDirection), 0.0, 1.0);
    float bias = uShadowParams.z * (1.0 + 3.0 * slope);
    // Each lookup compares the four nearest texels and blends them, so one tap already gives a
    // soft edge; the wide filter takes four such taps a texel apart on the diagonals.
    vec3 at = vec3(p.xy, p.z - bias);
    if (uShadowParams.w < 0.5) return mix(1.0, texture(uShadowMap, at), uShadowParams.y);
    float o = uShadowTexel;
    float lit = texture(uShadowMap, at + vec3(-o, -o, 0.0)) + texture(uShadowMap, at + vec3(o, -o, 0.0)) +
                texture(uShadowMap, at + vec3(-o, o, 0.0)) + texture(uShadowMap, at + vec3(o, o, 0.0));
    return mix(1.0, 0.25 * lit, uShadowParams.y);
}

vec3 Light(vec3 albedo, float smoothness, out float shadow) {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 l = -uSunDirection;
    float ndl = max(dot(n, l), 0.0);
    shadow = ndl > 0.0 ? SunShadow(n) : 1.0;
    vec3 v = normalize(uCameraPos - vWorldPos);
    vec3 h = normalize(l + v);
    float shininess = exp2(10.0 * smoothness + 1.0);
    float specular = pow(max(dot(n, h), 0.0), shininess) * smoothness * ndl;
    return albedo * (uAmbient + uSunColor * ndl * shadow) + uSunColor * specular * shadow;
}
)";

// Relies on the common part for vUV, vColor, fragColor, Light and ApplyFog, so it cannot compile
// by itself. Emission is added after lighting, so shadows do not darken it, but before fog, so fog
// still covers it.
constexpr const char* kLitFragment = R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _EmissionColor;
uniform float _Glow;
uniform float _Smoothness;

void main() {
    vec4 albedo = _Color * vColor * texture(_MainTex, vUV);
    float shadow;
    vec3 color = Light(albedo.rgb, _Smoothness, shadow) + _EmissionColor.rgb * _Glow;
    fragColor = vec4(ApplyFog(color), albedo.a);
}
)";

// Whatever the mask leaves unpainted is filled with white, which keeps _Color unchanged there. A
// mask of (0.5, 0.25, 0) gives half the primary colour, a quarter of the secondary and a quarter
// white; a black mask gives plain white. The sum is capped at 1 so that overlapping channels
// cannot make the white share negative. Unlike in Lit, the vertex colour is not multiplied into
// the albedo, because here it serves as the mask.
constexpr const char* kCarPaintFragment = R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform sampler2D _MaskTex;
uniform float _UseMaskTex;
uniform vec4 _DecalPrimaryColor;
uniform vec4 _DecalSecondaryColor;
uniform vec4 _DecalTertiaryColor;
uniform vec4 _EmissionColor;
uniform float _Glow;
uniform float _Smoothness;

void main() {
    vec3 mask = _UseMaskTex > 0.5 ? texture(_MaskTex, vUV).rgb : vColor.rgb;
    float painted = min(mask.r + mask.g + mask.b, 1.0);
    vec4 paint = _DecalPrimaryColor * mask.r + _DecalSecondaryColor * mask.g + _DecalTertiaryColor * mask.b;
    paint = paint + vec4(1.0) * (1.0 - painted);
    vec4 albedo = _Color * paint * texture(_MainTex, vUV);
    float shadow;
    vec3 color = Light(albedo.rgb, _Smoothness, shadow) + _EmissionColor.rgb * _Glow;
    fragColor = vec4(ApplyFog(color), albedo.a);
}
)";

// Skips Light altogether, so sun, ambient and shadow uniforms have no effect on it. Fog changes
// the colour but not the alpha.
constexpr const char* kUnlitFragment = R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;

void main() {
    vec4 c = _Color * vColor * texture(_MainTex, vUV);
    fragColor = vec4(ApplyFog(c.rgb), c.a);
}
)";

// Particles fade out as they come near the camera: a puff of smoke right in front of the lens
// would otherwise fill half the screen.
constexpr const char* kParticlesFragment = R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _NearFade;  // x: depth in front of the camera where particles are gone, y: where whole

void main() {
    vec4 c = _Color * vColor * texture(_MainTex, vUV);
    float depth = dot(vWorldPos - uCameraPos, uCameraForward);
    c.a *= clamp((depth - _NearFade.x) / max(_NearFade.y - _NearFade.x, 1e-4), 0.0, 1.0);
    fragColor = vec4(ApplyFog(c.rgb), c.a);
}
)";

// Builds one property entry, taking its id from the same name table that Shader::PropertyToID
// uses, so lookups by id match. A texture property without a given texture falls back to white,
// which leaves a multiplied colour as it is. Float defaults are passed in the x component.
ShaderProperty Prop(const char* name, PropertyType type, Vector4 def = Vector4(0.0f),
                    const std::shared_ptr<Texture2D>& tex = nullptr) {
    ShaderProperty p;
    p.name = name;
    p.id = PropertySheet::PropertyToID(name);
    p.type = type;
    p.defaultValue = def;
    if (type == PropertyType::Texture) p.defaultTexture = tex ? tex : Texture2D::White();
    return p;
}

// The properties that every built-in shader needs, since the shared vertex shader reads
// _MainTex_ST: xy scales the UV and zw shifts it. The default keeps UVs as they are, while (2, 2,
// 0.5, 0) would turn a u of 0.25 into 1.0.
std::vector<ShaderProperty> SurfaceProperties() {
    return {
        Prop("_Color", PropertyType::Color, Vector4(1.0f)),
        Prop("_MainTex", PropertyType::Texture),
        Prop("_MainTex_ST", PropertyType::Vector, Vector4(1, 1, 0, 0)),
    };
}

// The transparent comparator std::less<> lets Find search with a string_view without building a
// std::string. The last constructor argument marks the shaders whose body calls Light.
std::map<std::string, std::shared_ptr<Shader>, std::less<>> BuildLibrary() {
    std::map<std::string, std::shared_ptr<Shader>, std::less<>> lib;
    std::string common = kSurfaceCommon;

    auto lit = SurfaceProperties();
    // Black emission with a _Glow of 1 adds nothing, yet setting the emission colour alone is
    // enough to make a material glow.
    lit.push_back(Prop("_EmissionColor", PropertyType::Color, Vector4(0, 0, 0, 1)));
    lit.push_back(Prop("_Glow", PropertyType::Float, Vector4(1, 0, 0, 0)));
    // The highlight's exponent is 2 to the power of 10 × smoothness + 1, so 0.1 gives 4: a broad
    // highlight, which is also scaled by 0.1. At 0 there is no highlight.
    lit.push_back(Prop("_Smoothness", PropertyType::Float, Vector4(0.1f, 0, 0, 0)));
    lib["Lit"] = std::make_shared<Shader>("Lit", kSurfaceVertex, common + kLitFragment, lit, true);

    // Copied once the Lit list is complete, so CarPaint has all of its properties too. One added
    // to Lit further down would be missing here.
    auto paint = lit;
    paint.push_back(Prop("_MaskTex", PropertyType::Texture));
    // Defaults to 0, so the vertex colour is the mask until a material sets this above 0.5.
    paint.push_back(Prop("_UseMaskTex", PropertyType::Float));
    paint.push_back(Prop("_DecalPrimaryColor", PropertyType::Color, Vector4(1.0f)));
    paint.push_back(Prop("_DecalSecondaryColor", PropertyType::Color, Vector4(1.0f)));
    paint.push_back(Prop("_DecalTertiaryColor", PropertyType::Color, Vector4(1.0f)));
    lib["CarPaint"] =
        std::make_shared<Shader>("CarPaint", kSurfaceVertex, common + kCarPaintFragment, paint, true);

    lib["Unlit"] = std::make_shared<Shader>("Unlit", kSurfaceVertex, common + kUnlitFragment,
                                            SurfaceProperties(), false);
    auto particles = SurfaceProperties();
    // Gone at a depth of 1.5 and whole from 4.5 on; at a depth of 3 the alpha is multiplied by (3
    // - 1.5) / 3 = 0.5.
    particles.push_back(Prop("_NearFade", PropertyType::Vector, Vector4(1.5f, 4.5f, 0, 0)));
    lib["Particles"] =
        std::make_shared<Shader>("Particles", kSurfaceVertex, common + kParticlesFragment, particles, false);
    return lib;
}

}  // namespace

// Only stores the description; nothing is compiled here. The sources must come without a #version
// line, because the dialect header is put in front of them.
Shader::Shader(std::string name, std::string vertexSource, std::string fragmentSource,
               std::vector<ShaderProperty> properties, bool lit)
    : name_(std::move(name)),
      vertexSource_(std::move(vertexSource)),
      fragmentSource_(std::move(fragmentSource)),
      properties_(std::move(properties)),
      lit_(lit) {}

// The table is a local static, built once on the first call. Callers asking for the same name
// share one Shader and therefore its gpu() slot. Names are case-sensitive.
std::shared_ptr<Shader> Shader::Find(std::string_view name) {
    static const auto library = BuildLibrary();
    auto it = library.find(name);
    return it == library.end() ? nullptr : it->second;
}

// A linear search, which suits such short lists. The pointer leads into properties_, so it is
// valid only while the shader lives.
const ShaderProperty* Shader::FindProperty(int id) const {
    for (const ShaderProperty& p : properties_)
        if (p.id == id) return &p;
    return nullptr;
}

}  // namespace engine
