/*
 * Draws a camera's items with OpenGL: Render culls, fills the sun's shadow map, clears, sorts the
 * sub-meshes into a list and draws them with the sky in between. BeginFrame may redirect the scene
 * into a multisampled target; Clear, Render and PostBlur then draw there until EndFrame resolves
 * it into the window. The GL objects live in Impl, made in the constructor or on demand, and
 * belong to the context whose generation number was stored at construction. Once that context is
 * gone the methods leave GL alone.
 */
#include "engine/render/GlRenderer.h"

#include "engine/render/GlApi.h"

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/GeometryUtility.h"
#include "engine/render/GlResources.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/SunShadowView.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// One triangle made from gl_VertexID, with corners (-1, -1), (3, -1) and (-1, 3), covers the
// screen without any vertex data. Its z equals its w, which puts it at the far plane, so a
// GL_LEQUAL test lets it through only where no nearer depth has been written.
constexpr const char* kSkyVertex = R"(out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The pixel is unprojected at the near and far planes, and the difference gives the view ray; its
// height y picks the colour. Powers below one make the colour leave the horizon quickly: at y =
// 0.1, pow(0.1, 0.6) is about 0.25, so a quarter of the top colour is already mixed in.
constexpr const char* kSkyFragment = R"(in vec2 vNdc;
out vec4 fragColor;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec4 uFogColor;  // w: 1 when fog is on
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec4 near = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - near.xyz / near.w);
    float y = dir.y;
    vec3 c = y >= 0.0 ? mix(uHorizon, uTop, pow(y, 0.6)) : mix(uHorizon, uGround, pow(-y, 0.4));
    // With fog the horizon melts into the fog colour, so fogged scenery meets the sky seamlessly.
    if (uFogColor.w > 0.5) c = mix(uFogColor.rgb, c, smoothstep(0.0, 0.3, abs(y)));
    fragColor = vec4(c, 1.0);
}
)";

constexpr const char* kDepthVertex = R"(layout(location = 0) in vec3 aPosition;
uniform mat4 uMVP;
void main() { gl_Position = uMVP * vec4(aPosition, 1.0); }
)";

// Empty because the rasterizer writes the depth by itself and the shadow framebuffer has no colour
// attachment.
constexpr const char* kDepthFragment = R"(void main() {}
)";

// Post effects: a full-screen triangle with uv, a four-tap blur pass and the composite.
constexpr const char* kPostVertex = R"(out vec2 vUv;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// uTexel is one texel of the source in uv units and uOffset a distance in such texels. The source
// is filtered linearly, so a tap between texel centres averages four of them and one pass can
// gather up to sixteen.
constexpr const char* kBlurFragment = R"(in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uTex;
uniform vec2 uTexel;
uniform float uOffset;
void main() {
    vec2 o = uTexel * uOffset;
    fragColor = 0.25 * (texture(uTex, vUv + vec2(o.x, o.y)) + texture(uTex, vUv + vec2(-o.x, o.y)) +
                        texture(uTex, vUv + vec2(o.x, -o.y)) + texture(uTex, vUv + vec2(-o.x, -o.y)));
}
)";

// A uDim of 0 keeps the picture as it is and 1 turns it black.
constexpr const char* kCompositeFragment = R"(in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uTex;
uniform float uDim;
void main() { fragColor = vec4(texture(uTex, vUv).rgb * (1.0 - uDim), 1.0); }
)";

// A location of -1 means that the linked program has no such active uniform; the overloads then do
// nothing, so callers need not test.
void Uniform(int location, const Vector3& v) {
    if (location >= 0) glUniform3f(location, v.x, v.y, v.z);
}
// Sends three components, so the uniform must be a vec3; alpha is dropped.
void Uniform(int location, const Color& c) {
    if (location >= 0) glUniform3f(location, c.r, c.g, c.b);
}
// No transposing is needed, since glm stores matrices by column as GL expects.
void Uniform(int location, const Matrix4x4& m) {
    if (location >= 0) glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(m));
}

// Items queued from here on are drawn after the sky (the blended ones).
constexpr int kSkyQueue = 2500;

// One sub-mesh waiting to be drawn. The pointers borrow from the caller's items and their
// materials, so an entry is good only within the Render call that queued it.
struct Entry {
    const DrawItem* item;
    int subMesh;
    const Material* material;
    // Null when the slot has no overrides of its own.
    const MaterialPropertyBlock* slotBlock;
    const Shader* shader;
    int queue;
    // Distance of the item's box centre along the camera's forward axis, shared by all its
    // sub-meshes.
    float depth;
};

}  // namespace

// GL names and scratch lists kept from frame to frame. A name of 0 means that the object does not
// exist, which the Ensure methods rely on to make each one once.
struct GlRenderer::Impl {
    uint64_t generation = 0;
    // Goes up with each Render that reaches GL, and is compared with a program's frameStamp to
    // tell whether that program has this call's camera and light values.
    uint64_t renderStamp = 0;
    // Bound for the full-screen triangles, which read no attributes; a core profile refuses to
    // draw without a vertex array.
    unsigned emptyVao = 0;
    unsigned skyProgram = 0;
    unsigned depthProgram = 0;
    int depthMvp = -1;
    unsigned shadowFbo = 0, shadowTex = 0;
    int shadowResolution = 0;
    // Takes the culling result when the caller passes no list of its own.
    std::vector<uint8_t> visible;
    std::vector<Entry> entries;
    unsigned blurProgram = 0, compositeProgram = 0;
    unsigned frameTex = 0;  // copy of the frame
    unsigned frameFbo = 0;  // frameTex as a target, for a multisampled frame's copy
    // The multisampled frame: the cameras draw here between BeginFrame and EndFrame, which
    // resolves it into the window. sceneFbo is where the scene goes now (0: the window).
    unsigned msaaFbo = 0, msaaColor = 0, msaaDepth = 0;
    Vector2Int msaaSize{0, 0};
    int msaaSamples = 0;
    unsigned sceneFbo = 0;
    // The blur alternates between these two, because a texture must not be sampled while it is
    // being drawn into.
    unsigned halfTex[2] = {0, 0}, halfFbo[2] = {0, 0};
    Vector2Int postSize{0, 0};

    // Allocates storage without filling it and leaves the texture bound. The filter must be set
    // because GL's default expects mipmaps, and without them the texture would be incomplete.
    // Clamping keeps blur taps beyond an edge from fetching the opposite side.
    static void SetupTexture(unsigned tex, int w, int h) {
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }

    // On a new size the names are kept and only their storage is made again. postSize is stored
    // after both half-size targets prove complete, so a size that failed is tried again on the
    // next call.
    bool EnsurePostTargets(const Vector2Int& size) {
        if (size == postSize && frameTex) return true;
        if (!frameTex) glGenTextures(1, &frameTex);
        SetupTexture(frameTex, size.x, size.y);
        if (!frameFbo) glGenFramebuffers(1, &frameFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, frameFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frameTex, 0);
        for (int i = 0; i < 2; ++i) {
            if (!halfTex[i]) glGenTextures(1, &halfTex[i]);
            // A window one pixel wide would halve to 0, and a texture without area cannot be a
            // render target.
            SetupTexture(halfTex[i], std::max(1, size.x / 2), std::max(1, size.y / 2));
            if (!halfFbo[i]) glGenFramebuffers(1, &halfFbo[i]);
            glBindFramebuffer(GL_FRAMEBUFFER, halfFbo[i]);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, halfTex[i], 0);
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
                glBindFramebuffer(GL_FRAMEBUFFER, 0);
                Log::Error("Blur framebuffer is incomplete; the blur is off");
                return false;
            }
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        postSize = size;
        return true;
    }

    // Needs a live context, which the callers check first. Clearing the size and sample count
    // along with the names makes the next EnsureMultisampled build everything anew.
    void ReleaseMultisampled() {
        if (msaaFbo) glDeleteFramebuffers(1, &msaaFbo);
        if (msaaColor) glDeleteRenderbuffers(1, &msaaColor);
        if (msaaDepth) glDeleteRenderbuffers(1, &msaaDepth);
        msaaFbo = msaaColor = msaaDepth = 0;
        msaaSize = {0, 0};
        msaaSamples = 0;
    }

    // A multisampled colour and depth target of `size`; false (and none kept) when the driver
    // cannot make one, and the frame is then drawn straight into the window.
    bool EnsureMultisampled(const Vector2Int& size, int samples) {
        if (msaaFbo && size == msaaSize && samples == msaaSamples) return true;
        ReleaseMultisampled();
        glGenRenderbuffers(1, &msaaColor);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaColor);
#ifdef __EMSCRIPTEN__
        // WebGL2 resolves only into the same format: the page's canvas has no alpha channel.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGB8, size.x, size.y);
#else
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
#endif
        glGenRenderbuffers(1, &msaaDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth);
        // Depth must have as many samples as colour, or the framebuffer is incomplete.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glGenFramebuffers(1, &msaaFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth);
        bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!ok) {
            ReleaseMultisampled();
            return false;
        }
        msaaSize = size;
        msaaSamples = samples;
        return true;
    }

    // Makes the depth texture the sun's view is drawn into and reallocates it when the resolution
    // changes. shadowResolution is stored only on success, and Render takes its shadow viewport
    // from it.
    bool EnsureShadowMap(int resolution) {
        if (shadowResolution == resolution && shadowFbo) return true;
        if (!shadowTex) glGenTextures(1, &shadowTex);
        glBindTexture(GL_TEXTURE_2D, shadowTex);
        // 16 bits are centimetres over the map's few hundred metres of depth, at half the memory.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, resolution, resolution, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_SHORT, nullptr);
        // Together with the comparison mode below, linear filtering can blend the results of
        // neighbouring comparisons, which softens shadow edges.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Sampling yields a comparison instead of a depth: 1 where the reference is at most the
        // stored depth, so lit, and 0 where something nearer to the sun was drawn.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        if (!shadowFbo) glGenFramebuffers(1, &shadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
        // There is no colour attachment, so drawing and reading colour are switched off; some GL
        // versions call the framebuffer incomplete otherwise.
        const GLenum none = GL_NONE;  // glDrawBuffer is not in WebGL2
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!ok) {
            Log::Error("Shadow map framebuffer is incomplete; shadows are off");
            return false;
        }
        shadowResolution = resolution;
        return true;
    }

    // A value comes from ResolveProperty, which is given the material and both override blocks,
    // then from the shader's default, then from a fallback of white or zero. Each entry sends all
    // its properties, because a program keeps its uniforms and the entry before may have left
    // other values there.
    void SetProperties(const GlProgram& program, const Entry& e) {
        for (const GlUniform& u : program.properties) {
            const PropertyValue* v =
                ResolveProperty(u.propertyId, *e.material, e.item->propertyBlock, e.slotBlock);
            const ShaderProperty* def = v ? nullptr : e.shader->FindProperty(u.propertyId);
            if (u.glType == GL_SAMPLER_2D) {
                if (u.textureUnit < 0) continue;
                const Texture2D* tex = v ? v->texture.get() : (def ? def->defaultTexture.get() : nullptr);
                // This also catches a property that was found but holds no texture: it becomes
                // white and does not go back to the shader's default texture.
                if (!tex) tex = Texture2D::White().get();
                glActiveTexture(GL_TEXTURE0 + u.textureUnit);
                glBindTexture(GL_TEXTURE_2D, GlResources::Texture(*tex));
                continue;
            }
            Vector4 value = v ? v->value : (def ? def->defaultValue : Vector4(0.0f));
            switch (u.glType) {
                case GL_FLOAT:
                    glUniform1f(u.location, value.x);
                    break;
                case GL_FLOAT_VEC2:
                    glUniform2f(u.location, value.x, value.y);
                    break;
                case GL_FLOAT_VEC3:
                    glUniform3f(u.location, value.x, value.y, value.z);
                    break;
                case GL_FLOAT_VEC4:
                    glUniform4f(u.location, value.x, value.y, value.z, value.w);
                    break;
                case GL_INT:
                    // Integers travel in the float x, and the cast cuts off the fraction: 2.9
                    // becomes 2.
                    glUniform1i(u.location, static_cast<int>(value.x));
                    break;
                default:
                    break;
            }
        }
    }
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {
    // Without a context this stays 0, for which IsAlive is false, so the other methods skip their
    // GL work and Render only culls.
    impl_->generation = GlContext::Generation();
    if (impl_->generation == 0) {
        Log::Error("GlRenderer made without a GL context");
        return;
    }
    glGenVertexArrays(1, &impl_->emptyVao);
    // A program number of 0 counts as unavailable later on: the sky becomes a plain horizon
    // colour, shadows are turned off, or PostBlur returns without drawing.
    impl_->skyProgram = GlResources::BuildProgram("Sky", kSkyVertex, kSkyFragment);
    impl_->depthProgram = GlResources::BuildProgram("ShadowDepth", kDepthVertex, kDepthFragment);
    if (impl_->depthProgram) impl_->depthMvp = glGetUniformLocation(impl_->depthProgram, "uMVP");
    impl_->blurProgram = GlResources::BuildProgram("Blur", kPostVertex, kBlurFragment);
    impl_->compositeProgram = GlResources::BuildProgram("BlurComposite", kPostVertex, kCompositeFragment);
}

GlRenderer::~GlRenderer() {
    // The objects went with their context, and in a newer context the same numbers could name
    // somebody else's objects.
    if (!GlContext::IsAlive(impl_->generation)) return;
    glDeleteVertexArrays(1, &impl_->emptyVao);
    if (impl_->skyProgram) glDeleteProgram(impl_->skyProgram);
    if (impl_->depthProgram) glDeleteProgram(impl_->depthProgram);
    if (impl_->shadowFbo) glDeleteFramebuffers(1, &impl_->shadowFbo);
    if (impl_->shadowTex) glDeleteTextures(1, &impl_->shadowTex);
    if (impl_->blurProgram) glDeleteProgram(impl_->blurProgram);
    if (impl_->compositeProgram) glDeleteProgram(impl_->compositeProgram);
    if (impl_->frameTex) glDeleteTextures(1, &impl_->frameTex);
    if (impl_->frameFbo) glDeleteFramebuffers(1, &impl_->frameFbo);
    impl_->ReleaseMultisampled();
    // GL ignores zeros in these lists, so targets that were never made need no test.
    glDeleteTextures(2, impl_->halfTex);
    glDeleteFramebuffers(2, impl_->halfFbo);
}

// Copies the frame, blurs the copy at half size and draws the result back over the frame, darkened
// by pass.dim. With no iterations only the darkening remains. It works on the multisampled frame
// while one is open and on the window otherwise.
void GlRenderer::PostBlur(const Vector2Int& size, const BlurPass& pass) {
    Impl& im = *impl_;
    if (!GlContext::IsAlive(im.generation) || size.x <= 0 || size.y <= 0) return;
    if (!im.blurProgram || !im.compositeProgram || !im.EnsurePostTargets(size)) return;
    // The triangles must replace every pixel, whatever state the drawing before left behind.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBindVertexArray(im.emptyVao);
    glActiveTexture(GL_TEXTURE0);
    if (im.sceneFbo) {
        // A multisampled frame cannot be copied into a texture; blitting it resolves it.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, im.sceneFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, im.frameFbo);
        // Both rectangles are the same because a resolving blit cannot scale.
        glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glBindTexture(GL_TEXTURE_2D, im.frameTex);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glBindTexture(GL_TEXTURE_2D, im.frameTex);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, size.x, size.y);
    }

    unsigned source = im.frameTex;
    if (pass.iterations > 0) {
        // Kawase passes: each step samples four diagonal neighbours a little further out, so a few
        // passes at half resolution give a wide, smooth blur.
        glUseProgram(im.blurProgram);
        glUniform1i(glGetUniformLocation(im.blurProgram, "uTex"), 0);
        int texel = glGetUniformLocation(im.blurProgram, "uTexel");
        int offset = glGetUniformLocation(im.blurProgram, "uOffset");
        Vector2Int half(std::max(1, size.x / 2), std::max(1, size.y / 2));
        glViewport(0, 0, half.x, half.y);
        for (int i = 0; i < pass.iterations; ++i) {
            // Pass 0 reads the frame and writes target 0, pass 1 reads 0 and writes 1, pass 2
            // reads 1 and writes 0. source ends up naming the texture written last.
            int target = i % 2;
            glBindFramebuffer(GL_FRAMEBUFFER, im.halfFbo[target]);
            glBindTexture(GL_TEXTURE_2D, source);
            Vector2 sourceSize = i == 0 ? Vector2(size) : Vector2(half);
            glUniform2f(texel, 1.0f / sourceSize.x, 1.0f / sourceSize.y);
            // In half-size texels the taps lie 0.5, 1.5, 2.5 and so on times the spread away. The
            // first pass reads the full-size copy, whose texels are half as wide, so its 0.5 is
            // doubled to 1 to cover the same distance on screen.
            glUniform1f(offset, (static_cast<float>(i) + 0.5f) * pass.spread * (i == 0 ? 2.0f : 1.0f));
            glDrawArrays(GL_TRIANGLES, 0, 3);
            source = im.halfTex[target];
        }
    }
    // The viewport has to return to full size with the target; linear filtering then stretches the
    // half-size result over the frame.
    glBindFramebuffer(GL_FRAMEBUFFER, im.sceneFbo);
    glViewport(0, 0, size.x, size.y);
    glUseProgram(im.compositeProgram);
    glUniform1i(glGetUniformLocation(im.compositeProgram, "uTex"), 0);
    // A dim above 1 would make the colour factor negative, and one below 0 would brighten the
    // picture.
    glUniform1f(glGetUniformLocation(im.compositeProgram, "uDim"), std::clamp(pass.dim, 0.0f, 1.0f));
    glBindTexture(GL_TEXTURE_2D, source);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glUseProgram(0);
    glDepthMask(GL_TRUE);
}

void GlRenderer::BeginFrame(const Vector2Int& size, int samples) {
    Impl& im = *impl_;
    // Reset first, so each early return below leaves the window as the target.
    im.sceneFbo = 0;
    if (!GlContext::IsAlive(im.generation) || size.x <= 0 || size.y <= 0) return;
    if (samples <= 1) {
        // Off at this level: the memory goes back at once.
        im.ReleaseMultisampled();
        return;
    }
    int maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Asking for more samples than the driver has is a GL error. A request for 8 where the maximum
    // is 4 becomes 4; a maximum of 1 or less leaves the frame in the window.
    samples = std::min(samples, maxSamples);
    if (samples > 1 && im.EnsureMultisampled(size, samples)) im.sceneFbo = im.msaaFbo;
}

// Only colour is resolved, so the window's own depth buffer learns nothing of the scene. Without a
// multisampled frame there is nothing to do, as the drawing already went to the window.
void GlRenderer::EndFrame() {
    Impl& im = *impl_;
    if (!GlContext::IsAlive(im.generation) || !im.sceneFbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, im.sceneFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, im.msaaSize.x, im.msaaSize.y, 0, 0, im.msaaSize.x, im.msaaSize.y,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The target itself is kept for the next frame; only the redirection ends here.
    im.sceneFbo = 0;
}

int GlRenderer::frameSamples() const {
    // msaaSamples alone would not do, because it keeps its value between frames.
    return impl_->sceneFbo ? impl_->msaaSamples : 0;
}

void GlRenderer::Clear(const Color& color) {
    if (!GlContext::IsAlive(impl_->generation)) return;
    glBindFramebuffer(GL_FRAMEBUFFER, impl_->sceneFbo);
    // glClear obeys the depth mask: were it left off, the old depths would stay.
    glDepthMask(GL_TRUE);
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

RenderStats GlRenderer::Render(const CameraView& camera, const RenderEnvironment& env,
                               std::span<const DrawItem> items, std::vector<uint8_t>* visibleOut) {
    Impl& im = *impl_;
    std::vector<uint8_t>& visible = visibleOut ? *visibleOut : im.visible;
    RenderStats stats;
    // Culling needs no GL, so it runs before the context check, and the counts and the visibility
    // list are filled even when nothing can be drawn.
    stats.visible = Culling::Cull(camera, items, visible);
    stats.culled = static_cast<int>(items.size()) - stats.visible;
    if (!GlContext::IsAlive(im.generation)) {
        lastStats_ = stats;
        return stats;
    }
    ++im.renderStamp;

    // --- Shadow map ---
    SunShadowView shadow = SunShadowView::Compute(camera, env);
    // Shadows that cannot be drawn are switched off here, and the uniforms set later follow this
    // flag, so the scene is drawn without them.
    if (shadow.enabled && !(im.depthProgram && im.EnsureShadowMap(shadow.resolution))) shadow.enabled = false;
    if (shadow.enabled) {
        glBindFramebuffer(GL_FRAMEBUFFER, im.shadowFbo);
        glViewport(0, 0, im.shadowResolution, im.shadowResolution);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glClear(GL_DEPTH_BUFFER_BIT);
        // Both faces, pushed back a little: thin ground planes and open meshes still cast, and
        // lit surfaces do not shadow themselves.
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(2.0f, 4.0f);
        glUseProgram(im.depthProgram);
        // This goes through all the items and not just the visible ones: something outside the
        // camera's view can still throw its shadow into it. The camera's layer mask still applies,
        // and the sun's own planes do the culling.
        for (const DrawItem& item : items) {
            if (!item.mesh || !item.castShadows || item.layer < 0 || item.layer > 31 ||
                (camera.cullingMask & (1u << item.layer)) == 0)
                continue;
            if (!GeometryUtility::TestPlanesAABB(shadow.planes, item.worldBounds)) continue;
            // Sub-meshes and materials pair up by index, and a surplus on either side is left out:
            // three sub-meshes with two materials give two slots.
            int slots = std::min(item.mesh->subMeshCount(), static_cast<int>(item.materials.size()));
            GlMesh* gm = nullptr;
            for (int s = 0; s < slots; ++s) {
                if (!item.materials[s] || item.materials[s]->IsTransparent()) continue;
                ++stats.shadowCasterDraws;
                SubMesh sm = item.mesh->GetSubMesh(s);
                if (sm.indexCount == 0) continue;
                // Upload, binding and matrix wait for the first slot that really casts, and the
                // item's later slots share them. An item with only transparent materials costs
                // none of this.
                if (!gm) {
                    gm = GlResources::Upload(*item.mesh);
                    glBindVertexArray(gm->vao);
                    Uniform(im.depthMvp, shadow.viewProjection * item.localToWorld);
                }
                gm->DrawRange(sm.indexStart, sm.indexCount);
            }
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    // --- Clear and sky ---
    glBindFramebuffer(GL_FRAMEBUFFER, im.sceneFbo);
    glViewport(0, 0, camera.pixelSize.x, camera.pixelSize.y);
    // The scissor and the colour mask limit clears as well as draws, so a leftover clip would
    // leave part of the old picture standing.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    Matrix4x4 viewProj = camera.ViewProjectionMatrix();
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox:
            glClear(GL_DEPTH_BUFFER_BIT);
            // The sky is drawn after the opaque scenery, only where nothing stands (see below);
            // without its shader the horizon colour fills the frame now.
            if (!im.skyProgram) {
                glClearColor(env.skyHorizonColor.r, env.skyHorizonColor.g, env.skyHorizonColor.b, 1.0f);
                glClear(GL_COLOR_BUFFER_BIT);
            }
            break;
        case CameraClearFlags::SolidColor:
            glClearColor(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b,
                         camera.backgroundColor.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        // The picture drawn before stays, but its depths are forgotten, so this camera's items
        // cover it whatever their distance.
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        // Items are tested against the depths already there and can be hidden by earlier drawing.
        case CameraClearFlags::Nothing:
            break;
    }

    // --- Scene ---
    im.entries.clear();
    Vector3 fwd = camera.forward();
    for (size_t i = 0; i < items.size(); ++i) {
        // This also guards the mesh access below, since IsVisible turned down items without a
        // mesh.
        if (!visible[i]) continue;
        const DrawItem& item = items[i];
        int slots = std::min(item.mesh->subMeshCount(), static_cast<int>(item.materials.size()));
        float depth = glm::dot(item.worldBounds.center - camera.position, fwd);
        for (int s = 0; s < slots; ++s) {
            const Material* m = item.materials[s].get();
            if (!m) continue;
            const MaterialPropertyBlock* slotBlock =
                s < static_cast<int>(item.slotPropertyBlocks.size()) && !item.slotPropertyBlocks[s].isEmpty()
                    ? &item.slotPropertyBlocks[s]
                    : nullptr;
            im.entries.push_back({&item, s, m, slotBlock, m->shader().get(), m->RenderQueue(), depth});
        }
    }
    // The queue decides first. From kSkyQueue on, blending needs the far items underneath: at
    // depths 5 and 20 in one queue, 20 is drawn first. Below it, equal shaders and materials are
    // brought together to save state changes; the pointer order has no other meaning. The stable
    // sort keeps the caller's order on ties.
    std::stable_sort(im.entries.begin(), im.entries.end(), [](const Entry& a, const Entry& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        bool transparent = a.queue >= kSkyQueue;
        if (transparent) return a.depth > b.depth;  // far first
        if (a.shader != b.shader) return a.shader < b.shader;
        if (a.material != b.material) return a.material < b.material;
        return a.depth < b.depth;  // near first saves shading hidden pixels
    });

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Triangles that run clockwise on screen count as front faces, the reverse of GL's default;
    // the culling modes below depend on it.
    glFrontFace(GL_CW);
    Color sun = env.sun.enabled ? env.sun.color : Color::Black();
    float intensity = env.sun.enabled ? env.sun.intensity : 0.0f;
    // Normalizing a zero vector would spread NaN through the lighting, so a direction with almost
    // no length becomes straight down.
    Vector3 sunDir =
        glm::length(env.sun.direction) > 1e-6f ? glm::normalize(env.sun.direction) : Vector3(0, -1, 0);
    // Written column by column, this maps clip coordinates from -1..1 to the 0..1 of texture
    // coordinates and stored depths: -1 gives 0, 0 gives 0.5 and 1 gives 1.
    const Matrix4x4 bias(0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1.0f);
    Matrix4x4 shadowMatrix = bias * shadow.viewProjection;
    if (shadow.enabled) {
        // Bound once for the whole scene, so the textures bound in SetProperties must keep to
        // other units.
        glActiveTexture(GL_TEXTURE0 + kShadowTextureUnit);
        glBindTexture(GL_TEXTURE_2D, im.shadowTex);
    }

    unsigned currentProgram = 0;
    const DrawItem* boundItem = nullptr;
    // The sky goes between the opaque and the blended items, at the far plane and tested against
    // the depth, so its gradient is worked out only for the pixels the scenery leaves open.
    bool skyPending = camera.clearFlags == CameraClearFlags::Skybox && im.skyProgram != 0;
    const auto drawSky = [&] {
        skyPending = false;
        glUseProgram(im.skyProgram);
        // Noting the program and forgetting the item makes the next entry bind its own program and
        // send its matrices again.
        currentProgram = im.skyProgram;
        boundItem = nullptr;
        Uniform(glGetUniformLocation(im.skyProgram, "uInvViewProj"), glm::inverse(viewProj));
        Uniform(glGetUniformLocation(im.skyProgram, "uCameraPos"), camera.position);
        Uniform(glGetUniformLocation(im.skyProgram, "uTop"), env.skyTopColor);
        Uniform(glGetUniformLocation(im.skyProgram, "uHorizon"), env.skyHorizonColor);
        Uniform(glGetUniformLocation(im.skyProgram, "uGround"), env.skyGroundColor);
        glUniform4f(glGetUniformLocation(im.skyProgram, "uFogColor"), env.fogColor.r, env.fogColor.g,
                    env.fogColor.b, env.fog ? 1.0f : 0.0f);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // Blending, culling and depth writing need no restoring after the sky, because each entry
        // drawn sets all three itself.
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glBindVertexArray(im.emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    };
    for (const Entry& e : im.entries) {
        // The list is sorted by queue, so the first entry at or past the limit is the right
        // moment, even if that entry is then skipped.
        if (skyPending && e.queue >= kSkyQueue) drawSky();
        GlProgram* prog = GlResources::Program(*e.shader);
        if (!prog) continue;
        SubMesh sm = e.item->mesh->GetSubMesh(e.subMesh);
        if (sm.indexCount == 0) continue;
        if (prog->id != currentProgram) {
            glUseProgram(prog->id);
            currentProgram = prog->id;
            // Uniforms belong to a program, so the new one may still hold another item's matrices.
            boundItem = nullptr;
        }
        // Camera, light and shadow values are sent once per program and Render call. The stamp
        // sits on the program, so switching away and back does not send them again.
        if (prog->frameStamp != im.renderStamp) {
            prog->frameStamp = im.renderStamp;
            const GlEngineUniforms& u = prog->engine;
            Uniform(u.viewProj, viewProj);
            Uniform(u.cameraPos, camera.position);
            Uniform(u.cameraForward, fwd);
            Uniform(u.sunDirection, sunDir);
            Uniform(u.sunColor, Vector3(sun.r, sun.g, sun.b) * intensity);
            Uniform(u.ambient, env.ambientLight);
            Uniform(u.fogColor, env.fogColor);
            Uniform(u.shadowMatrix, shadowMatrix);
            int sp = u.shadowParams;
            if (sp >= 0)
                glUniform4f(sp, shadow.enabled ? 1.0f : 0.0f, env.sun.shadowStrength,
                            shadow.enabled ? 1.5f / static_cast<float>(shadow.resolution) : 0.0f,
                            env.shadows == ShadowQuality::High ? 1.0f : 0.0f);
            int st = u.shadowTexel;
            if (st >= 0)
                glUniform1f(st, shadow.enabled ? 1.0f / static_cast<float>(shadow.resolution) : 0.0f);
        }
        int fogLoc = prog->engine.fog;
        if (fogLoc >= 0) {
            // Set for each entry because it depends on the material: 0 without fog, 2 for additive
            // materials and 1 for the rest.
            float mode = !env.fog ? 0.0f : (e.material->blendMode == BlendMode::Additive ? 2.0f : 1.0f);
            glUniform4f(fogLoc, mode, env.fogStartDistance, env.fogEndDistance, 0.0f);
        }
        // Neighbouring entries of one item under the same program share these values, so they are
        // sent once.
        if (boundItem != e.item) {
            boundItem = e.item;
            Uniform(prog->engine.model, e.item->localToWorld);
            int nm = prog->engine.normalMatrix;
            if (nm >= 0) {
                // The inverse transpose keeps normals perpendicular under uneven scale: a scale of
                // (2, 1, 1) multiplies a normal's x by 0.5.
                glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(e.item->localToWorld)));
                glUniformMatrix3fv(nm, 1, GL_FALSE, glm::value_ptr(normal));
            }
            int rs = prog->engine.receiveShadows;
            if (rs >= 0) glUniform1f(rs, e.item->receiveShadows ? 1.0f : 0.0f);
        }
        im.SetProperties(*prog, e);

        switch (e.material->blendMode) {
            case BlendMode::Opaque:
                glDisable(GL_BLEND);
                break;
            case BlendMode::AlphaBlend:
                glEnable(GL_BLEND);
                // Alpha has its own factors so that coverage builds up: 0.5 over 0.5 gives 0.75,
                // while the colour factors would give 0.5.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                break;
            case BlendMode::Additive:
                glEnable(GL_BLEND);
                // The source, scaled by its alpha, is added to what is there, so additive surfaces
                // only brighten.
                glBlendFunc(GL_SRC_ALPHA, GL_ONE);
                break;
        }
        switch (e.material->cullMode) {
            case CullMode::Back:
                glEnable(GL_CULL_FACE);
                glCullFace(GL_BACK);
                break;
            case CullMode::Front:
                glEnable(GL_CULL_FACE);
                glCullFace(GL_FRONT);
                break;
            case CullMode::Off:
                glDisable(GL_CULL_FACE);
                break;
        }
        glDepthMask(e.material->WritesDepth() ? GL_TRUE : GL_FALSE);

        GlMesh* gm = GlResources::Upload(*e.item->mesh);
        glBindVertexArray(gm->vao);
        gm->DrawRange(sm.indexStart, sm.indexCount);
        ++stats.drawCalls;
        stats.triangles += static_cast<int>(sm.indexCount / 3);
    }

    // Nothing was queued at or past the limit, so the sky comes last.
    if (skyPending) drawSky();

    // Unbinding the vertex array keeps a later index buffer binding from changing the last mesh's.
    // Blending, culling and depth writing return to GL's defaults, while the depth test stays on.
    glBindVertexArray(0);
    glUseProgram(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    lastStats_ = stats;
    return stats;
}

}  // namespace engine
