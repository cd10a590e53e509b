#pragma once
// The GLSL dialect programs are compiled in. Every shader is written once, as a body without a
// #version line; the dialect's small header goes in front of it when it compiles. Desktop
// builds speak GLSL 3.30 core, browser builds (WebGL2) GLSL ES 3.00, which needs precision
// qualifiers. Bodies keep to what both dialects have.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class GlslDialect { Desktop330, Es300 };
enum class ShaderStage { Vertex, Fragment };

class ShaderDialect {
public:
    // The dialect of this build's GL context.
    static GlslDialect Native();
    // The dialect programs are built in now: the native one unless a test chose another (an
    // ES 3.0 capable desktop context can compile the browser's dialect too).
    static GlslDialect Current();
    static void Override(std::optional<GlslDialect> dialect);

    static std::string_view Header(GlslDialect dialect, ShaderStage stage);
    static std::string Compose(GlslDialect dialect, ShaderStage stage, std::string_view body);
};

}  // namespace engine
