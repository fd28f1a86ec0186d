/*
 * Builds a GL program from a vertex and a fragment source, and sets its uniforms by name. Each
 * stage is compiled from the defines, common.glsl and its own source, then the two are linked; a
 * failure at either point deletes the GL object and throws with the driver's log. After linking,
 * the uniform locations are gathered once into a map, which the setters consult through
 * `Location`. The setters write to whichever program is in use, so `Use` must come first.
 */
#include "engine/render/gl/Shader.h"

#include "engine/core/Assets.h"

#include <fmt/core.h>

#include <array>
#include <sstream>

namespace drennholt {

namespace {

// The name kept for messages has "assets/" in front, while `ReadAsset` gets the path without it.
Shader::Source Read(std::string_view name, std::string_view extension) {
    const std::string file = fmt::format("shaders/{}.{}", name, extension);
    return {"assets/" + file, ReadAsset(file)};
}

template <class GetLog>
std::string LogOf(GLuint object, GetLog getLog) {
    // Zeroed, so an object without a log gives an empty string. A log over 2047 characters is cut
    // to fit.
    std::array<char, 2048> log{};
    getLog(object, log.size(), nullptr, log.data());
    return log.data();
}

/// Drivers begin a complaint with "<number of the file>:<line>", some of them after "ERROR: ".
std::string WithFileNames(const std::string& log, const std::array<std::string, 2>& files) {
    std::string named;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        // With "ERROR: 0:12: bad", the 0 is found at index 7 with a colon after it, so the line
        // becomes `files[0]` + ":12: bad" and the prefix is dropped. A line whose first 0 or 1 has
        // no colon after it stays as it was.
        const std::size_t number = line.find_first_of("01");
        if (number != std::string::npos && line[number + 1] == ':')
            line = files[line[number] - '0'] + line.substr(number + 1);
        named += (named.empty() ? "" : "\n") + line;
    }
    return named;
}

class Stage {
public:
    Stage(GLenum type, const Shader::Source& source, std::string_view defines) {
        const Shader::Source common = Read("common", "glsl");
        // #version has to be the first line, so the defines follow it. The second number of each
        // #line names the file in the driver's messages: 1 for common.glsl, 0 for the stage's own
        // source, matching the order of `files` in `WithFileNames`. Line counts restart at 1 for
        // both.
        const std::string text = fmt::format("#version 300 es\n{}\n#line 1 1\n{}\n#line 1 0\n{}", defines,
                                             common.text, source.text);
        const char* pointer = text.c_str();
        name = glCreateShader(type);
        glShaderSource(name, 1, &pointer, nullptr);
        glCompileShader(name);

        GLint compiled = GL_FALSE;
        glGetShaderiv(name, GL_COMPILE_STATUS, &compiled);
        if (!compiled) {
            const std::string log = LogOf(name, glGetShaderInfoLog);
            // A constructor that throws never gets its destructor run, so the shader is deleted by
            // hand.
            glDeleteShader(name);
            throw AssetError(WithFileNames(log, {source.file, common.file}));
        }
    }
    Stage(const Stage&) = delete;
    ~Stage() { glDeleteShader(name); }

    GLuint name = 0;
};

} // namespace

Shader::Shader(std::string_view name, std::string_view defines)
    : Shader(Read(name, "vert"), Read(name, "frag"), defines) {}

Shader::Shader(const Source& vertex, const Source& fragment, std::string_view defines) {
    // Both stages are deleted when this constructor ends, also by a throw. GL keeps an attached
    // shader until its program is deleted, so the linked program is not harmed.
    const Stage vertexStage(GL_VERTEX_SHADER, vertex, defines);
    const Stage fragmentStage(GL_FRAGMENT_SHADER, fragment, defines);
    program = glCreateProgram();
    glAttachShader(program, vertexStage.name);
    glAttachShader(program, fragmentStage.name);
    glLinkProgram(program);

    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        const std::string log = LogOf(program, glGetProgramInfoLog);
        glDeleteProgram(program);
        throw AssetError(fmt::format("{} and {}: {}", vertex.file, fragment.file, log));
    }

    // The order matters: `Location` needs the filled map, and glUniform1i needs the program in
    // use. The new program is still in use when the constructor returns.
    FindUniforms();
    Use();
    // Samplers keep their texture units from here on. A shader without one of these gets location
    // -1, which GL ignores.
    glUniform1i(Location("picture"), kPictureUnit);
    glUniform1i(Location("lightMap"), kLightMapUnit);
    glUniform1i(Location("shadowMap"), kShadowUnit);
}

Shader::~Shader() {
    glDeleteProgram(program);
}

void Shader::FindUniforms() {
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint index = 0; index < count; ++index) {
        std::array<char, 64> text{};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, index, text.size(), nullptr, &size, &type, text.data());
        const std::string_view name = text.data();
        // GL reports an array as "lights[0]". It is stored as "lights", so callers leave out the
        // index, and its location is that of the first element.
        locations.emplace(name.substr(0, name.find('[')), glGetUniformLocation(program, text.data()));
    }
}

GLint Shader::Location(std::string_view name) const {
    // The map's `std::less<>` lets a string_view be looked up without building a string.
    const auto found = locations.find(name);
    return found == locations.end() ? -1 : found->second;
}

void Shader::Set(std::string_view name, float value) const {
    glUniform1f(Location(name), value);
}

void Shader::Set(std::string_view name, Vec2 value) const {
    glUniform2f(Location(name), value.x, value.y);
}

void Shader::Set(std::string_view name, Vec3 value) const {
    Set(name, std::span(&value, 1));
}

void Shader::Set(std::string_view name, Vec4 value) const {
    Set(name, std::span(&value, 1));
}

void Shader::Set(std::string_view name, const Mat3& value) const {
    // GL_FALSE means no transposing: the matrix goes over column by column, as it lies in memory.
    glUniformMatrix3fv(Location(name), 1, GL_FALSE, &value[0].x);
}

void Shader::Set(std::string_view name, const Mat4& value) const {
    glUniformMatrix4fv(Location(name), 1, GL_FALSE, &value[0].x);
}

void Shader::Set(std::string_view name, std::span<const Vec3> values) const {
    // An empty span has no `values[0]` to take the address of, so the uniform keeps its old value.
    if (!values.empty())
        glUniform3fv(Location(name), values.size(), &values[0].x);
}

void Shader::Set(std::string_view name, std::span<const Vec4> values) const {
    if (!values.empty())
        glUniform4fv(Location(name), values.size(), &values[0].x);
}

} // namespace drennholt
