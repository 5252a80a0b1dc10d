/*
 * Sends touches at screen positions into a small UI and checks which element receives the press,
 * the release and the click. Recorders attached to elements write to a shared log, where an entry
 * holds the element's name, the event and the pointer's x; a release also shows the x where its
 * press began. Comparing the whole log therefore also proves that no other recorder was called.
 */
#include "platform/ui/button.h"
#include "ui_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace platform {
namespace {

using testing::ElementsAre;
using ui_test::UiWorld;

// Two overlapping buttons-to-be: Back (100..400) drawn first, Front (300..600) drawn over it.
struct Overlap : UiWorld {
    // Must stay declared before front: members are created in this order, and the later element is
    // drawn on top.
    GameObject& back = Element("Back", {100, 100}, {300, 300});
    GameObject& front = Element("Front", {300, 100}, {300, 300});
    Overlap() {
        ImageOn(back);
        RecorderOn(back);
        ImageOn(front);
        RecorderOn(front);
    }
};

TEST(PointerRoutingTest, TopmostRaycastTargetTakesThePress) {
    Overlap w;
    w.Touch(TouchPhase::Began, {350, 200});  // both are under the finger: Front is drawn later
    w.Touch(TouchPhase::Ended, {350, 200});
    w.Touch(TouchPhase::Began, {150, 200}, 1);  // only Back
    w.Touch(TouchPhase::Ended, {150, 200}, 1);
    // Hits no element, so it leaves no entry and the log ends with Back's release.
    w.Touch(TouchPhase::Began, {900, 900}, 2);  // nothing
    w.Touch(TouchPhase::Ended, {900, 900}, 2);
    EXPECT_THAT(w.log.entries, ElementsAre("Front.down@350", "Front.up@350 from 350", "Back.down@150",
                                           "Back.up@150 from 150"));
}

TEST(PointerRoutingTest, ReleaseReachesThePressedElementEvenOffIt) {
    Overlap w;
    // At 500 the finger is on Front alone. The press binds it to Front, so passing over Back logs
    // nothing, and the release far outside still goes to Front.
    w.Touch(TouchPhase::Began, {500, 200});
    w.Touch(TouchPhase::Moved, {150, 200});  // over Back now
    w.Touch(TouchPhase::Moved, {1500, 900});
    w.Touch(TouchPhase::Ended, {1500, 900});
    EXPECT_THAT(w.log.entries, ElementsAre("Front.down@500", "Front.up@1500 from 500"));
}

TEST(PointerRoutingTest, NonTargetImageLetsThePressThroughToWhatIsBelow) {
    Overlap w;
    GameObject& glass = w.Element("Glass", {0, 0}, {1920, 1080});
    // Created last and covering the whole screen, so the flag alone decides whether it takes the
    // press.
    w.ImageOn(glass, /*raycastTarget=*/false);
    w.RecorderOn(glass);
    w.Touch(TouchPhase::Began, {350, 200});
    EXPECT_THAT(w.log.entries, ElementsAre("Front.down@350"));

    glass.GetComponent<UiImage>()->raycastTarget = true;
    // Ends the press that Front holds, so that the next touch is a fresh press, routed with the
    // changed flag.
    w.Touch(TouchPhase::Ended, {350, 200});
    w.Touch(TouchPhase::Began, {350, 200});
    EXPECT_EQ(w.log.entries.back(), "Glass.down@350");
}

TEST(PointerRoutingTest, PressOnAPlainChildImageGoesToTheNearestReceiverAbove) {
    UiWorld w;
    GameObject& button = w.Element("FireButton", {1500, 100}, {200, 200});
    w.ImageOn(button);
    w.RecorderOn(button);
    GameObject& icon = UiWorld::Element(button, "Icon", {50, 50}, {100, 100});
    // The icon is a raycast target and lies under the finger, but has no receiver of its own, so
    // the search climbs to its parent.
    w.ImageOn(icon);
    w.Touch(TouchPhase::Began, {1600, 200});
    EXPECT_EQ(w.ui().ElementAt({1600, 200}), &button);
    EXPECT_THAT(w.log.entries, ElementsAre("FireButton.down@1600"));
}

TEST(PointerRoutingTest, InactiveAndZeroScaledElementsTakeNoPress) {
    Overlap w;
    w.front.SetActive(false);
    EXPECT_EQ(w.ui().ElementAt({350, 200}), &w.back);
    w.front.SetActive(true);
    // A zero scale shrinks the rect to nothing while the object stays active, so this is a
    // separate case from SetActive(false).
    w.front.transform().SetLocalScale(Vector3(0));  // an end panel waiting to pop
    EXPECT_EQ(w.ui().ElementAt({350, 200}), &w.back);
    w.front.transform().SetLocalScale(Vector3(1));
    EXPECT_EQ(w.ui().ElementAt({350, 200}), &w.front);
}

TEST(PointerRoutingTest, ScriptedPressAndReleaseReachTheElementWithoutATouch) {
    UiWorld w;
    GameObject& jump = w.Element("Jump", {1600, 100}, {200, 200});
    w.ImageOn(jump);
    w.RecorderOn(jump);
    auto& button = jump.AddComponent<Button>();
    int clicks = 0;
    button.AddListener([&] { ++clicks; });
    // A scripted press lands at the element's centre, 1600 + 200 / 2 = 1700, and the release at
    // the same point counts as a click.
    EXPECT_TRUE(w.ui().Press(jump));
    EXPECT_TRUE(w.ui().Release(jump));
    EXPECT_THAT(w.log.entries, ElementsAre("Jump.down@1700", "Jump.up@1700 from 1700"));
    EXPECT_EQ(clicks, 1);

    jump.SetActive(false);
    EXPECT_FALSE(w.ui().Press(jump));
}

TEST(ButtonTest, ClicksOnlyWhenLetGoOverItAndInteractable) {
    UiWorld w;
    GameObject& o = w.Element("Button", {100, 100}, {200, 100});
    w.ImageOn(o);
    auto& button = o.AddComponent<Button>();
    int clicks = 0;
    button.AddListener([&] { ++clicks; });
    w.Touch(TouchPhase::Began, {150, 150});
    // Ten pixels from the press but still over the button, so the small drag does not cost the
    // click.
    w.Touch(TouchPhase::Ended, {160, 150});
    EXPECT_EQ(clicks, 1);
    w.Touch(TouchPhase::Began, {150, 150});
    w.Touch(TouchPhase::Moved, {900, 900});
    // The release is off the button, so the count stays at 1 although the press began on it.
    w.Touch(TouchPhase::Ended, {900, 900});
    EXPECT_EQ(clicks, 1);
    // The last touch presses and releases in place, so this flag is what holds the click back.
    button.interactable = false;
    w.Touch(TouchPhase::Began, {150, 150});
    w.Touch(TouchPhase::Ended, {150, 150});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace platform
