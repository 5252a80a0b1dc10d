#pragma once

#include "platform/math/types.h"

#include <string>
#include <unordered_map>

namespace platform {

// A linked shader program. Compile and link errors are logged with the program's name; a failed program is
// not valid() and the renderer refuses to start.
class GlProgram {
  public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    bool Build(const char* name, const char* vertexSource, const char* fragmentSource);
    bool valid() const { return program_ != 0; }
    void Use() const;

    int Location(const char* uniform);
    void Set(const char* uniform, int value);
    void Set(const char* uniform, float value);
    void Set(const char* uniform, const Vector2& value);
    void Set(const char* uniform, const Vector3& value);
    void Set(const char* uniform, const Matrix4& value);
    void SetArray(const char* uniform, const Vector4* values, int count);

  private:
    unsigned program_ = 0;
    std::unordered_map<std::string, int> locations_;
};

}  // namespace platform
