/*
 * Places rectangles, stacks, grids, images, particles and markers on canvases and compares where
 * they end up with sums done by hand. Expected rectangles are in screen pixels from the top left,
 * whereas offsets in a Placement count upwards. At 1280 x 720 a unit is one pixel; the first test
 * shows how that changes with the display. The last two tests add a camera with a field of view of
 * 90 degrees, for which a point x to the side at depth z lies 360 * x / z pixels from the centre.
 */
#include "CanvasTest.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Grid.h"
#include "engine/ui/HudMarker.h"
#include "engine/ui/ParticleGraphic.h"
#include "engine/ui/Stack.h"
#include "engine/ui/WidgetProperties.h"
#include "engine/ui/WorldCanvas.h"

namespace drennholt {

namespace {

using LayoutTest = CanvasTest;

TEST_F(LayoutTest, AnchorsHoldOnEveryShapeOfScreen) {
    const SceneObject& corner =
        AddRect(canvas, "Corner", Placement::At(anchor::kBottomRight, {-10, 20}, {100, 50}));
    const SceneObject& bar = AddRect(canvas, "Bar", Placement::AlongTop(40));
    const struct {
        glm::ivec2 display;
        Rect corner;
        float barHeight;
    } cases[] = {
        {{1280, 720}, {{1170, 650}, {1270, 700}}, 40},
        {{1024, 768}, {{936, 712}, {1016, 752}}, 32},
        {{3360, 1440}, {{3140, 1300}, {3340, 1400}}, 80},
        {{3840, 2160}, {{3510, 1950}, {3810, 2100}}, 120},
    };
    // The smaller of width / 1280 and height / 720 sets the scale: 0.8 for 1024 x 768 and 2 for
    // 3360 x 1440. At 0.8 the corner's margin of 10 becomes 8, so its right edge is at 1016.
    for (const auto& test : cases) {
        Resize(test.display.x, test.display.y);
        EXPECT_EQ(BoundsOf(corner), test.corner);
        EXPECT_EQ(BoundsOf(bar), (Rect{{0, 0}, {test.display.x, test.barHeight}}));
    }
}

TEST_F(LayoutTest, ScaleAndRotationActAboutThePivotAndCarryChildren) {
    SceneObject& card = AddRect(canvas, "Card", Placement::At(anchor::kCenter, {}, {200, 100}));
    const SceneObject& tab = AddRect(card, "Tab", Placement::At(anchor::kRight, {}, {20, 10}));
    card.SetLocalScale(Vec3(2));
    card.SetLocalRotation(Euler(0, 0, 90));
    // The tab covers 80 to 100 to the right of the card's centre. Doubled and turned it is 160 to
    // 200 above the centre at y = 360, which gives 160 to 200 on the screen.
    EXPECT_EQ(BoundsOf(tab), (Rect{{630, 160}, {650, 200}})) << "anticlockwise, so the right edge is on top";

    // Flattened to nothing, so there is no rectangle to report.
    card.SetLocalScale({1, 0, 1});
    EXPECT_FALSE(ScreenBounds(tab));
}

TEST_F(LayoutTest, ARowSharesWhatIsLeftAndClosesGaps) {
    SceneObject& row = Add<Row>(canvas, Box(0, 0, 440, 60), 10.0f, Vec2(10)).Object();
    SceneObject& fixed = AddRect(row, "Fixed", Placement::Sized(100, 20));
    const SceneObject& small = AddRect(row, "Small", Placement::Growing(1));
    SceneObject& large = AddRect(row, "Large", Placement::Growing(2));
    const SceneObject& cover = AddRect(row, "Cover", {.ignoresLayout = true});
    EXPECT_EQ(BoundsOf(fixed), (Rect{{10, 20}, {110, 40}}));
    // Of 440 units, the padding takes 20, the fixed child 100 and two gaps 20. The other 300 are
    // shared 1 to 2, so the large one is 200 wide and starts at 230.
    EXPECT_EQ(BoundsOf(large), (Rect{{230, 10}, {430, 50}}));
    EXPECT_EQ(BoundsOf(cover), BoundsOf(row));

    // An inactive child gives up its gap as well. That leaves 410 to share, 136.7 and 273.3, and
    // the large child's slot starts at 156.7; the tween then moves it 50 right and 5 up from
    // there.
    fixed.SetActive(false);
    TweenTo(AnchoredPositionOf(large.Get<AnchoredRect>()), {50, 5}, 0.1f);
    device->Run(0.2);
    EXPECT_EQ(BoundsOf(small), (Rect{{10, 10}, {147, 50}}));
    EXPECT_EQ(BoundsOf(large), (Rect{{207, 5}, {480, 45}})) << "moved from its slot";
}

TEST_F(LayoutTest, AColumnGrowsWithWrappedTextAndAGrid) {
    SceneObject& column = Add<Column>(canvas, Box(0, 0, 220, 0), 4.0f, Vec2(10)).Object();
    Label& text = Add<Label>(column, {}, "Short", TextFormat{.fontSize = 20, .lineHeight = 1.5f});
    SceneObject& grid = Add<Grid>(column, {}, Vec2(80, 30), 10.0f).Object();
    for (int cell = 0; cell < 4; ++cell)
        AddRect(grid, "Cell");
    // Padding, one line of 20 * 1.5, the spacing, two grid rows of 30 with a gap of 10, and
    // padding again.
    EXPECT_EQ(BoundsOf(column).max.y, 10 + 30 + 4 + 70 + 10);

    text.SetText("The Company thanks you");
    EXPECT_EQ(BoundsOf(column).max.y, 10 + 60 + 4 + 70 + 10);
    // The inner width of 200 holds two cells of at least 80 and a gap, and the cells widen to 95
    // to fill it. The second row starts at 10 + 60 + 4 + 40 = 114.
    EXPECT_EQ(BoundsOf(*grid.Children()[3]), (Rect{{115, 114}, {210, 144}}));
    EXPECT_FALSE(text.IsClipped());
}

TEST_F(LayoutTest, GroupsMultiplyAlphaAndHigherCanvasesAreDrawnLater) {
    canvas.Get<ScreenCanvas>()->sortOrder = 1;
    canvas.Add<CanvasGroup>().alpha = 0.5f;
    Image& image = Add<Image>(canvas, {});
    image.Object().Add<CanvasGroup>().alpha = 0.5f;
    // Created later but left at the lower default order, so it must still come first in the list.
    SceneObject& behind = World().Create("Behind");
    behind.Add<ScreenCanvas>();
    behind.Add<Image>(kBlack);

    const DrawList list = Draw();
    EXPECT_EQ(list.Vertices().front().color, kBlack);
    // The alphas of the canvas and of the image's own group multiply to 0.5 * 0.5.
    EXPECT_EQ(list.Vertices().back().color, kWhite.WithAlpha(0.25f));
}

TEST_F(LayoutTest, ImagesFillSliceAndKeepTheirAspect) {
    Image& image = Add<Image>(canvas, Box(0, 0, 200, 100));
    image.fillAmount = 0.25f;
    // A quarter is filled from the left, from the bottom, or clockwise from the top, which covers
    // the upper right quadrant.
    for (const auto& [fill, drawn] : {std::pair(Image::Fill::Horizontal, Rect{{0, 0}, {50, 100}}),
                                      std::pair(Image::Fill::Vertical, Rect{{0, 75}, {200, 100}}),
                                      std::pair(Image::Fill::Radial, Rect{{100, 0}, {200, 50}})}) {
        image.fill = fill;
        const Rect extent = Extent(Draw());
        EXPECT_EQ((Rect{glm::round(extent.min), glm::round(extent.max)}), drawn);
    }

    // With a full amount the whole image is drawn, whichever fill the loop left behind.
    image.fillAmount = 1;
    image.sprite = {std::make_shared<Texture>(Bitmap(128, 128)), 8};
    const DrawList sliced = Draw();
    EXPECT_EQ(sliced.Vertices()[1].position, Vec2(8, 92)) << "the top right of the bottom left corner";
    // The corner is 8 units wide on the screen but takes a quarter of the texture, 32 of its 128
    // pixels.
    EXPECT_EQ(sliced.Vertices()[1].uv, Vec2(0.25f, 0.75f));

    image.keepsAspect = true;
    // A square in 200 x 100 can be 100 wide at most, and is centred.
    EXPECT_EQ(Extent(Draw()), (Rect{{50, 0}, {150, 100}}));
}

TEST_F(LayoutTest, ParticlesFlyWhileTheGameIsPaused) {
    Time().scale = 0;
    // A single particle without spread goes straight up, so the centre of what is drawn is the
    // particle itself.
    const ParticleEffect upwards{.material = std::make_shared<Material>(), .burst = 1, .spread = 0};
    auto& confetti = Add<ParticleGraphic>(canvas, {}, std::make_shared<ParticleEffect>(upwards));
    device->Run(0.5);
    EXPECT_LT(Distance(Extent(Draw()).Center(), {640, 360 - confetti.unitsPerMetre / 2}), 3);
    confetti.Stop();
    EXPECT_TRUE(Draw().IsEmpty());
}

TEST_F(LayoutTest, AMarkerFollowsItsPointInTheWorld) {
    World().Create("Camera").Add<Camera>().fieldOfView = 90;
    SceneObject& item = World().Create("Item", {1, 1, 4});
    HudMarker& marker = item.Add<HudMarker>();
    const SceneObject& tag = AddRect(item, "Tag", Placement::At(anchor::kCenter, {}, {20, 20}));
    // One unit aside at depth 4 is 90 pixels, to the right and upwards.
    EXPECT_EQ(BoundsOf(tag).Center(), Vec2(730, 270));

    item.SetPosition({1, 0, -4});
    // The item is behind the camera. Without a margin the marker disappears; with one it waits at
    // the edge on the item's side, 1280 - 40 = 1240.
    EXPECT_FALSE(ScreenBounds(tag));
    marker.edgeMargin = Vec2(40);
    EXPECT_EQ(BoundsOf(tag).Center(), Vec2(1240, 360));
    marker.edgeMargin = Vec2(100, 40);
    EXPECT_EQ(BoundsOf(tag).Center(), Vec2(1180, 360));
}

TEST_F(LayoutTest, AWorldCanvasIsDrawnAndClickedWhereItStands) {
    World().Create("Camera").Add<Camera>().fieldOfView = 90;
    SceneObject& terminal = World().Create("Terminal", {0, 0, 2});
    terminal.Add<WorldCanvas>(Vec2(400, 200), 2.0f);
    Button& button = Add<Button>(terminal, Box(0, 0, 100, 100));
    button.Object().Add<Image>();
    int clicks = 0;
    button.clicked.Connect(this, [&] { ++clicks; });

    std::vector<PlacedDrawList> lists;
    Service<Display>().drawWorld(lists);
    ASSERT_EQ(lists.size(), 1);
    const Vec3 topLeft = lists[0].toWorld * Vec4(Extent(lists[0].list).min, 0, 1);
    // 400 units are 2 metres wide and 200 are 1 metre high, centred on the object, so the top left
    // is 1 to the left and 0.5 up.
    EXPECT_LT(Distance(topLeft, {-1, 0.5f, 2}), 0.001f);

    // The button's centre is 0.75 left and 0.25 up at depth 2, which is 135 and 45 pixels from the
    // middle. The second tap mirrors it and hits nothing.
    Tap(*device, Vec2(640 - 135, 360 - 45));
    Tap(*device, Vec2(640 + 135, 360 - 45));
    EXPECT_EQ(clicks, 1);
}

} // namespace

} // namespace drennholt
