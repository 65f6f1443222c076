// The OpenGL layer under the renderer: shader programs written once for OpenGL 3.3 core and
// OpenGL ES 3.0 (the phone build), and the context checks. Only render/internal includes GL.
#pragma once

#ifdef __EMSCRIPTEN__
// The browser's WebGL 2 is OpenGL ES 3.0, linked directly; no loader is needed.
#include <GLES3/gl3.h>

// The extension header needs the types gl3.h declares, so it comes second.
#include <GLES2/gl2ext.h>
// Desktop drivers' memory queries, never offered by WebGL (HasExtension says no).
#ifndef GL_GPU_MEMORY_INFO_DEDICATED_VIDMEM_NVX
#define GL_GPU_MEMORY_INFO_DEDICATED_VIDMEM_NVX 0x9047
#endif
#ifndef GL_TEXTURE_FREE_MEMORY_ATI
#define GL_TEXTURE_FREE_MEMORY_ATI 0x87FC
#endif
#else
#include <epoxy/gl.h>
#endif

#include <string>

namespace qf::gl {

// True when the current context is OpenGL ES (always in the browser).
bool IsEs();
// Whether the current context offers the extension ("GL_EXT_texture_filter_anisotropic").
bool HasExtension(const char* name);
// "3.3 core" / "ES 3.0", the renderer and vendor of the current context, for messages.
std::string Describe();
// Whether the current context offers OpenGL 3.3 or ES 3.0; `found` names what it offers.
bool HasRequiredVersion(std::string& found);

// A linked program from shader bodies (the version line and precisions are prepended); 0 and a
// message naming the shader on failure.
GLuint BuildProgram(const char* name, const char* vertexBody, const char* fragmentBody, std::string& error);

// A uniform's location, looked up once when the program is built.
inline GLint Uniform(GLuint program, const char* name) {
    return glGetUniformLocation(program, name);
}

}  // namespace qf::gl
