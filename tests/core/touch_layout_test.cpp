// The touch layout's maths (drag, resize, pinch, the left-handed mirror, keeping controls on the screen,
// judging saved placements) and its saved keys.
#include "core/touch_layout.h"

#include "core/pref_keys.h"
#include "platform/log/log.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/prefs/prefs.h"

#include <gtest/gtest.h>

#include <limits>

namespace game {
namespace {

using platform::Prefs;
using platform::Vector2;

// The screen for all the cases, in pixels. The expected rectangles count x from the left edge and
// y up from the bottom.
constexpr Vector2 kScreen{1920, 1080};
// The play screen's fire button: 150 wide, centred 200 in from the bottom-right corner.
const ControlFrame kFire{{1, 0}, {0.5f, 0.5f}, {-200, 200}, {150, 150}};
// A weapon slot hangs from its bottom-right corner.
const ControlFrame kSlot{{1, 0}, {1, 0}, {-864, 20}, {120, 70}};

// Compares the four edges separately, so a failure names the case and shows which edge is off.
void ExpectRect(const platform::UiRect& r, Vector2 min, Vector2 max, const char* what) {
    EXPECT_FLOAT_EQ(r.min.x, min.x) << what;
    EXPECT_FLOAT_EQ(r.min.y, min.y) << what;
    EXPECT_FLOAT_EQ(r.max.x, max.x) << what;
    EXPECT_FLOAT_EQ(r.max.y, max.y) << what;
}

TEST(TouchLayout, PlacementAndMirrorGiveTheRectAPlayerSees) {
    struct Case {
        const char* what;
        ControlFrame frame;
        ControlPlacement placement;
        bool mirror;
        Vector2 min, max;
    };
    // The fire button's centre is at 1920 - 200 = 1720, so it spans 1645 to 1795; mirrored, the
    // centre is at 200 and it spans 125 to 275. Moved by -300 the centre is at 1420, which mirrors
    // to 500 and gives 425 to 575. The slot's right edge is at 1920 - 864 = 1056; mirrored, its
    // left edge is at 864.
    const Case cases[] = {
        {"default", kFire, {}, false, {1645, 125}, {1795, 275}},
        {"mirrored: the same distance from the left edge", kFire, {}, true, {125, 125}, {275, 275}},
        {"moved left and up", kFire, {{-300, 100}, 1}, false, {1345, 225}, {1495, 375}},
        // The offset is kept in the right-handed frame: "left" on a mirrored screen is towards the middle.
        {"moved, then mirrored", kFire, {{-300, 100}, 1}, true, {425, 225}, {575, 375}},
        {"doubled about its centre", kFire, {{0, 0}, 2}, false, {1570, 50}, {1870, 350}},
        {"corner-hung slot", kSlot, {}, false, {936, 20}, {1056, 90}},
        {"corner-hung slot mirrored: hangs from the other corner", kSlot, {}, true, {864, 20}, {984, 90}},
    };
    for (const Case& c : cases)
        ExpectRect(TouchLayout::RectOf(TouchLayout::Place(c.frame, c.placement, c.mirror), kScreen), c.min,
                   c.max, c.what);
}

TEST(TouchLayout, DragsAndResizesKeepTheWholeControlOnTheScreen) {
    struct Case {
        const char* what;
        bool mirror;
        ControlPlacement start;
        Vector2 drag;
        float size;  // 0: no resize
        // Given in the right-handed frame even for mirrored cases, since that is how offsets are
        // kept.
        ControlPlacement expected;
    };
    // The limits come from half the control's size. At size 1 the centre can go as far right as
    // 1920 - 75 = 1845, which is 125 past its default 1720, and as high as 1080 - 75 = 1005, which
    // is 805 above 200. At size 2 the half is 150, so an offset of {100, -100} is pushed in to
    // {50, -50}.
    const Case cases[] = {
        {"a drag moves by the finger's way", false, {}, {-100, 50}, 0, {{-100, 50}, 1}},
        {"a mirrored drag to the right is a left move of the unmirrored control",
         true,
         {},
         {100, 50},
         0,
         {{-100, 50}, 1}},
        {"stops at the right edge", false, {}, {500, 0}, 0, {{125, 0}, 1}},
        {"stops at the bottom", false, {}, {0, -1000}, 0, {{0, -125}, 1}},
        {"stops at the top", false, {}, {0, 5000}, 0, {{0, 805}, 1}},
        {"mirrored, stops at the left edge", true, {}, {-500, 0}, 0, {{125, 0}, 1}},
        {"a resize about the centre", false, {{-300, 100}, 1}, {0, 0}, 1.5f, {{-300, 100}, 1.5f}},
        {"a resize near the edge pushes the control in", false, {{100, -100}, 1}, {0, 0}, 2, {{50, -50}, 2}},
        {"sizes past the limits stop at them", false, {{-600, 300}, 1}, {0, 0}, 9, {{-600, 300}, 2}},
        {"and below", false, {{-600, 300}, 1}, {0, 0}, 0.1f, {{-600, 300}, 0.5f}},
    };
    for (const Case& c : cases) {
        // Drag runs for the resize cases too, with no movement. Their starting placements already
        // fit on the screen, so it leaves them as they are.
        ControlPlacement p = TouchLayout::Drag(kFire, c.start, c.mirror, c.drag, kScreen);
        // Resizing starts from the dragged placement, so the clamp to the screen is applied again
        // for the new size.
        if (c.size > 0) p = TouchLayout::Resize(kFire, p, c.mirror, c.size, kScreen);
        EXPECT_FLOAT_EQ(p.offset.x, c.expected.offset.x) << c.what;
        EXPECT_FLOAT_EQ(p.offset.y, c.expected.offset.y) << c.what;
        EXPECT_FLOAT_EQ(p.size, c.expected.size) << c.what;
    }
}

TEST(TouchLayout, PinchScalesBySpreadWithinTheLimits) {
    // The new size is the old one times the spread now over the spread at the start: 1 * 150 / 100
    // = 1.5, and below 1.5 * 100 / 200 = 0.75.
    EXPECT_FLOAT_EQ(TouchLayout::PinchSize(1, 100, 150), 1.5f);
    EXPECT_FLOAT_EQ(TouchLayout::PinchSize(1.5f, 200, 100), 0.75f);
    // The plain ratios here would give 10 and 0.01, so both results are held at the limits.
    EXPECT_FLOAT_EQ(TouchLayout::PinchSize(1, 100, 1000), TouchLayout::kMaxSize);
    EXPECT_FLOAT_EQ(TouchLayout::PinchSize(1, 100, 1), TouchLayout::kMinSize);
    // Two fingers on one spot have no spread to scale by.
    EXPECT_FLOAT_EQ(TouchLayout::PinchSize(1.25f, 0, 80), 1.25f);
}

TEST(TouchLayout, SavedPlacementsOffTheScreenOrOfAbsurdSizeAreRejected) {
    // NaN fails every comparison, so the check has to ask whether a value lies inside its range,
    // not whether it lies outside.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        ControlPlacement placement;
        bool mirror;
        bool sane;
    };
    // The default centre is {1720, 200}, so +300 puts it at 2020, past the right edge, and -300 in
    // height puts it at -100. The accepted {-1500, 700} at size 1.5 has its centre at {220, 900}
    // and half a width of 112.5, so it fits whole. Unlike Resize, this check rejects a size beyond
    // the limits and does not clamp it.
    const Case cases[] = {
        {{}, false, true},
        {{{-1500, 700}, 1.5f}, false, true},
        {{{300, 0}, 1}, false, false},   // centre past the right edge
        {{{300, 0}, 1}, true, false},    // mirrored: past the left edge
        {{{-300, 0}, 1}, true, true},    // mirrored: towards the middle
        {{{0, -300}, 1}, false, false},  // below the screen
        {{{0, 0}, 2.5f}, false, false},
        {{{0, 0}, 0.2f}, false, false},
        {{{0, 0}, -1}, false, false},
        {{{nan, 0}, 1}, false, false},
        {{{0, 0}, inf}, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TouchLayout::IsSane(kFire, c.placement, c.mirror, kScreen), c.sane)
            << c.placement.offset.x << " " << c.placement.offset.y << " size " << c.placement.size
            << (c.mirror ? " mirrored" : "");
}

struct TouchLayoutStore : ::testing::Test {
    platform::MemoryPrefsStore store;
    void SetUp() override {
        platform::Log::SetConsoleEnabled(false);
        Prefs::Use(&store);
    }
    // Prefs would otherwise keep pointing at a store that is destroyed with this fixture.
    void TearDown() override { Prefs::Use(nullptr); }
};

TEST_F(TouchLayoutStore, PlacementsAndTheMirrorSurviveARestartUnderKeysOfTheirOwn) {
    EXPECT_FALSE(TouchLayout::LoadLeftHanded());
    // With nothing saved, a control gets the default placement: no offset and size 1.
    EXPECT_EQ(TouchLayout::LoadPlacement("Fire"), ControlPlacement{});

    TouchLayout::SaveLeftHanded(true);
    TouchLayout::SavePlacement("Fire", {{-300.5f, 120}, 1.25f});
    TouchLayout::SavePlacement("EnterCar", {{10, -20}, 0.75f});
    // The names are spelt out to pin the saved format: the prefix, the control's name, then the
    // value's own suffix. A changed spelling would lose the layouts players have already saved.
    EXPECT_FLOAT_EQ(Prefs::GetFloat("TouchLayoutFireX"), -300.5f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("TouchLayoutEnterCarSize"), 0.75f);
    EXPECT_EQ(Prefs::GetInt(pref_keys::kLeftHanded), 1);

    EXPECT_TRUE(TouchLayout::LoadLeftHanded());
    // An exact comparison works because -300.5, 120 and 1.25 can all be held exactly in a float.
    EXPECT_EQ(TouchLayout::LoadPlacement("Fire"), (ControlPlacement{{-300.5f, 120}, 1.25f}));
    // A control that was never saved keeps its default even though others have saved placements.
    EXPECT_EQ(TouchLayout::LoadPlacement("Jump"), ControlPlacement{});

    // Back to the defaults: no keys are left behind, and the mirror is not part of the layout's reset.
    TouchLayout::ForgetPlacements();
    // The reset was given no control names, yet the keys of both controls saved above must be
    // gone.
    EXPECT_FALSE(Prefs::HasKey("TouchLayoutFireX"));
    EXPECT_FALSE(Prefs::HasKey("TouchLayoutEnterCarSize"));
    EXPECT_TRUE(TouchLayout::LoadLeftHanded());
}

TEST_F(TouchLayoutStore, AMirrorSwitchThatIsNeitherOnNorOffReadsAsOff) {
    Prefs::SetInt(pref_keys::kLeftHanded, 7);
    // Both ways of reading the switch must agree on a damaged value, or parts of the game could
    // disagree about which side the controls are on.
    EXPECT_FALSE(TouchLayout::LoadLeftHanded());
    EXPECT_FALSE(TouchLayout::SavedLeftHanded());
}

}  // namespace
}  // namespace game
