// The OpenGL layer under the renderer: shader programs written once for OpenGL 3.3 core and
// OpenGL ES 3.0 (the phone build), and the context checks. Only render/internal includes GL.
#pragma once

#include <epoxy/gl.h>

#include <string>

namespace qf::gl {

// True when the current context is OpenGL ES.
bool IsEs();
// "3.3 core" / "ES 3.0", the renderer and vendor of the current context, for messages.
std::string Describe();
// Whether the current context offers OpenGL 3.3 or ES 3.0; `found` names what it offers.
bool HasRequiredVersion(std::string& found);

// A linked program from shader bodies (the version line and precisions are prepended); 0 and a
// message naming the shader on failure.
GLuint BuildProgram(const char* name, const char* vertexBody, const char* fragmentBody, std::string& error);

// A uniform's location, looked up once when the program is built.
inline GLint Uniform(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

}  // namespace qf::gl
