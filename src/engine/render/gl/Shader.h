#pragma once

#include "engine/core/Math.h"
#include "engine/render/gl/GlObject.h"

#include <map>
#include <span>
#include <string>
#include <string_view>

namespace drennholt {

class Shader {
public:
    struct Source {
        /// For messages.
        std::string file;
        std::string text;
    };

    /// assets/shaders/<name>.vert and .frag, each after `defines` and common.glsl. Both constructors throw an
    /// `AssetError` that names the file and the line.
    explicit Shader(std::string_view name, std::string_view defines = {});
    Shader(const Source& vertex, const Source& fragment, std::string_view defines = {});
    Shader(const Shader&) = delete;
    ~Shader();

    void Use() const { glUseProgram(program); }

    // On the shader in use. A name that it does not have is ignored.
    void Set(std::string_view name, float value) const;
    void Set(std::string_view name, Vec2 value) const;
    void Set(std::string_view name, Vec3 value) const;
    void Set(std::string_view name, Vec4 value) const;
    void Set(std::string_view name, const Mat3& value) const;
    void Set(std::string_view name, const Mat4& value) const;
    void Set(std::string_view name, std::span<const Vec3> values) const;
    void Set(std::string_view name, std::span<const Vec4> values) const;

private:
    void FindUniforms();
    GLint Location(std::string_view name) const;

    GLuint program = 0;
    std::map<std::string, GLint, std::less<>> locations;
};

} // namespace drennholt
