/*
 * Compiles and links a vertex and a fragment shader, then sets uniforms by name. Build stores the
 * program only after a successful link, so a failure leaves valid() as it was. The setters go
 * through Location, which asks GL once per name and remembers the answer. They write to the
 * program in use, so Use must be called before them.
 */
#include "platform/render/gl_program.h"

#include "platform/log/log.h"
#include "platform/render/gl_api.h"

#include <glm/gtc/type_ptr.hpp>

namespace platform {
namespace {

GLuint Compile(const char* name, GLenum stage, const char* source) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        // The log is cut to fit the buffer, which is zeroed and one byte larger than GL is told,
        // so the text always ends in a null.
        glGetShaderInfoLog(shader, sizeof(log) - 1, nullptr, log);
        Log::Error("shader {} ({}) did not compile: {}", name,
                   stage == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource) {
    // Both stages are compiled before either is checked, so errors in both reach the log in one
    // run.
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is only marked for deletion here; GL frees it together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof(log) - 1, nullptr, log);
        Log::Error("shader {} did not link: {}", name, log);
        glDeleteProgram(program);
        return false;
    }
    program_ = program;
    return true;
}

void GlProgram::Use() const {
    glUseProgram(program_);
}

int GlProgram::Location(const char* uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    const int location = glGetUniformLocation(program_, uniform);
    // A name the program lacks is cached too, as -1. GL ignores a uniform set at -1, so setting
    // one that the linker dropped does nothing.
    locations_.emplace(uniform, location);
    return location;
}

void GlProgram::Set(const char* uniform, int value) {
    glUniform1i(Location(uniform), value);
}
void GlProgram::Set(const char* uniform, float value) {
    glUniform1f(Location(uniform), value);
}
void GlProgram::Set(const char* uniform, const Vector2& value) {
    glUniform2fv(Location(uniform), 1, glm::value_ptr(value));
}
void GlProgram::Set(const char* uniform, const Vector3& value) {
    glUniform3fv(Location(uniform), 1, glm::value_ptr(value));
}
void GlProgram::Set(const char* uniform, const Matrix4& value) {
    // GL_FALSE means no transpose: glm already stores matrices by column, as GL expects.
    glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}
void GlProgram::SetArray(const char* uniform, const Vector4* values, int count) {
    // The values must lie one after another in memory. With a count of 0 `values` is not touched,
    // so it may be null.
    if (count > 0) glUniform4fv(Location(uniform), count, glm::value_ptr(values[0]));
}

}  // namespace platform
