/*
 * Turns CPU assets into GL objects that are cached on the asset itself. Each asset carries a slot;
 * Fresh looks there for a copy that belongs to the current context and tells the caller whether
 * its contents must be sent again. Upload, Texture and Program then return at once on a hit, or
 * fill the copy and record the version they filled it from. Program goes through BuildProgram,
 * which compiles both stages and links them. A destructor frees its GL names only while the
 * context that made them lives, so assets may outlast the window.
 */
#include "engine/render/GlResources.h"

#include "engine/render/GlApi.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/PropertySheet.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderDialect.h"
#include "engine/render/Texture2D.h"

namespace engine {

GlMesh::~GlMesh() {
    if (!GlContext::IsAlive(contextGeneration)) return;
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ebo);
}

// The offset handed to GL is in bytes, so the start index is scaled by the size Upload chose:
// index 6 lies at byte 12 with 16-bit indices and at byte 24 with 32-bit ones.
void GlMesh::DrawRange(uint32_t indexStart, uint32_t indexCount) const {
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), indexType,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(indexStart) * indexSize));
}

GlTexture::~GlTexture() {
    if (GlContext::IsAlive(contextGeneration)) glDeleteTextures(1, &id);
}

GlProgram::~GlProgram() {
    if (GlContext::IsAlive(contextGeneration) && id != 0) glDeleteProgram(id);
}

namespace {

// Finds the slot's copy or replaces it with an empty one, and sets rebuild when the caller has to
// fill it. A kept copy with an old version keeps its GL names, so only its contents are replaced.
// The returned pointer is owned by the slot and dies when the slot is replaced.
template <typename T>
T* Fresh(std::shared_ptr<GpuResource>& slot, uint64_t version, bool* rebuild) {
    // A copy from a previous context is stale: its names mean nothing in this one.
    auto* current = dynamic_cast<T*>(slot.get());
    if (current && current->contextGeneration == GlContext::Generation()) {
        *rebuild = current->version != version;
        return current;
    }
    auto made = std::make_shared<T>();
    made->contextGeneration = GlContext::Generation();
    T* raw = made.get();
    // This may destroy a copy from an earlier context. Its destructor checks that copy's own
    // generation, so it does not delete names that now belong to objects of the current context.
    slot = std::move(made);
    *rebuild = true;
    return raw;
}

// Returns the shader's name, or 0 after logging the driver's message. The caller owns the result
// and must delete it.
unsigned Compile(GLenum type, const std::string& body, const std::string& name) {
    unsigned s = glCreateShader(type);
    ShaderStage stage = type == GL_VERTEX_SHADER ? ShaderStage::Vertex : ShaderStage::Fragment;
    std::string source = ShaderDialect::Compose(ShaderDialect::Current(), stage, body);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    int ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof(log), nullptr, log);
        Log::Error("Shader " + name + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                   " does not compile: " + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

// Writes the vertices into one interleaved buffer, picks the index width and describes the layout
// in the vertex array. A call that rebuilds leaves no vertex array bound, while a hit leaves the
// bindings alone, so a caller has to bind the vertex array before DrawRange.
GlMesh* GlResources::Upload(const Mesh& mesh) {
    bool rebuild = false;
    GlMesh* gm = Fresh<GlMesh>(mesh.gpu(), mesh.version(), &rebuild);
    if (!rebuild) return gm;
    if (gm->vao == 0) {
        glGenVertexArrays(1, &gm->vao);
        glGenBuffers(1, &gm->vbo);
        glGenBuffers(1, &gm->ebo);
    }
    // Interleaved and packed, 28 bytes a vertex: position (3 floats), normal (10:10:10:2 signed
    // normalised), uv (2 floats), colour (4 bytes, unsigned normalised). A colour outside 0..1
    // (a glow brighter than white) keeps 4 floats for the whole mesh. Absent streams get neutral
    // values. The driver's copy is what the GPU (or, in software, the rasteriser) reads, so a
    // smaller vertex is less memory and less to fetch.
    const auto& v = mesh.vertices();
    const auto& n = mesh.normals();
    const auto& uv = mesh.uv();
    const auto& c = mesh.colors();
    bool wideColour = false;
    // The test is negated so that NaN also counts as out of range and selects the wide layout.
    for (const Color& col : c)
        for (float x : {col.r, col.g, col.b, col.a}) wideColour = wideColour || !(x >= 0.0f && x <= 1.0f);
    // Position, normal and uv take 24 bytes in both layouts; colour adds 16 bytes as floats or 4
    // as bytes.
    const std::size_t stride = wideColour ? 40 : 28;
    std::vector<unsigned char> data(v.size() * stride);
    // A normal too short to be normalised becomes straight up, which avoids dividing by zero. Each
    // component is scaled to -511..511 and kept as 10 bits of two's complement: -1 becomes -511,
    // stored as 513. The top two bits stay 0.
    const auto packNormal = [](Vector3 d) {
        const float len = glm::length(d);
        d = len > 1e-12f ? d / len : Vector3(0.0f, 1.0f, 0.0f);
        const auto field = [](float x) {
            return static_cast<uint32_t>(
                static_cast<int32_t>(std::lround(std::clamp(x, -1.0f, 1.0f) * 511.0f)) & 0x3FF);
        };
        return field(d.x) | (field(d.y) << 10) | (field(d.z) << 20);
    };
    // Clamping comes before rounding so the result fits a byte: 0.5 gives 127.5, which rounds to
    // 128.
    const auto unorm = [](float x) {
        return static_cast<unsigned char>(std::lround(std::clamp(x, 0.0f, 1.0f) * 255.0f));
    };
    for (std::size_t i = 0; i < v.size(); ++i) {
        unsigned char* at = data.data() + i * stride;
        std::memcpy(at, &v[i], 12);
        const uint32_t normal = packNormal(i < n.size() ? n[i] : Vector3(0.0f, 1.0f, 0.0f));
        std::memcpy(at + 12, &normal, 4);
        const Vector2 t = i < uv.size() ? uv[i] : Vector2(0.0f);
        std::memcpy(at + 16, &t, 8);
        const Color col = i < c.size() ? c[i] : Color(1.0f, 1.0f, 1.0f, 1.0f);
        if (wideColour) {
            const float wide[4] = {col.r, col.g, col.b, col.a};
            std::memcpy(at + 24, wide, 16);
        } else {
            const unsigned char narrow[4] = {unorm(col.r), unorm(col.g), unorm(col.b), unorm(col.a)};
            std::memcpy(at + 24, narrow, 4);
        }
    }
    // The vertex array has to be bound first, because it records the element buffer binding and
    // the attribute pointers made below.
    glBindVertexArray(gm->vao);
    glBindBuffer(GL_ARRAY_BUFFER, gm->vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size()), data.data(), GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gm->ebo);
    const auto& indices = mesh.indices();
    // With 65535 vertices the highest index is 65534, which still fits 16 bits. Indices are
    // narrowed without a check, so each must be below the vertex count.
    if (v.size() <= 0xFFFF) {
        std::vector<uint16_t> narrow(indices.begin(), indices.end());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(narrow.size() * sizeof(uint16_t)),
                     narrow.data(), GL_DYNAMIC_DRAW);
        gm->indexType = GL_UNSIGNED_SHORT;
        gm->indexSize = 2;
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_DYNAMIC_DRAW);
        gm->indexType = GL_UNSIGNED_INT;
        gm->indexSize = 4;
    }
    // The pointers are set again on each rebuild because a change in the colours can switch the
    // stride between 28 and 40.
    const auto stride32 = static_cast<GLsizei>(stride);
    for (int a = 0; a < 4; ++a) glEnableVertexAttribArray(a);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride32, reinterpret_cast<void*>(0));
    // GL demands four components for this packed type, although the normal uses just three.
    glVertexAttribPointer(1, 4, GL_INT_2_10_10_10_REV, GL_TRUE, stride32, reinterpret_cast<void*>(12));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride32, reinterpret_cast<void*>(16));
    if (wideColour)
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride32, reinterpret_cast<void*>(24));
    else
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride32, reinterpret_cast<void*>(24));
    glBindVertexArray(0);
    gm->version = mesh.version();
    return gm;
}

// A rebuild binds the texture to whichever unit is active and leaves it there; a hit binds
// nothing. Callers therefore bind the returned name themselves. Filter and wrap modes are read
// only during a rebuild, so a change to them reaches GL with the next version.
unsigned GlResources::Texture(const Texture2D& texture) {
    bool rebuild = false;
    GlTexture* gt = Fresh<GlTexture>(texture.gpu(), texture.version(), &rebuild);
    if (!rebuild) return gt->id;
    if (gt->id == 0) glGenTextures(1, &gt->id);
    glBindTexture(GL_TEXTURE_2D, gt->id);
    // Rows are tightly packed, so GL must not assume padding between them.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.pixels().data());
    bool mips = texture.filterMode == FilterMode::Trilinear;
    if (mips) glGenerateMipmap(GL_TEXTURE_2D);
    GLint mag = texture.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    // Without mipmaps the minifying filter must be a plain one: GL's default expects mipmaps and
    // would treat the texture as incomplete.
    GLint min = mips ? GL_LINEAR_MIPMAP_LINEAR : mag;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    GLint wrap = texture.wrapMode == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    gt->version = texture.version();
    return gt->id;
}

unsigned GlResources::BuildProgram(const std::string& name, const std::string& vertex,
                                   const std::string& fragment) {
    // Both stages are compiled before either result is tested, so errors in both are logged in one
    // go.
    unsigned vs = Compile(GL_VERTEX_SHADER, vertex, name);
    unsigned fs = Compile(GL_FRAGMENT_SHADER, fragment, name);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    unsigned p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    // Locations take effect at link time, so they are bound before it, and they match the
    // attribute numbers in Upload. A layout qualifier in the shader text takes precedence over
    // these.
    glBindAttribLocation(p, 0, "aPosition");
    glBindAttribLocation(p, 1, "aNormal");
    glBindAttribLocation(p, 2, "aUV");
    glBindAttribLocation(p, 3, "aColor");
    glLinkProgram(p);
    // Attached shaders are only marked for deletion here; GL releases them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    int ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof(log), nullptr, log);
        Log::Error("Shader " + name + " does not link: " + log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// The version is fixed at 1, so a shader is built once per context. A failed build is remembered
// in the copy, and later calls return null without compiling or logging again.
GlProgram* GlResources::Program(const Shader& shader) {
    bool rebuild = false;
    GlProgram* gp = Fresh<GlProgram>(shader.gpu(), 1, &rebuild);
    if (!rebuild) return gp->failed ? nullptr : gp;
    gp->version = 1;
    gp->id = BuildProgram(shader.name(), shader.vertexSource(), shader.fragmentSource());
    if (gp->id == 0) {
        gp->failed = true;
        return nullptr;
    }
    // Sampler units are set with glUniform1i, which acts on the program in use. The function ends
    // with no program in use, so a first build drops whatever the caller had selected.
    glUseProgram(gp->id);
    int count = 0;
    glGetProgramiv(gp->id, GL_ACTIVE_UNIFORMS, &count);
    int nextUnit = 0;
    for (int i = 0; i < count; ++i) {
        char name[128] = {};
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(gp->id, static_cast<GLuint>(i), sizeof(name), &length, &size, &type, name);
        int location = glGetUniformLocation(gp->id, name);
        if (location < 0) continue;
        // A leading underscore marks a uniform as a shader property.
        if (name[0] == '_') {
            GlUniform u;
            u.location = location;
            u.propertyId = PropertySheet::PropertyToID(name);
            u.glType = type;
            // Property samplers take units 0 to 6 in the order GL lists them. Further ones keep
            // textureUnit at -1.
            if (type == GL_SAMPLER_2D && nextUnit < kShadowTextureUnit) {
                u.textureUnit = nextUnit++;
                glUniform1i(location, u.textureUnit);
            }
            gp->properties.push_back(u);
        } else if (type == GL_SAMPLER_2D_SHADOW) {
            glUniform1i(location, kShadowTextureUnit);
        }
    }
    const auto at = [gp](const char* name) { return glGetUniformLocation(gp->id, name); };
    gp->engine = {.viewProj = at("uViewProj"),
                  .cameraPos = at("uCameraPos"),
                  .cameraForward = at("uCameraForward"),
                  .sunDirection = at("uSunDirection"),
                  .sunColor = at("uSunColor"),
                  .ambient = at("uAmbient"),
                  .fogColor = at("uFogColor"),
                  .shadowMatrix = at("uShadowMatrix"),
                  .shadowParams = at("uShadowParams"),
                  .shadowTexel = at("uShadowTexel"),
                  .fog = at("uFog"),
                  .model = at("uModel"),
                  .normalMatrix = at("uNormalMatrix"),
                  .receiveShadows = at("uReceiveShadows")};
    glUseProgram(0);
    return gp;
}

}  // namespace engine
