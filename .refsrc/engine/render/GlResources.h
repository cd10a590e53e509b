#pragma once
// GPU copies of meshes, textures and shader programs, made on first use and refreshed when the
// CPU asset changes. Only valid while the window's GL context lives (GlContext).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/GlContext.h"

namespace engine {

class Mesh;
class Shader;
class Texture2D;

struct GlMesh final : GpuResource {
    ~GlMesh() override;
    unsigned vao = 0, vbo = 0, ebo = 0;
    // 16-bit indices when every vertex can be named that way, else 32-bit.
    unsigned indexType = 0;
    unsigned indexSize = 4;

    // Draws one index range of the mesh; its vertex array must be bound.
    void DrawRange(uint32_t indexStart, uint32_t indexCount) const;
};

struct GlTexture final : GpuResource {
    ~GlTexture() override;
    unsigned id = 0;
};

struct GlUniform {
    int location = -1;
    int propertyId = -1;
    unsigned glType = 0;
    int textureUnit = -1;
};

// The engine's own uniforms of a program, located once when it links; -1 where the shader does
// not use one.
struct GlEngineUniforms {
    int viewProj = -1, cameraPos = -1, cameraForward = -1;              // per camera
    int sunDirection = -1, sunColor = -1, ambient = -1, fogColor = -1;  // per camera
    int shadowMatrix = -1, shadowParams = -1, shadowTexel = -1;         // per camera
    int fog = -1;                                                       // per draw
    int model = -1, normalMatrix = -1, receiveShadows = -1;             // per item
};

struct GlProgram final : GpuResource {
    ~GlProgram() override;
    unsigned id = 0;
    bool failed = false;
    std::vector<GlUniform> properties;  // uniforms that are shader properties
    GlEngineUniforms engine;
    uint64_t frameStamp = 0;  // frame whose shared uniforms are set
};

// The texture unit the shadow map lives on; property textures use the units below it.
inline constexpr int kShadowTextureUnit = 7;

class GlResources {
public:
    static GlMesh* Upload(const Mesh& mesh);
    static unsigned Texture(const Texture2D& texture);
    // Compiles and links on first use; logs the compiler's message once and returns null when
    // the shader does not build.
    static GlProgram* Program(const Shader& shader);
    // For the renderer's own programs (sky, shadow depth, UI). Sources are bodies without a
    // #version line: the current ShaderDialect's header goes in front.
    static unsigned BuildProgram(const std::string& name, const std::string& vertex,
                                 const std::string& fragment);
};

}  // namespace engine
