/*
 * Runs whole engine frames and checks the quads that text and images leave in the overlay draw
 * list. DrawWorld adds a probe service to the shared UI world; each Drawn() call runs one frame,
 * the probe copies the list in the Render phase, and the copy is handed back. A test therefore
 * edits its components first and calls Drawn() afterwards, since an edit shows only in the next
 * frame's copy. The font test also loads unusable files directly, without a world.
 */
#include "platform/log/log_capture.h"
#include "platform/render/overlay_draw_list.h"
#include "platform/ui/font.h"
#include "platform/ui/text.h"
#include "ui_world.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

using ui_test::UiWorld;

// Copies the overlay list in the render phase, before the end of the frame clears it, as the renderer would
// see it.
class OverlayProbe final : public EngineService {
  public:
    explicit OverlayProbe(Engine& engine) : engine_(engine) {}
    void RunPhase(FramePhase phase, double) override {
        // The assignment replaces the whole vector, so a frame that draws nothing leaves it empty
        // instead of keeping the previous frame's quads.
        if (phase == FramePhase::Render) quads = engine_.Service<OverlayDrawList>().quads();
    }
    std::vector<OverlayQuad> quads;

  private:
    Engine& engine_;
};

struct DrawWorld : UiWorld {
    OverlayProbe& probe = engine.Service<OverlayProbe>();
    // The reference is to the probe's own vector, which the next call overwrites. Tests that draw
    // more than once keep a copy or look at the result at once.
    const std::vector<OverlayQuad>& Drawn() {
        Frame();
        return probe.quads;
    }
};

TEST(UiDrawTest, LabelDrawsOneAtlasQuadPerVisibleCharacterLeftToRightInsideItsRect) {
    DrawWorld w;
    GameObject& o = w.Element("Label", {100, 500}, {800, 200});
    auto& label = o.AddComponent<Text>();
    label.text = u"Cash 130";
    label.fontSize = 40;
    label.color = Color{1, 0.8f, 0, 1};
    const auto& quads = w.Drawn();
    ASSERT_EQ(quads.size(), 7u);  // the space has no glyph
    const Font* font = w.ui().defaultFont();
    ASSERT_NE(font, nullptr);
    for (size_t i = 0; i < quads.size(); ++i) {
        EXPECT_EQ(quads[i].image, &font->atlas());
        EXPECT_EQ(quads[i].color, label.color);
        EXPECT_LT(quads[i].uvMin.x, quads[i].uvMax.x);
        EXPECT_LT(quads[i].uvMin.y, quads[i].uvMax.y);
        EXPECT_GE(quads[i].min.x, 100);
        EXPECT_LE(quads[i].max.y, 700);  // upper-left alignment: below the top edge
        EXPECT_GT(quads[i].min.y, 600);  // one 40 px line near the top
        if (i > 0) {
            EXPECT_GT(quads[i].min.x, quads[i - 1].min.x);
        }
    }
    // The atlas holds real coverage for the glyphs drawn.
    size_t covered = 0;
    // The pixels have four channels, so starting at 3 and stepping by 4 visits alpha alone and
    // adds one for each pixel that is not fully transparent.
    for (size_t i = 3; i < font->atlas().rgba.size(); i += 4) covered += font->atlas().rgba[i] > 0;
    EXPECT_GT(covered, 100u);
}

TEST(UiDrawTest, LinesBreakAtNewlinesAndWrapAtTheRectWidth) {
    DrawWorld w;
    GameObject& o = w.Element("Label", {0, 0}, {1000, 1000});
    auto& label = o.AddComponent<Text>();
    label.fontSize = 50;
    label.text = u"A\nB";
    auto quads = w.Drawn();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_LT(quads[1].max.y, quads[0].min.y);
    EXPECT_NEAR(quads[1].min.x, quads[0].min.x, 5);

    o.GetComponent<RectTransform>()->sizeDelta = Vector2(120, 1000);  // room for one word a line
    label.text = u"AA BB";
    quads = w.Drawn();
    ASSERT_EQ(quads.size(), 4u);
    // The space has no quad, so 0 and 1 are the first word and 2 and 3 the second.
    EXPECT_LT(quads[2].max.y, quads[0].min.y);
}

TEST(UiDrawTest, FilledImageDrawsItsFractionAndHiddenElementsDrawNothing) {
    DrawWorld w;
    GameObject& bar = w.Element("Bar", {100, 100}, {400, 20});
    auto& image = w.ImageOn(bar);
    image.imageType = ImageType::Filled;
    image.SetFillAmount(0.25f);
    auto quads = w.Drawn();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].min, Vector2(100, 100));
    // A quarter of the 400 px width is 100, so the right edge is 100 + 100 = 200 while the height
    // stays whole. The texture is cut at the same fraction, not squeezed.
    EXPECT_EQ(quads[0].max, Vector2(200, 120));
    EXPECT_FLOAT_EQ(quads[0].uvMax.x, 0.25f);

    image.SetFillAmount(3);  // clamped
    EXPECT_EQ(image.fillAmount(), 1);
    image.SetAlpha(0);
    EXPECT_TRUE(w.Drawn().empty());
    image.SetAlpha(1);
    bar.SetActive(false);
    EXPECT_TRUE(w.Drawn().empty());
}

TEST(FontTest, UnreadableFontFileIsAnErrorNamingThePath) {
    std::string error;
    EXPECT_EQ(Font::Load("/nonexistent/dir/Missing.ttf", error), nullptr);
    EXPECT_NE(error.find("/nonexistent/dir/Missing.ttf"), std::string::npos) << error;

    error.clear();
    EXPECT_EQ(Font::Load(__FILE__, error), nullptr);  // not a font
    EXPECT_NE(error.find("ui_draw_test.cpp"), std::string::npos) << error;

    DrawWorld w;
    LogCapture::Get().TakeNew();
    w.ui().SetDefaultFontPath("/nonexistent/Fallback.ttf");
    GameObject& o = w.Element("Label", {0, 0}, {500, 100});
    o.AddComponent<Text>().text = u"Hello";
    EXPECT_TRUE(w.Drawn().empty());
    // The second frame is what would raise the count to 2 if the failure were logged on each draw.
    w.Drawn();
    EXPECT_EQ(LogCapture::Get().Count("/nonexistent/Fallback.ttf"), 1u);  // said once, not every frame
}

}  // namespace
}  // namespace platform
