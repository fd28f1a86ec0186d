/*
 * Provides an off-screen framebuffer whose textures are allocated again only when the size
 * changes. Begin directs drawing into it and sets the viewport, and Bind then offers the result to
 * a shader.
 */
#include "engine/render/gl/RenderTarget.h"

#include <fmt/core.h>

#include <stdexcept>

namespace drennholt {

void RenderTarget::Begin(glm::ivec2 newSize) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    if (std::exchange(size, newSize) != newSize)
        Allocate();
    glViewport(0, 0, size.x, size.y);
}

void RenderTarget::Allocate() {
    const auto attach = [this](GLuint texture, GLenum attachment, GLint layout, GLenum format, GLenum type) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, layout, size.x, size.y, 0, format, type, nullptr);
        SetSampling(GL_LINEAR, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture, 0);
    };
    if (holds != Holds::Depth)
        attach(color, GL_COLOR_ATTACHMENT0, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
    if (holds != Holds::Color) {
        attach(depth, GL_DEPTH_ATTACHMENT, GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT);
        // The depth texture is still bound from attach. In this mode a lookup returns the outcome
        // of a depth comparison, and GL ES allows linear filtering of depth only with it.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error(fmt::format("OpenGL cannot draw a picture of {}x{}.", size.x, size.y));
}

void RenderTarget::Bind(TextureUnit unit) const {
    glActiveTexture(GL_TEXTURE0 + unit);
    // A target that holds both offers its colour.
    glBindTexture(GL_TEXTURE_2D, holds == Holds::Depth ? depth : color);
}

} // namespace drennholt
