#pragma once
// The GL entry points: desktop GL through libepoxy, WebGL2 (OpenGL ES 3.0) in the browser. The
// renderer keeps to the calls and formats both have.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
