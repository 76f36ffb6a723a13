#pragma once
// The platform's OpenGL: 3.3 core through libepoxy on the desktop, WebGL 2 (OpenGL ES 3.0) in
// the browser. Shaders are written in the common subset and start with kGlslVersion.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__
inline constexpr const char* kGlslVersion = "#version 300 es\n";
#else
inline constexpr const char* kGlslVersion = "#version 330 core\n";
#endif

}  // namespace engine
