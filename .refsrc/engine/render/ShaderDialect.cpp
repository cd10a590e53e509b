/*
 * Chooses the GLSL dialect and puts its header in front of a shader body. Current returns the
 * override when one is set, otherwise the dialect fixed at build time.
 */
#include "engine/render/ShaderDialect.h"

namespace engine {

namespace {

// Shared by the whole process; passing std::nullopt to Override returns to the native dialect.
std::optional<GlslDialect> g_override;

constexpr std::string_view kDesktop = "#version 330 core\n";
constexpr std::string_view kEsVertex = "#version 300 es\n";
// ES fragment shaders have no default float precision, and shadow samplers none at all.
constexpr std::string_view kEsFragment =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2DShadow;\n";

}  // namespace

GlslDialect ShaderDialect::Native() {
#ifdef __EMSCRIPTEN__
    return GlslDialect::Es300;
#else
    return GlslDialect::Desktop330;
#endif
}

GlslDialect ShaderDialect::Current() {
    return g_override.value_or(Native());
}

void ShaderDialect::Override(std::optional<GlslDialect> dialect) {
    g_override = dialect;
}

// The views refer to constants, so they stay valid. Desktop uses one header for both stages.
std::string_view ShaderDialect::Header(GlslDialect dialect, ShaderStage stage) {
    if (dialect == GlslDialect::Desktop330) return kDesktop;
    return stage == ShaderStage::Vertex ? kEsVertex : kEsFragment;
}

// The header must come first, since GLSL allows only comments and white space before #version.
std::string ShaderDialect::Compose(GlslDialect dialect, ShaderStage stage, std::string_view body) {
    std::string text(Header(dialect, stage));
    text += body;
    return text;
}

}  // namespace engine
