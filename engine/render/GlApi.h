#pragma once
// The platform's OpenGL: 3.3 core through libepoxy on the desktop, OpenGL ES 3.0 (the browser's
// WebGL 2) where the build defines ELEMENT_RUN_OPENGL_ES. Shaders are written in the common
// subset and start with kGlslVersion.
#ifdef ELEMENT_RUN_OPENGL_ES
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine {

#ifdef ELEMENT_RUN_OPENGL_ES
inline constexpr const char* kGlslVersion = "#version 300 es\n";
#else
inline constexpr const char* kGlslVersion = "#version 330 core\n";
#endif

}  // namespace engine
