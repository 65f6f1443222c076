// Shader compilation and context checks for the renderer.
#include "engine/render/internal/Gl.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace qf::gl {

namespace {
// glGetString gives null when the query fails, for example with no current context, and building a
// std::string from null is undefined.
std::string Text(GLenum name) {
    const GLubyte* s = glGetString(name);
    return s ? reinterpret_cast<const char*>(s) : "unknown";
}

// The version directive has to come before any other code, so Compile puts this text in front of
// the body. ES fragment shaders have no default precision for floats or for sampler2DShadow, so
// both are declared here. Line numbers in a compile log count these one to three extra lines.
std::string Header(bool fragment) {
    if (IsEs()) {
        std::string h = "#version 300 es\nprecision highp float;\n";
        if (fragment) h += "precision highp sampler2DShadow;\n";
        return h;
    }
    return "#version 330 core\n";
}

GLuint Compile(GLenum type, const char* body, const char* name, std::string& error) {
    std::string source = Header(type == GL_FRAGMENT_SHADER) + body;
    const char* text = source.c_str();
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length includes the final zero and is 0 when there is no log. At least one
    // zeroed char keeps log.data() a valid empty string.
    std::vector<char> log(size_t(std::max(length, 1)));
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    error = std::string(name) + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") +
            " shader does not compile: " + log.data();
    glDeleteShader(shader);
    return 0;
}
}  // namespace

#ifdef __EMSCRIPTEN__
bool IsEs() {
    return true;
}

bool HasExtension(const char* name) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        // ES 3.0 lists extensions by index. The whole name is compared, so a longer name with the
        // same beginning does not match.
        const auto* extension = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, GLuint(i)));
        if (extension && std::strcmp(extension, name) == 0) return true;
    }
    return false;
}

namespace {
// WebGL 2 is OpenGL ES 3.0 by definition (its version text reads "OpenGL ES 3.0 (WebGL 2.0 ...)").
int GlVersion() {
    return 30;
}
}  // namespace
#else
bool IsEs() {
    return !epoxy_is_desktop_gl();
}
bool HasExtension(const char* name) {
    return epoxy_has_gl_extension(name);
}
namespace {
int GlVersion() {
    return epoxy_gl_version();
}  // e.g. 33 for 3.3
}  // namespace
#endif

std::string Describe() {
    return "OpenGL " + Text(GL_VERSION) + " (" + Text(GL_RENDERER) + ", " + Text(GL_VENDOR) + ")";
}

bool HasRequiredVersion(std::string& found) {
    found = Describe();
    int version = GlVersion();
    return IsEs() ? version >= 30 : version >= 33;
}

GLuint BuildProgram(const char* name, const char* vertexBody, const char* fragmentBody, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexBody, name, error);
    if (!vs) return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentBody, name, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it. The driver frees it together with the program, so
    // neither outcome of the link has shaders left to clean up.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return program;
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(size_t(std::max(length, 1)));
    glGetProgramInfoLog(program, length, nullptr, log.data());
    error = std::string(name) + " program does not link: " + log.data();
    glDeleteProgram(program);
    return 0;
}

}  // namespace qf::gl
