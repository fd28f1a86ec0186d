/*
 * Wraps GL's numbered objects in owners and gathers small calls for filling buffers and setting up
 * textures. An object is created and deleted with its owner, so a GL context must be current at
 * both moments. Fill leaves its buffer bound, and ReadAttribute relies on such a binding.
 */
#pragma once

#include <GLES3/gl3.h>

#include <utility>

namespace drennholt {

/// Owns one of GL's numbered objects.
template <auto generate, auto destroy>
class GlObject {
public:
    GlObject() { generate(1, &name); }
    // The source keeps 0, which GL's delete calls ignore, so the object is deleted once. Declaring
    // this move also rules out copies.
    GlObject(GlObject&& other) noexcept : name(std::exchange(other.name, 0)) {}
    ~GlObject() { destroy(1, &name); }

    operator GLuint() const { return name; }

private:
    GLuint name = 0;
};

using GlBuffer = GlObject<glGenBuffers, glDeleteBuffers>;
using GlFramebuffer = GlObject<glGenFramebuffers, glDeleteFramebuffers>;
using GlTexture = GlObject<glGenTextures, glDeleteTextures>;
using GlVertexArray = GlObject<glGenVertexArrays, glDeleteVertexArrays>;

inline void Switch(GLenum capability, bool on) {
    on ? glEnable(capability) : glDisable(capability);
}

/// Of the bound texture.
inline void SetSampling(GLint minify, GLint wrap) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minify);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

/// Where each shader expects what.
enum TextureUnit : GLint { kPictureUnit, kLightMapUnit, kShadowUnit };
enum Attribute : GLuint { kPosition, kNormal, kUv, kColor, kBakedLight, kBoneIndices, kBoneWeights };

/// Reads an attribute from the bound buffer, which holds `Element`s.
template <class Element>
void ReadAttribute(Attribute attribute, int count, std::size_t offset, GLenum type = GL_FLOAT) {
    glEnableVertexAttribArray(attribute);
    // GL_FALSE leaves whole numbers unscaled: a bone index stored as the byte 7 reaches the shader
    // as 7.0. The call ties the attribute to the array buffer bound now, within the layout bound
    // now.
    glVertexAttribPointer(attribute, count, type, GL_FALSE, sizeof(Element), reinterpret_cast<void*>(offset));
}

template <class Elements>
void Fill(GLenum target, const GlBuffer& buffer, const Elements& elements, GLenum usage = GL_STATIC_DRAW) {
    glBindBuffer(target, buffer);
    glBufferData(target, elements.size() * sizeof(elements[0]), elements.data(), usage);
}

} // namespace drennholt
