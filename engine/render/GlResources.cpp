/*
 * Turns meshes, textures and shaders into OpenGL objects on first use and refills them when their
 * data changes. Upload, Texture and Program each ask Fresh for the copy kept in the asset's own
 * gpu() slot, return it when its context and version still match, and otherwise rebuild it and
 * record the version. The slot owns the copy, so returned pointers are borrowed. A rebuild needs
 * the context to be current and disturbs its bindings.
 */
#include "engine/render/GlResources.h"

#include "engine/render/GlApi.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/PropertySheet.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderDialect.h"
#include "engine/render/Texture2D.h"

namespace engine {

// Names are freed only while the context that made them lives; in a later context the same numbers
// could belong to other objects.
GlMesh::~GlMesh() {
    if (!GlContext::IsAlive(contextGeneration)) return;
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ebo);
}

GlTexture::~GlTexture() {
    if (GlContext::IsAlive(contextGeneration)) glDeleteTextures(1, &id);
}

GlProgram::~GlProgram() {
    if (GlContext::IsAlive(contextGeneration) && id != 0) glDeleteProgram(id);
}

namespace {

// Finds or creates the copy in the slot. An empty slot or one of another type casts to null and so
// gets a new object, just as a generation mismatch does.
template <typename T>
T* Fresh(std::shared_ptr<GpuResource>& slot, uint64_t version, bool* rebuild) {
    // A copy from a previous context is stale: its names mean nothing in this one.
    auto* current = dynamic_cast<T*>(slot.get());
    if (current && current->contextGeneration == GlContext::Generation()) {
        *rebuild = current->version != version;
        // The context is the same, so the names are kept even when the version differs, and the
        // caller refills them in place.
        return current;
    }
    auto made = std::make_shared<T>();
    made->contextGeneration = GlContext::Generation();
    T* raw = made.get();
    // This drops the slot's hold on the old copy, whose destructor checks its own generation
    // before it deletes anything.
    slot = std::move(made);
    *rebuild = true;
    return raw;
}

// Returns the shader's name, or 0 after logging the error and deleting the shader; GL never gives
// out 0 as a shader name, so callers can test for it.
unsigned Compile(GLenum type, const std::string& body, const std::string& name) {
    unsigned s = glCreateShader(type);
    ShaderStage stage = type == GL_VERTEX_SHADER ? ShaderStage::Vertex : ShaderStage::Fragment;
    std::string source = ShaderDialect::Compose(ShaderDialect::Current(), stage, body);
    // Points into source, which must live until glShaderSource has copied the text. The null
    // length array below means the text ends at its terminator.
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

GlMesh* GlResources::Upload(const Mesh& mesh) {
    bool rebuild = false;
    GlMesh* gm = Fresh<GlMesh>(mesh.gpu(), mesh.version(), &rebuild);
    if (!rebuild) return gm;
    // Names are made once per context; a later version of the mesh refills the same buffers.
    if (gm->vao == 0) {
        glGenVertexArrays(1, &gm->vao);
        glGenBuffers(1, &gm->vbo);
        glGenBuffers(1, &gm->ebo);
    }
    // Interleaved position, normal, uv, colour; absent streams get neutral values.
    const auto& v = mesh.vertices();
    const auto& n = mesh.normals();
    const auto& uv = mesh.uv();
    const auto& c = mesh.colors();
    std::vector<float> data;
    data.reserve(v.size() * 12);
    for (size_t i = 0; i < v.size(); ++i) {
        data.insert(data.end(), {v[i].x, v[i].y, v[i].z});
        // Each stream is tested per vertex, so a short one is padded instead of read past its end:
        // with 4 vertices and 3 normals, the last vertex gets (0, 1, 0).
        if (i < n.size())
            data.insert(data.end(), {n[i].x, n[i].y, n[i].z});
        else
            data.insert(data.end(), {0.0f, 1.0f, 0.0f});
        if (i < uv.size())
            data.insert(data.end(), {uv[i].x, uv[i].y});
        else
            data.insert(data.end(), {0.0f, 0.0f});
        if (i < c.size())
            data.insert(data.end(), {c[i].r, c[i].g, c[i].b, c[i].a});
        else
            data.insert(data.end(), {1.0f, 1.0f, 1.0f, 1.0f});
    }
    // The vertex array records the element buffer and the attribute pointers, so it has to be
    // bound before both are set.
    glBindVertexArray(gm->vao);
    glBindBuffer(GL_ARRAY_BUFFER, gm->vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gm->ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(uint32_t)),
                 mesh.indices().data(), GL_DYNAMIC_DRAW);
    const GLsizei stride = 12 * sizeof(float);
    const int sizes[4] = {3, 3, 2, 4};
    size_t offset = 0;
    // Offsets run 0, 3, 6, 8 floats, or 0, 12, 24, 32 bytes into a 48-byte vertex. The indices 0
    // to 3 must match the locations bound in BuildProgram.
    for (int a = 0; a < 4; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offset * sizeof(float)));
        offset += sizes[a];
    }
    // Unbound so that a later element buffer binding can't change this mesh.
    glBindVertexArray(0);
    gm->version = mesh.version();
    return gm;
}

unsigned GlResources::Texture(const Texture2D& texture) {
    bool rebuild = false;
    GlTexture* gt = Fresh<GlTexture>(texture.gpu(), texture.version(), &rebuild);
    if (!rebuild) return gt->id;
    if (gt->id == 0) glGenTextures(1, &gt->id);
    glBindTexture(GL_TEXTURE_2D, gt->id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.pixels().data());
    bool mips = texture.filterMode == FilterMode::Trilinear;
    if (mips) glGenerateMipmap(GL_TEXTURE_2D);
    GLint mag = texture.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    // GL's default minifying filter expects mipmaps, and a texture without them would be
    // incomplete, so the filter is set in both cases.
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
    // Both stages are compiled before either is checked, so one run logs the errors of both.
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
    // Locations take effect only at the next link, so these calls must come before it.
    glBindAttribLocation(p, 0, "aPosition");
    glBindAttribLocation(p, 1, "aNormal");
    glBindAttribLocation(p, 2, "aUV");
    glBindAttribLocation(p, 3, "aColor");
    glLinkProgram(p);
    // Attached shaders are only marked for deletion here and go when the program does.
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

GlProgram* GlResources::Program(const Shader& shader) {
    bool rebuild = false;
    GlProgram* gp = Fresh<GlProgram>(shader.gpu(), 1, &rebuild);
    if (!rebuild) return gp->failed ? nullptr : gp;
    // Set before the build so that a failure is remembered too: later calls return null without
    // compiling or logging again until the context changes.
    gp->version = 1;
    gp->id = BuildProgram(shader.name(), shader.vertexSource(), shader.fragmentSource());
    if (gp->id == 0) {
        gp->failed = true;
        return nullptr;
    }
    // glUniform1i writes to the program in use, so the sampler units below need this one bound.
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
        // Built-ins and members of uniform blocks are active but have no location.
        if (location < 0) continue;
        // A leading underscore marks a material property, which is matched to property sheets by
        // id.
        if (name[0] == '_') {
            GlUniform u;
            u.location = location;
            u.propertyId = PropertySheet::PropertyToID(name);
            u.glType = type;
            // Units are handed out from 0 upwards and stop below kShadowTextureUnit, which is kept
            // for the shadow map.
            if (type == GL_SAMPLER_2D && nextUnit < kShadowTextureUnit) {
                u.textureUnit = nextUnit++;
                glUniform1i(location, u.textureUnit);
            }
            gp->properties.push_back(u);
        } else if (type == GL_SAMPLER_2D_SHADOW) {
            glUniform1i(location, kShadowTextureUnit);
        }
    }
    // A uniform the shader lacks gives -1, which glUniform calls ignore.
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
