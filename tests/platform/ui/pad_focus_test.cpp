#include "platform/render/overlay_draw_list.h"
#include "platform/ui/button.h"
#include "platform/ui/pad_back.h"
#include "platform/ui/pad_focus_group.h"
#include "platform/ui/pad_only.h"
#include "platform/ui/slider.h"
#include "platform/ui/touch_only.h"
#include "ui_world.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace platform {
namespace {

using ui_test::UiWorld;

class OverlayCount final : public EngineService {
  public:
    explicit OverlayCount(Engine& engine) : engine_(engine) {}
    void RunPhase(FramePhase phase, double) override {
        if (phase == FramePhase::Render) quads = engine_.Service<OverlayDrawList>().quads();
    }
    std::vector<OverlayQuad> quads;

  private:
    Engine& engine_;
};

struct PadUiWorld : UiWorld {
    OverlayCount& drawn = engine.Service<OverlayCount>();
    PadUiWorld() { Pad(R"("connect")"); }
    void Pad(const char* json) {
        const std::string problem =
            script().Apply(nlohmann::json::parse(std::string(R"({"pad": )") + json + "}"));
        EXPECT_EQ(problem, "") << json;
        Frame();
    }
    Button& ButtonAt(const std::string& name, Vector2 min, Vector2 size = {200, 100}) {
        GameObject& o = Element(name, min, size);
        ImageOn(o);
        RecorderOn(o);
        auto& b = o.AddComponent<Button>();
        b.AddListener([this, name] { log.Add(name + ".click"); });
        return b;
    }
    std::vector<std::string> TakeLog() {
        std::vector<std::string> out;
        out.swap(log.entries);
        return out;
    }
    std::string Focus() {
        const GameObject* f = ui().padFocus();
        return f ? f->name() : "none";
    }
};

TEST(TouchOnlyControls, HideWhileThePadPlaysAndComeBackWithTheNextTouchAsPadHintsGo) {
    PadUiWorld w;
    GameObject& fire = w.Element("Fire", {1600, 100}, {200, 200});
    w.ImageOn(fire);
    w.RecorderOn(fire);
    fire.AddComponent<TouchOnly>();
    GameObject& icon = UiWorld::Element(fire, "Icon", {0, 0}, {50, 50});
    w.ImageOn(icon, false);
    GameObject& cash = w.Element("Cash", {1600, 900}, {200, 100});
    w.ImageOn(cash, false);
    // A prompt that stays, with the pad's button on it for pad players only.
    GameObject& getIn = w.Element("Get in", {1200, 500}, {150, 150});
    w.ImageOn(getIn, false);
    GameObject& hint = UiWorld::Element(getIn, "Hint", {0, 110}, {40, 40});
    hint.AddComponent<PadOnly>();
    GameObject& letter = UiWorld::Element(hint, "Y", {0, 0}, {40, 40});
    w.ImageOn(letter, false);
    w.Frame();
    EXPECT_EQ(w.drawn.quads.size(), 4u);
    EXPECT_FALSE(w.ui().IsShown(hint));

    w.Pad(R"({"press": "A"})");
    EXPECT_EQ(w.drawn.quads.size(), 3u) << "the cash, the prompt and its hint";
    EXPECT_FALSE(w.ui().IsShown(fire));
    EXPECT_FALSE(w.ui().IsShown(icon));
    EXPECT_TRUE(w.ui().IsShown(cash));
    EXPECT_TRUE(w.ui().IsShown(letter));
    EXPECT_TRUE(fire.activeSelf()) << "hidden, not deactivated";

    // The next finger presses it at once: the touch that brings the controls back is not lost.
    w.Touch(TouchPhase::Began, {1700, 200});
    EXPECT_TRUE(w.ui().IsShown(fire));
    EXPECT_FALSE(w.ui().IsShown(letter));
    EXPECT_EQ(w.drawn.quads.size(), 4u);
    EXPECT_EQ(w.TakeLog(), (std::vector<std::string>{"Fire.down@1700"}));
}

TEST(PadMenuFocus, ShowsFirstThenMovesByDirectionAndAPressesLikeAFinger) {
    PadUiWorld w;
    // Two columns of two, the top-left one highest; a panel covers the bottom-right one.
    w.ButtonAt("TopLeft", {200, 800});
    w.ButtonAt("TopRight", {1200, 790});
    w.ButtonAt("BottomLeft", {200, 300});
    w.ButtonAt("Covered", {1200, 300});
    GameObject& cover = w.Element("Cover", {1100, 200}, {500, 300});
    w.ImageOn(cover);
    w.Frame();
    EXPECT_EQ(w.Focus(), "none") << "no pad in use yet";

    w.Pad(R"({"press": "Down"})");
    EXPECT_EQ(w.Focus(), "TopLeft") << "the first push only shows the focus";
    w.Frame();
    // The highlight: four bars round the focused element, drawn last.
    ASSERT_GE(w.drawn.quads.size(), 4u);
    EXPECT_EQ(w.drawn.quads.back().color, UiSystem::kFocusColor);

    struct Move {
        const char* press;
        const char* focus;
    };
    // Below TopRight lies only the covered one, out of reach: down goes to the nearest one below instead.
    for (const Move m :
         {Move{"Right", "TopRight"}, Move{"Down", "BottomLeft"}, Move{"Up", "TopLeft"}, Move{"Up", "TopLeft"},
          Move{"Down", "BottomLeft"}, Move{"Right", "TopRight"}, Move{"Left", "TopLeft"}}) {
        w.Pad((std::string(R"({"press": ")") + m.press + "\"}").c_str());
        EXPECT_EQ(w.Focus(), m.focus) << "after " << m.press;
    }
    w.TakeLog();
    w.Pad(R"({"hold": "A", "down": true})");
    w.Pad(R"({"hold": "A", "down": false})");
    const std::vector<std::string> calls = w.TakeLog();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].rfind("TopLeft.down@", 0), 0u);
    EXPECT_EQ(calls[2], "TopLeft.click");
}

TEST(PadMenuFocus, AHeldDirectionRepeatsAfterAPause) {
    PadUiWorld w;
    for (int i = 0; i < 5; ++i) w.ButtonAt("Row" + std::to_string(i), {200, 900 - 150.0f * i});
    w.Pad(R"({"press": "X"})");
    ASSERT_EQ(w.Focus(), "Row0");
    w.Pad(R"({"hold": "Down", "down": true})");
    EXPECT_EQ(w.Focus(), "Row1");
    // 0.45 s before the first repeat, then one every 0.15 s (frames of 0.02 s).
    for (int i = 0; i < 21; ++i) w.Frame();
    EXPECT_EQ(w.Focus(), "Row1");
    w.Frame();
    w.Frame();
    EXPECT_EQ(w.Focus(), "Row2");
    for (int i = 0; i < 8; ++i) w.Frame();
    EXPECT_EQ(w.Focus(), "Row3");
}

TEST(PadMenuFocus, AFocusedSliderMovesWithLeftAndRight) {
    PadUiWorld w;
    GameObject& o = w.Element("Music", {200, 800}, {600, 60});
    w.ImageOn(o);
    auto& slider = o.AddComponent<Slider>();
    slider.SetValueWithoutNotify(0.5f);
    w.ButtonAt("Back", {200, 300});
    w.Pad(R"({"press": "Right"})");
    ASSERT_EQ(w.Focus(), "Music");
    w.Pad(R"({"press": "Right"})");
    EXPECT_FLOAT_EQ(slider.value(), 0.6f);
    w.Pad(R"({"press": "Left"})");
    w.Pad(R"({"press": "Left"})");
    EXPECT_FLOAT_EQ(slider.value(), 0.4f);
    w.Pad(R"({"press": "Down"})");
    EXPECT_EQ(w.Focus(), "Back");
}

TEST(PadMenuFocus, APlayScreenThatPlaysWithThePadHoldsTheFocusOff) {
    PadUiWorld w;
    w.ButtonAt("Slot", {200, 800});
    w.Pad(R"({"press": "A"})");
    ASSERT_EQ(w.Focus(), "Slot");
    w.TakeLog();
    for (int i = 0; i < 3; ++i) {
        w.ui().SuspendPadFocus();
        w.Pad(R"({"press": "A"})");
        EXPECT_EQ(w.Focus(), "none");
    }
    w.Frame();
    EXPECT_TRUE(w.TakeLog().empty()) << "A played the game; it pressed nothing";
}

TEST(PadMenuFocus, WhenThePageChangesTheFocusStaysWhereTheEyeIs) {
    PadUiWorld w;
    // Two pages, each with its own row of tabs: the LOOK tab of the first opens the second.
    GameObject& first = w.Element("First", {0, 0}, {1920, 1080});
    GameObject& second = w.Element("Second", {0, 0}, {1920, 1080});
    for (GameObject* page : {&first, &second}) {
        for (int i = 0; i < 3; ++i) {
            GameObject& tab = UiWorld::Element(*page, std::string("Tab") + char('A' + i) + page->name(),
                                               {200 + 400.0f * i, 900}, {300, 100});
            w.ImageOn(tab);
            tab.AddComponent<Button>();
        }
    }
    second.SetActive(false);
    GameObject* look = first.children()[2].get();
    look->GetComponent<Button>()->AddListener([&] {
        first.SetActive(false);
        second.SetActive(true);
    });
    w.Pad(R"({"press": "Right"})");
    w.Pad(R"({"press": "Right"})");
    w.Pad(R"({"press": "Right"})");
    ASSERT_EQ(w.Focus(), "TabCFirst");
    w.Pad(R"({"press": "A"})");
    w.Frame();  // let go: the click changes the page
    w.Frame();
    EXPECT_EQ(w.Focus(), "TabCSecond");
}

TEST(PadMenuFocus, BPressesThePagesWayBackWhereverTheFocusIs) {
    PadUiWorld w;
    w.ButtonAt("Play", {200, 800});
    Button& back = w.ButtonAt("Back", {200, 100});
    back.gameObject().AddComponent<PadBack>();
    // A way back under a cover is out of reach, like any other button.
    Button& covered = w.ButtonAt("Hidden Back", {1400, 100});
    covered.gameObject().AddComponent<PadBack>();
    GameObject& cover = w.Element("Cover", {1300, 0}, {600, 400});
    w.ImageOn(cover);
    w.Pad(R"({"press": "Up"})");
    ASSERT_EQ(w.Focus(), "Play");
    w.TakeLog();
    w.Pad(R"({"press": "B"})");
    w.Frame();
    const std::vector<std::string> calls = w.TakeLog();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls.back(), "Back.click");
    EXPECT_EQ(w.Focus(), "Play");
}

// A pop-up of cards over a full-screen "touch beside them to close" button, whose middle shows between the
// cards: without its group the pad would frame that invisible button.
TEST(PadFocusGroup, KeepsTheFrameToItsElementsAndStartsWhereItSaysEachTimeItComesUp) {
    PadUiWorld w;
    GameObject& popup = w.Element("Popup", {0, 0}, {1920, 1080});
    GameObject& behind = UiWorld::Element(popup, "Behind", {0, 0}, {1920, 1080});
    w.ImageOn(behind);
    behind.AddComponent<Button>().AddListener([&] { w.log.Add("Behind.click"); });
    std::vector<GameObject*> cards;
    for (int i = 0; i < 3; ++i) {
        GameObject& card =
            UiWorld::Element(popup, "Card" + std::to_string(i), {200 + 400.0f * i, 500}, {200, 100});
        w.ImageOn(card);
        card.AddComponent<Button>();
        cards.push_back(&card);
    }
    GameObject& close = UiWorld::Element(popup, "Close", {600, 200}, {200, 100});
    w.ImageOn(close);
    close.AddComponent<Button>().AddListener([&] { w.log.Add("Close.click"); });
    close.AddComponent<PadBack>();
    auto& group = popup.AddComponent<PadFocusGroup>();
    for (GameObject* c : cards) group.elements.emplace_back(c);
    group.elements.emplace_back(&close);
    group.first = Ref<GameObject>(cards[2]);
    group.frameColor = Color{1, 1, 1, 1};

    w.Pad(R"({"press": "Up"})");
    EXPECT_EQ(w.Focus(), "Card2") << "the group's first, not the highest element";
    w.Frame();
    EXPECT_EQ(w.drawn.quads.back().color, (Color{1, 1, 1, 1})) << "the group's frame colour";
    struct Move {
        const char* press;
        const char* focus;
    };
    // From Card1 the uncovered middle of Behind is nearer to the right than Card2 is.
    for (const Move m : {Move{"Left", "Card1"}, Move{"Right", "Card2"}, Move{"Down", "Close"},
                         Move{"Up", "Card1"}, Move{"Left", "Card0"}, Move{"Left", "Card0"}}) {
        w.Pad((std::string(R"({"press": ")") + m.press + "\"}").c_str());
        EXPECT_EQ(w.Focus(), m.focus) << "after " << m.press;
    }
    // The pad's Back is a way back too, as B is.
    w.TakeLog();
    w.Pad(R"({"press": "Back"})");
    w.Frame();
    EXPECT_EQ(w.TakeLog(), (std::vector<std::string>{"Close.click"}));

    // Closed while the frame was on Card0; the next time it comes up it starts where it says again.
    popup.SetActive(false);
    w.Frame();
    group.first = Ref<GameObject>(cards[1]);
    popup.SetActive(true);
    w.Frame();
    EXPECT_EQ(w.Focus(), "Card1");
}

}  // namespace
}  // namespace platform
