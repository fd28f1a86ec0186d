/*
 * Copies meshes and textures to GL on first use, then draws or binds those copies. Each is found
 * by a weak pointer to its original and stamped with the current frame, and Sweep drops it once
 * the original is gone or the stamp too old. A texture is uploaded again when its revision
 * changes; a mesh has no such check, so it must not change while its copy lives.
 */
#include "engine/render/gl/GpuCache.h"

namespace drennholt {

namespace {

/// Everything goes up in four channels: one format means one compiled shader, and it is the fast one.
Bitmap Premultiplied(const Bitmap& source) {
    Bitmap result(source.width, source.height);
    const std::uint8_t* from = source.pixels.data();
    for (auto to = result.pixels.begin(); to != result.pixels.end(); to += 4, from += source.channels) {
        // A single channel counts as the opacity of white, so it fills all four. With four
        // channels, a red of 200 at alpha 128 becomes 200 * 128 / 255 = 100.
        const int alpha = from[source.channels - 1];
        for (int channel = 0; channel < 3; ++channel)
            to[channel] = source.channels == 1 ? alpha : from[channel] * alpha / 255;
        to[3] = alpha;
    }
    return result;
}

/// Once GL has its copy, ours can go: a loaded texture is drawn far more often than it is read.
void Upload(const Texture& texture) {
    const std::shared_ptr<const Bitmap> straight = texture.Pixels();
    const Bitmap premultiplied = texture.options.alphaIsOpacity ? Premultiplied(*straight) : Bitmap();
    // Pixels that go up unconverted must already have four channels, since GL reads them as RGBA.
    const Bitmap& pixels = texture.options.alphaIsOpacity ? premultiplied : *straight;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixels.width, pixels.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.pixels.data());
    if (texture.options.mipmaps)
        glGenerateMipmap(GL_TEXTURE_2D);
    texture.LetPixelsGo();
}

std::shared_ptr<const Texture> White() {
    Bitmap pixel(1, 1);
    pixel.Set(0, 0, kWhite);
    return std::make_shared<const Texture>(std::move(pixel), TextureOptions{.repeat = true});
}

} // namespace

GpuCache::GpuMesh::GpuMesh(const Mesh& mesh) {
    glBindVertexArray(layout);
    Fill(GL_ELEMENT_ARRAY_BUFFER, indices, mesh.indices);
    Fill(GL_ARRAY_BUFFER, vertices, mesh.vertices);
    ReadAttribute<Vertex>(kPosition, 3, offsetof(Vertex, position));
    ReadAttribute<Vertex>(kNormal, 3, offsetof(Vertex, normal));
    ReadAttribute<Vertex>(kUv, 2, offsetof(Vertex, uv));
    ReadAttribute<Vertex>(kColor, 4, offsetof(Vertex, color));
    // Baked light and skin share the one extra buffer, so a mesh with both gets just the light.
    if (!mesh.bakedLight.empty()) {
        Fill(GL_ARRAY_BUFFER, extra, mesh.bakedLight);
        ReadAttribute<Vec4>(kBakedLight, 4, 0);
    } else if (!mesh.skin.empty()) {
        Fill(GL_ARRAY_BUFFER, extra, mesh.skin);
        ReadAttribute<SkinWeights>(kBoneIndices, 4, offsetof(SkinWeights, bones), GL_UNSIGNED_BYTE);
        ReadAttribute<SkinWeights>(kBoneWeights, 4, offsetof(SkinWeights, weights));
    }
}

void GpuCache::Draw(const std::shared_ptr<const Mesh>& mesh) {
    GpuMesh& copy = meshes.try_emplace(mesh, *mesh).first->second;
    copy.lastDrawn = frame;
    glBindVertexArray(copy.layout);
    glDrawElements(GL_TRIANGLES, mesh->indices.size(), GL_UNSIGNED_INT, nullptr);
}

void GpuCache::Bind(TextureUnit unit, const std::shared_ptr<const Texture>& texture, bool blendMipmaps) {
    if (!texture) {
        // Kept in a member because the map holds it only weakly, and the next sweep would drop it.
        if (!white)
            white = White();
        Bind(unit, white);
        return;
    }

    GpuTexture& copy = textures[texture];
    copy.lastDrawn = frame;
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, copy.name);
    // Upload and SetSampling act on the bound texture, so the bind above must come first.
    if (copy.revision != texture->Revision()) {
        Upload(*texture);
        copy.revision = texture->Revision();
    }
    const GLint mipmapped = blendMipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST;
    const GLint minify = texture->options.mipmaps ? mipmapped : GL_LINEAR;
    // A new copy holds 0, which is no filter, so its first bind sets the sampling; later ones do
    // so only when the filter changes.
    if (std::exchange(copy.minify, minify) != minify)
        SetSampling(minify, texture->options.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
}

void GpuCache::Sweep() {
    const auto isOrphan = [](const auto& entry) { return entry.first.expired(); };
    std::erase_if(meshes, isOrphan);
    std::erase_if(textures, isOrphan);
    ++frame;
    // The count has just gone up: a copy last drawn in frame 10 goes when it reaches 611, as 611 -
    // 10 is over 600.
    EraseUnused(meshes, frame);
    EraseUnused(textures, frame);
}

} // namespace drennholt
