/*
 * Draws a frame in a fixed order. Shadows come first, then solid meshes and blended things go into
 * the `scene` target, which the camcorder shader stretches over the window or the `offscreen`
 * target, and the interface is painted over that at full size. GL state carries over from one step
 * to the next, and from one frame to the next, so the order of the steps matters. `Capture` reads
 * the finished offscreen picture back.
 */
#include "engine/render/Renderer.h"

#include "engine/render/Camera.h"
#include "engine/render/Noise.h"
#include "engine/render/gl/FlatPainter.h"
#include "engine/render/gl/MeshPainter.h"
#include "engine/scene/Device.h"

namespace drennholt {

namespace {

/// On a taller screen the scene is drawn at this height and stretched, as a camcorder's picture would be. The
/// interface is always sharp.
constexpr int kMostLinesOnLow = 720;
constexpr int kMostLinesOnHigh = 1440;
constexpr double kGrainsPerSecond = 30;

// Keeps the display's shape: 1920 by 1080 on Low becomes 1280 by 720. The height must be above 0,
// which `Draw` checks first.
glm::ivec2 SceneSize(const Display& display) {
    const int lines =
        std::min(display.height, display.quality == Quality::Low ? kMostLinesOnLow : kMostLinesOnHigh);
    return {std::max(display.width * lines / display.height, 1), lines};
}

Bounds WorldBounds(const PlacedDrawList& placed) {
    Bounds bounds;
    for (const DrawList::Vertex& vertex : placed.list.Vertices())
        bounds.Include(Vec3(vertex.position, 0));
    return bounds.Transformed(placed.toWorld);
}

} // namespace

class Renderer::Passes {
public:
    enum class Target { Window, Offscreen };

    void Draw(Device& device, Target target) {
        // `Service`, `Camera::Main` and `Time` are given no device, so this scope has to be open
        // before they are called.
        const Device::Scope scope(device);
        Display& display = Service<Display>();
        if (display.width <= 0 || display.height <= 0)
            return;
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_DITHER);

        if (const Camera* camera = Camera::Main()) {
            const FramePlan plan = PlanFrame(*camera);
            DrawScene(plan, display);
            Begin(target, display);
            DrawThroughLens(plan, *camera, display);
        } else {
            Begin(target, display);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }

        screen.Clear();
        display.drawScreen(screen);
        glEnable(GL_BLEND);
        flats.PaintOnScreen(screen, display.Size());
        cache.Sweep();
        meshes.Sweep();
    }

private:
    void Begin(Target target, const Display& display) {
        if (target == Target::Offscreen) {
            offscreen.Begin({display.width, display.height});
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(0, 0, display.width, display.height);
        }
        glDisable(GL_DEPTH_TEST);
    }

    void DrawScene(const FramePlan& plan, const Display& display) {
        glEnable(GL_DEPTH_TEST);
        // `glClear` leaves the depth alone while the mask is off, and the blended pass of the last
        // frame turned it off.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        meshes.PaintShadows(plan);

        scene.Begin(SceneSize(display));
        glClearColor(plan.fog.color.r, plan.fog.color.g, plan.fog.color.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (const MeshDraw& draw : plan.solid)
            meshes.Paint(plan, draw);

        // Solid things hide blended ones, but blended ones must not cut holes in each other, so
        // depth is tested and not written.
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        DrawBlended(plan, display);
    }

    /// Canvases take their turns among the blended meshes, from far to near.
    void DrawBlended(const FramePlan& plan, const Display& display) {
        std::vector<PlacedDrawList> canvases;
        display.drawWorld(canvases);
        // Farthest first, keeping canvases that are equally far. It points into `canvases`, which
        // must not change from here on.
        std::multimap<float, const PlacedDrawList*, std::greater<>> byDistance;
        for (const PlacedDrawList& canvas : canvases)
            if (const Bounds bounds = WorldBounds(canvas); plan.view.Sees(bounds))
                byDistance.emplace(Distance(bounds.Center(), plan.view.eye), &canvas);

        auto next = byDistance.begin();
        // Merges two lists that both run from far to near. Canvases at 9 and 4 and meshes at 6 and
        // 2 give canvas 9, mesh 6, canvas 4, mesh 2. The last call, with 0, draws the canvases
        // nearer than every mesh.
        const auto drawCanvasesBeyond = [&](float distance) {
            for (; next != byDistance.end() && next->first >= distance; ++next)
                flats.PaintInWorld(*next->second, plan);
        };
        for (const MeshDraw& draw : plan.blended) {
            drawCanvasesBeyond(draw.BlendDistance(plan.view.eye));
            meshes.Paint(plan, draw);
        }
        drawCanvasesBeyond(0);
    }

    void DrawThroughLens(const FramePlan& plan, const Camera& camera, const Display& display) {
        // Frames within the same thirtieth of a second share one grain pattern, however fast the
        // screen refreshes.
        const auto grain = static_cast<std::uint32_t>(Time().UnscaledNow() * kGrainsPerSecond);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        const Shader& camcorder = plan.quality == Quality::High ? smoothCamcorder : plainCamcorder;
        camcorder.Use();
        camcorder.Set("strength", camera.camcorder);
        camcorder.Set("sceneSize", Vec2(SceneSize(display)));
        camcorder.Set("grainShift", Vec2(HashNoise(grain, 0), HashNoise(grain, 1)));
        camcorder.Set("hazeColor", plan.haze.color);
        camcorder.Set("hazeDisc", Vec3(plan.haze.centre, 1 / plan.haze.radius));
        scene.Bind(kPictureUnit);
        // OpenGL's core profile needs a vertex array bound even for a draw that reads no
        // attributes.
        glBindVertexArray(noVertices);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }

    // The painters are built from this, so it comes before them. Members are destroyed in reverse,
    // so it also outlives them.
    GpuCache cache;
    MeshPainter meshes{cache};
    FlatPainter flats{cache};
    Shader plainCamcorder{"camcorder"};
    Shader smoothCamcorder{"camcorder", "#define SMOOTH_EDGES"};
    GlVertexArray noVertices;
    RenderTarget scene{RenderTarget::Holds::ColorAndDepth};
    RenderTarget offscreen{RenderTarget::Holds::Color};
    DrawList screen;
};

Renderer::Renderer() : passes(std::make_unique<Passes>()) {}
// Has to be defined where `Passes` is complete, or `unique_ptr` could not delete it.
Renderer::~Renderer() = default;

void Renderer::Draw(Device& device) {
    passes->Draw(device, Passes::Target::Window);
}

void Renderer::DrawOffscreen(Device& device) {
    passes->Draw(device, Passes::Target::Offscreen);
    glFinish();
}

// Reads from the target that `DrawOffscreen` leaves bound, a row at a time to turn the picture
// over: of 720 rows, the top one is GL's row 719.
Bitmap Renderer::Capture(Device& device) {
    DrawOffscreen(device);
    const Display& display = device.Get<Display>();
    Bitmap picture(display.width, display.height);
    // GL counts rows from the bottom.
    for (int y = 0; y < picture.height; ++y)
        glReadPixels(0, picture.height - 1 - y, picture.width, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                     picture.At(0, y));
    return picture;
}

} // namespace drennholt
