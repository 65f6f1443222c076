// A fixture scene drawn off-screen and checked at known pixels: the background, a box lit on
// one face and shaded on another, a UI image of known colour and a text glyph.
#include <gtest/gtest.h>

#include <set>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Ui.h"
#include "tests/engine/render/RenderFixture.h"

namespace qf::testing {
namespace {

// The colour the camera clears to, and the yardstick of these tests: a pixel within 1.5/255 of it
// counts as empty, one more than 0.1 away as drawn on.
const Color kBackground{0.2f, 0.4f, 0.8f, 1};

// Runs from 0 for black to 3 for white. The background comes to 0.2 + 0.4 + 0.8 = 1.4.
float Brightness(Color c) {
    return c.r + c.g + c.b;
}
// The largest gap in any one channel, so a shift in a single channel is not averaged away. Alpha
// is left out.
float Difference(Color a, Color b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// Sets up one scene for every test: a camera above and in front of a grey box that is turned 45
// degrees, so that it shows one lit and one shaded face. Tests change or add to the scene, draw it
// with Frame() and read pixels at points worked out from world positions.
class PixelTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // A skip in the base SetUp returns from that function alone. Without this check the scene
        // would be built with no renderer to draw it.
        if (IsSkipped()) return;
        // Fog would blend distance into the colours, which are compared with fixed values.
        RenderSettings::Current().fog = false;
        GameObject* cam = Make("Main Camera");
        cam->tag = "MainCamera";
        camera = cam->AddComponent<Camera>();
        camera->backgroundColor = kBackground;
        cam->transform->SetPosition({0, 2.5f, -5});
        cam->transform->LookAt({0, 0, 0});
        // The sun comes from the left and above: faces turned left are lit, faces turned right not.
        GameObject* sun = Make("Sun");
        // This is the direction the light travels, not where it stands: towards +x and down.
        sun->transform->SetForward(Vector3(1, -0.6f, 0.1f));
        sun->AddComponent<Light>();
        box = CreatePrimitive(PrimitiveType::Box, std::make_shared<Material>("Box", Color{0.8f, 0.8f, 0.8f}), nullptr,
                              "Box", Vector3(0), Vector3(1.5f), Vector3(0, 45, 0));
    }

    // Screen points of the two front faces' centres (the box is turned 45 degrees).
    Vector2 LeftFace() const { return Vector2(camera->WorldToScreenPoint(Vector3(-0.53f, 0, -0.53f))); }
    // Half of the box's 1.5 is 0.75. After a 45-degree turn a face's centre lies 0.75 × 0.707,
    // about 0.53, from the middle along both x and z.
    Vector2 RightFace() const { return Vector2(camera->WorldToScreenPoint(Vector3(0.53f, 0, -0.53f))); }

    Camera* camera = nullptr;
    MeshRenderer* box = nullptr;
};

TEST_F(PixelTest, BackgroundShowsTheCameraColourWhereNothingIsDrawn) {
    Image8 image = Frame();
    Dump(image, "fixture");
    Color corner = PixelAt(image, {2, float(kHeight - 3)});
    // One step of an 8-bit channel is 1/255, so this tolerance allows for rounding and little
    // else.
    EXPECT_NEAR(corner.r, kBackground.r, 1.5f / 255);
    EXPECT_NEAR(corner.g, kBackground.g, 1.5f / 255);
    EXPECT_NEAR(corner.b, kBackground.b, 1.5f / 255);
}

TEST_F(PixelTest, LitFaceIsBrighterThanTheShadedFace) {
    Image8 image = Frame();
    Color lit = PixelAt(image, LeftFace());
    Color shaded = PixelAt(image, RightFace());
    // Makes sure the point really lies on the box before the two faces are compared.
    EXPECT_GT(Difference(lit, kBackground), 0.1f);
    EXPECT_GT(Brightness(lit), Brightness(shaded) + 0.3f) << "lit " << lit.r << " shaded " << shaded.r;
    // The shaded face still gets the ambient light: not black.
    EXPECT_GT(Brightness(shaded), 0.3f);
}

TEST_F(PixelTest, SwitchedOffRendererIsNotDrawnAndComesBack) {
    box->SetEnabled(false);
    EXPECT_LT(Difference(PixelAt(Frame(), LeftFace()), kBackground), 1.5f / 255);
    box->SetEnabled(true);
    EXPECT_GT(Difference(PixelAt(Frame(), LeftFace()), kBackground), 0.1f);
}

TEST_F(PixelTest, AlphaCutoffRemovesTexelsBelowIt) {
    Material& m = box->GetMaterial();
    m.mainTexture = Texture::Noise(64, Color::White());
    int cutoff = Material::PropertyToID("_Cutoff");
    // Alpha ends at 1, so 1.01 cuts every texel whatever the noise holds, and 0 below lets every
    // texel through again.
    m.SetFloat(cutoff, 1.01f);  // above every texel's alpha: nothing is left
    EXPECT_LT(Difference(PixelAt(Frame(), LeftFace()), kBackground), 1.5f / 255);
    m.SetFloat(cutoff, 0);
    EXPECT_GT(Difference(PixelAt(Frame(), LeftFace()), kBackground), 0.1f);
}

TEST_F(PixelTest, UiImageShowsItsColourAndTextDrawsGlyphs) {
    GameObject* canvasObject = Make("Canvas");
    canvasObject->AddComponent<Canvas>();
    GameObject* imageObject = Make("Red", canvasObject->transform);
    auto* image = imageObject->AddComponent<Image>();
    image->color = {1, 0, 0, 1};
    auto* imageRect = imageObject->GetComponent<RectTransform>();
    // Anchors and pivot in the same corner make the position an offset from that corner, so the
    // image fills a 200 by 200 square starting 40 in from both edges. The label below does the
    // same from the opposite corner, hence its negative offsets.
    imageRect->anchorMin = imageRect->anchorMax = {0, 0};
    imageRect->pivot = {0, 0};
    imageRect->sizeDelta = {200, 200};
    imageRect->SetAnchoredPosition({40, 40});

    GameObject* textObject = Make("Label", canvasObject->transform);
    auto* text = textObject->AddComponent<Text>();
    text->text = "W";
    text->fontSize = 160;
    text->color = {1, 1, 0, 1};
    auto* textRect = textObject->GetComponent<RectTransform>();
    textRect->anchorMin = textRect->anchorMax = {1, 1};
    textRect->pivot = {1, 1};
    textRect->sizeDelta = {300, 240};
    textRect->SetAnchoredPosition({-40, -40});

    Image8 frame = Frame();
    Dump(frame, "ui");
    // Read at the centre, away from the edges, where neighbouring colours could mix in.
    Color red = PixelAt(frame, imageRect->ScreenRect().Center());
    EXPECT_NEAR(red.r, 1.0f, 1.5f / 255);
    EXPECT_NEAR(red.g, 0.0f, 1.5f / 255);
    EXPECT_NEAR(red.b, 0.0f, 1.5f / 255);

    // The label's rectangle, which hides the fixture's `box` for the rest of this test.
    Rect box = textRect->ScreenRect();
    ASSERT_GT(box.Size().x, 4);
    int yellow = 0, total = 0;
    for (float y = box.min.y; y < box.max.y; y += 1)
        for (float x = box.min.x; x < box.max.x; x += 1, ++total) {
            Color c = PixelAt(frame, {x, y});
            // The low limit on blue keeps out the background, whose blue is 0.8, as well as
            // anything near white.
            if (c.r > 0.9f && c.g > 0.9f && c.b < 0.2f) ++yellow;
        }
    // Asks for more than 2% of the rectangle, enough to rule out stray pixels without depending on
    // the exact shape of the glyph.
    EXPECT_GT(yellow, total / 50) << "the glyph box holds " << yellow << " text pixels of " << total;
    EXPECT_LT(yellow, total) << "a glyph leaves room around it";
}

TEST_F(PixelTest, BoxCastsAShadowOnTheGroundAwayFromTheSun) {
    // The ground lies at -0.75, half the box's height below its centre, so the box stands on it
    // and the shadow starts at its foot.
    CreatePrimitive(PrimitiveType::Plane, std::make_shared<Material>("Ground", Color{0.7f, 0.7f, 0.7f}), nullptr,
                    "Ground", {0, -0.75f, 0});
    Image8 image = Frame();
    Dump(image, "shadow");
    // The sun shines towards +x, so the shadow falls on the ground right of the box.
    Color inShadow = PixelAt(image, Vector2(camera->WorldToScreenPoint({1.6f, -0.75f, 0})));
    // A point on the same ground, on the side the light comes from, so the shadow is the main
    // difference between the two.
    Color open = PixelAt(image, Vector2(camera->WorldToScreenPoint({-1.8f, -0.75f, 0})));
    EXPECT_GT(Brightness(open), Brightness(inShadow) + 0.3f) << "open " << open.r << " shadow " << inShadow.r;
}

TEST_F(PixelTest, RenderersSharingMeshAndMaterialDrawTogether) {
    auto shared = std::make_shared<Material>("Crowd", Color{0.3f, 0.7f, 0.3f});
    // Lays out ten rows of ten: x runs from -4.5 to 4.5 and z from 0 to 9. Ball 37, for example,
    // stands at x 2.5 and z 3.
    for (int i = 0; i < 100; ++i)
        CreatePrimitive(PrimitiveType::Sphere, shared, nullptr, "Ball", {float(i % 10) - 4.5f, 0.5f, float(i / 10)},
                        Vector3(0.4f));
    Frame();
    const RenderStats& stats = render->Stats();
    // Spheres and the box: two batches in the camera pass, two in the shadow pass.
    EXPECT_LE(stats.drawCalls, 4);
    // Together with the limit of four calls, this shows that many instances went into one call;
    // drawn singly, more than 30 would need more than 30 calls.
    EXPECT_GT(stats.instances, 30);
}

// Distinct colours of a picture: a smoothed picture has many more, the in-between shades of
// its edges.
size_t DistinctColours(const Image8& image) {
    std::set<uint32_t> colours;
    // Steps over four bytes per pixel and packs red, green and blue into one number, leaving alpha
    // out. The `i + 3` bound keeps an incomplete last pixel from being read.
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4)
        colours.insert(uint32_t(image.rgba[i]) << 16 | uint32_t(image.rgba[i + 1]) << 8 | image.rgba[i + 2]);
    return colours.size();
}

TEST_F(PixelTest, MultisampledTargetSmoothsTheEdges) {
    // Taken before the target is replaced by one with four samples, so the same scene gives both
    // counts.
    size_t plain = DistinctColours(Frame());
    std::string error;
    ASSERT_TRUE(render->SetOffscreenTarget(kWidth, kHeight, error, 4)) << error;
    Image8 smooth = Frame();
    Dump(smooth, "multisampled");
    EXPECT_EQ(smooth.width, kWidth);
    EXPECT_GT(DistinctColours(smooth), plain + 10) << "plain " << plain;
}

TEST_F(PixelTest, OutlinedTextHasADarkRimRoundItsLetters) {
    GameObject* canvasObject = Make("Canvas");
    canvasObject->AddComponent<Canvas>();
    auto* text = Make("Label", canvasObject->transform)->AddComponent<Text>();
    text->text = "W";
    text->fontSize = 160;
    text->color = {1, 1, 0, 1};
    RectTransform* rect = text->GetRectTransform();
    rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 1};  // over the background alone
    rect->sizeDelta = {300, 240};
    // Counts pixels below 0.45, well under the background's 1.4 and the yellow text's 2. That
    // works because the label hangs from the top middle, clear of the box, whose shaded face is
    // much darker.
    auto darkPixels = [&] {
        Image8 frame = Frame();
        int dark = 0;
        Rect box = rect->ScreenRect();
        for (float y = box.min.y; y < box.max.y; y += 1)
            for (float x = box.min.x; x < box.max.x; x += 1)
                if (Brightness(PixelAt(frame, {x, y})) < 0.45f) ++dark;
        return dark;
    };
    EXPECT_EQ(darkPixels(), 0);  // box and background are bright
    text->outlineWidth = 0.08f;
    EXPECT_GT(darkPixels(), 150);
}

}  // namespace
}  // namespace qf::testing
