/*
 * Draws the meshes of a frame plan. For each, Paint picks the lights that reach it, gathers the
 * features it needs into a key, finds or compiles the shader for that key, and only then sets
 * uniforms, which go to the program in use. PaintShadows has to run earlier in the frame, as it
 * fills the depth map that shadowed draws read. Positions are sent relative to the eye, which
 * keeps floats precise far from the world's origin.
 */
#include "engine/render/gl/MeshPainter.h"

#include "engine/render/Shading.h"

#include <fmt/core.h>
#include <glm/ext/matrix_transform.hpp>

#include <bit>

namespace drennholt {

namespace {

constexpr std::size_t kMostLights = 4;
constexpr int kShadowMapSize = 512;
/// Less than this is not worth the instructions.
constexpr float kLeastGlossOnLow = 0.4f;
constexpr float kLeastGlossOnHigh = 0.15f;
/// Waves repeat after this many seconds, so their clock can wrap before it loses precision.
constexpr double kRipplePeriod = 20;

// Only the plan's first light can cast shadows, and only on high quality and with a cone.
// PaintShadows and Paint both ask here, so they agree on the light that the map belongs to.
const LightDraw* ShadowCaster(const FramePlan& plan) {
    return plan.quality == Quality::High && !plan.lights.empty() && plan.lights[0].cone ? &plan.lights[0]
                                                                                        : nullptr;
}

// Takes the first four that reach the draw, in the plan's order, and drops the rest. Thanks to
// that order, a shadow caster that reaches a lit draw is at index 0, where Paint looks for it.
std::vector<const LightDraw*> LightsOn(const FramePlan& plan, const MeshDraw& draw) {
    std::vector<const LightDraw*> lights;
    if (!draw.part.material->unlit)
        for (const LightDraw& light : plan.lights)
            if (lights.size() < kMostLights && light.Reaches(draw.bounds))
                lights.push_back(&light);
    return lights;
}

void SetPose(const Shader& shader, const MeshDraw& draw, const View& view) {
    shader.Set("toClip", view.toClip);
    shader.Set("toWorld", FromEye(draw.toWorld, view));
    const Mat3 linear(draw.toWorld);
    // The inverse transpose keeps normals square to stretched surfaces: scaling x by 2 scales a
    // normal's x by 1/2.
    shader.Set("normalToWorld", glm::transpose(glm::inverse(linear)));
    // Front faces are clockwise, but a mirroring matrix, whose determinant is negative, turns them
    // round.
    glFrontFace(glm::determinant(linear) < 0 ? GL_CCW : GL_CW);
    Switch(GL_CULL_FACE, !draw.part.material->twoSided);

    std::vector<Vec4> rows;
    // Three rows per bone are enough, since the fourth row of an affine matrix is 0, 0, 0, 1.
    // Bones beyond the maximum are left out.
    for (const Mat4& bone : draw.bones.first(std::min<std::size_t>(draw.bones.size(), Mesh::kMaxBones))) {
        const Mat4 transposed = glm::transpose(bone);
        rows.insert(rows.end(), {transposed[0], transposed[1], transposed[2]});
    }
    shader.Set("bones", rows);
}

void SetMaterial(const Shader& shader, const Material& material, const FramePlan& plan) {
    const float emission = !material.emissionEnabled ? 0 : material.flickers ? plan.flicker : 1;
    // Wrapped as a double before it becomes a float, or scrolling would grow jerky with time: a
    // speed of 0.1 at 1000.25 seconds gives 100.025, sent as 0.025.
    const Vec2 scrolled = glm::fract(glm::dvec2(material.scroll) * plan.time);
    shader.Set("color", Rgba(material.color));
    shader.Set("emission", Rgb(material.emission) * emission);
    shader.Set("uvTransform", Vec4(1.0f / material.tile, scrolled));
    shader.Set("overlay", Vec4(Rgb(material.overlayColor), Clamp01(material.overlayAmount)));
    shader.Set("gloss", material.gloss);
    shader.Set("ripple",
               Vec4(material.ripple, std::fmod(plan.time, kRipplePeriod), plan.view.eye.x, plan.view.eye.z));
    shader.Set("covers", material.blend == BlendMode::Additive ? 0.0f : 1.0f);
}

void SetLights(const Shader& shader, std::span<const LightDraw* const> lights, std::size_t count, Vec3 eye) {
    std::vector<Vec4> packed;
    for (const LightDraw* light : lights) {
        // The cone is 1 along its axis and 0 at its edge; a point light is 1 all round.
        const float scale = 1 / (1 - light->edgeCosine);
        // The dot product with the direction to the light, plus w, is (cosine - edge) / (1 -
        // edge). An edge cosine of 0.5 gives the axis times 2 and a w of -1, so 1 on the axis and
        // 0 at the edge.
        const Vec4 cone = light->cone ? Vec4(light->cone->rotation * -kForward, -light->edgeCosine) * scale
                                      : Vec4(0, 0, 0, 1);
        packed.insert(packed.end(), {Vec4(light->position - eye, 1 / (light->range * light->range)), cone,
                                     Vec4(light->light, 0)});
    }
    // Fills up with black lights to the count that the shader was compiled for.
    packed.resize(count * 3, Vec4(0));
    shader.Set("lights", packed);
}

void SetSheens(const Shader& shader, const FramePlan& plan) {
    std::vector<Vec3> packed;
    for (const LampSheen& sheen : plan.sheens)
        packed.insert(packed.end(), {sheen.position - plan.view.eye, sheen.light});
    packed.resize(FramePlan::kMostSheens * 2, Vec3(0));
    shader.Set("sheens", packed);
}

Mat4 ToShadowMap(const View& light, const View& camera) {
    // Clip space runs from -1 to 1, but texture coordinates and stored depth from 0 to 1, so this
    // halves and then adds a half.
    const Mat4 clipToTexture = glm::scale(glm::translate(Mat4(1), Vec3(0.5f)), Vec3(0.5f));
    // Goes from the camera's eye to the light's. With the camera at x 10 and the light at 4, a
    // point at 12 arrives as 2, and adding 6 gives 8, which is 12 - 4.
    return clipToTexture * glm::translate(light.toClip, camera.eye - light.eye);
}

} // namespace

void SetFog(const Shader& shader, const Fog& fog) {
    constexpr float kThinnest = 0.01f;
    const float scale = 1 / std::max(fog.end - fog.start, kThinnest);
    shader.Set("fogColor", Rgb(fog.color));
    // Distance times x plus y falls from 1 where the fog starts to 0 where it ends. From 10 to 30
    // the ramp is -0.05 and 1.5, so a distance of 20 gives 0.5.
    shader.Set("fogRamp", Vec2(-scale, fog.end * scale));
}

Mat4 FromEye(Mat4 toWorld, const View& view) {
    toWorld[3] -= Vec4(view.eye, 0);
    return toWorld;
}

MeshPainter::Variant& MeshPainter::Variant::With(Feature feature, bool wanted) {
    // Only adds bits: an unwanted feature leaves the bit as it was.
    features |= static_cast<unsigned>(wanted) << static_cast<int>(feature);
    return *this;
}

const Shader& MeshPainter::Use(const Variant& variant) {
    auto found = shaders.find(variant);
    if (found == shaders.end()) {
        std::string defines = fmt::format(
            "#define LIGHTS {}\n#define MAX_BONES {}\n#define SHEENS {}\n#define BRIGHTEST {:.1f}\n",
            variant.lights, Mesh::kMaxBones, FramePlan::kMostSheens, kBrightestBakedLight);
        // Each feature is defined, as 0 or 1, so the shader has to test the value and not whether
        // the name exists.
        for (const Feature feature : EnumValues<Feature>())
            defines += fmt::format("#define {} {}\n", EnumName(feature),
                                   variant.features >> static_cast<int>(feature) & 1);
        found = shaders.try_emplace(variant, "surface", defines).first;
    }
    found->second.lastDrawn = cache.Frame();
    found->second.shader.Use();
    return found->second.shader;
}

void MeshPainter::Sweep() {
    EraseUnused(shaders, cache.Frame());
}

void MeshPainter::PaintShadows(const FramePlan& plan) {
    const LightDraw* light = ShadowCaster(plan);
    if (!light)
        return;
    shadowMap.Begin(glm::ivec2(kShadowMapSize));
    // Clearing obeys the depth mask and the scissor test, so depth writes must be on and the
    // scissor off by now.
    glClear(GL_DEPTH_BUFFER_BIT);
    for (const MeshDraw& draw : plan.solid)
        if (draw.castsShadow && light->Reaches(draw.bounds)) {
            // An unlit, plain surface is next to nothing but its depth.
            SetPose(Use(Variant().With(Feature::SKINNED, !draw.bones.empty())), draw, *light->cone);
            cache.Draw(draw.part.mesh);
        }
}

void MeshPainter::Paint(const FramePlan& plan, const MeshDraw& draw) {
    const Material& material = *draw.part.material;
    const std::vector<const LightDraw*> lights = LightsOn(plan, draw);
    const bool lit = !material.unlit;
    const bool shadowed = !lights.empty() && lights[0] == ShadowCaster(plan);
    const bool high = plan.quality == Quality::High;
    const bool glossy = lit && material.gloss >= (high ? kLeastGlossOnHigh : kLeastGlossOnLow);

    // Rounding up to 1, 2 or 4 means fewer shaders to compile: three lights use the one for four.
    // None is a case of its own because bit_ceil(0) is 1.
    Variant variant{.lights = lights.empty() ? 0 : std::bit_ceil(lights.size())};
    variant.With(Feature::TEXTURED, material.texture != nullptr)
        .With(Feature::SHARP, material.texture && high)
        .With(Feature::LIT, lit)
        .With(Feature::LIGHT_MAP, lit && draw.lightMap)
        .With(Feature::PROBE, lit && draw.light)
        .With(Feature::SKINNED, !draw.bones.empty())
        .With(Feature::SHADOW, shadowed)
        .With(Feature::GLOSS, glossy)
        .With(Feature::SHEEN, glossy && high)
        .With(Feature::RIPPLE, glossy && material.ripple > 0)
        .With(Feature::CUTOUT, material.blend == BlendMode::Cutout)
        .With(Feature::BEAM, draw.isBeam);
    const Shader& shader = Use(variant);

    SetPose(shader, draw, plan.view);
    SetMaterial(shader, material, plan);
    SetLights(shader, lights, variant.lights, plan.view.eye);
    SetFog(shader, plan.fog);
    shader.Set("flicker", plan.flicker);
    if (glossy && high)
        SetSheens(shader, plan);
    if (draw.light)
        shader.Set("probe", draw.light->coefficients);
    if (shadowed) {
        shader.Set("toShadowMap", ToShadowMap(*lights[0]->cone, plan.view));
        shadowMap.Bind(kShadowUnit);
    }
    if (draw.lightMap)
        cache.Bind(kLightMapUnit, draw.lightMap);
    if (material.texture)
        cache.Bind(kPictureUnit, material.texture, high);
    cache.Draw(draw.part.mesh);
}

} // namespace drennholt
