/*
 * Works buttons, sliders and thumbsticks with scripted touches and keys, and checks the values and
 * calls that come out. Bindings name operations on a Recorder, which writes each call to the
 * world's log, so comparing the log checks the operation, its argument and the order together.
 * Touch() runs a frame itself and can be followed by a check at once, while a change made with
 * HoldKey() needs a frame before it shows.
 */
#include "platform/log/log_capture.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/thumbstick.h"
#include "platform/ui/ui_binding.h"
#include "ui_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace platform {
namespace {

using testing::ElementsAre;
using ui_test::UiWorld;

TEST(UiBindingTest, ButtonCallsNamedOperationsWithTheirArgument) {
    UiWorld w;
    GameObject& manager = w.engine.CreateGameObject("Manager");
    auto& recorder = w.RecorderOn(manager);
    GameObject& o = w.Element("Button", {100, 100}, {200, 100});
    w.ImageOn(o);
    auto& button = o.AddComponent<Button>();
    button.onClick.push_back(UiBinding::To(recorder, "Record"));
    button.onClick.push_back(UiBinding::To(recorder, "RecordInt", 2));
    button.onClick.push_back(UiBinding::To(recorder, "RecordFloat", 0.5f));
    button.onClick.push_back(UiBinding::To(recorder, "RecordString", "Gameplay"));
    button.onClick.push_back(UiBinding::To(recorder, "RecordBool", true));
    // As content writes it: the object and the component's type name, no component reference.
    UiBinding byName;
    byName.object = Ref<GameObject>(&manager);
    byName.component = std::string(recorder.TypeName());
    byName.operation = "RecordInt";
    // A binding filled in by hand must also say which argument it carries; UiBinding::To gets that
    // from the type of the value passed.
    byName.argument = BindingArgument::Int;
    byName.intArgument = 7;
    button.onClick.push_back(byName);

    // Both touches lie inside the button, which covers x 100 to 300 and y 100 to 200, and this
    // single click runs all six bindings in the order they were added.
    w.Touch(TouchPhase::Began, {150, 150});
    w.Touch(TouchPhase::Ended, {150, 150});
    EXPECT_THAT(w.log.entries, ElementsAre("Record", "RecordInt 2", "RecordFloat 0.500000",
                                           "RecordString Gameplay", "RecordBool true", "RecordInt 7"));
}

TEST(UiBindingTest, MissingTargetOrOperationIsLoggedAndTheOthersStillRun) {
    UiWorld w;
    GameObject& manager = w.engine.CreateGameObject("Manager");
    auto& recorder = w.RecorderOn(manager);
    LogCapture::Get().TakeNew();
    UiBinding noOperation = UiBinding::To(recorder, "Explode");
    // The operation exists but takes an int, so the text argument makes the call fail instead of
    // being converted.
    UiBinding wrongArgument = UiBinding::To(recorder, "RecordInt", "two");
    UiBinding noTarget;
    noTarget.operation = "Record";
    EXPECT_FALSE(noOperation.Invoke());
    EXPECT_FALSE(wrongArgument.Invoke());
    EXPECT_FALSE(noTarget.Invoke());
    EXPECT_TRUE(UiBinding::To(recorder, "Record").Invoke());
    EXPECT_TRUE(LogCapture::Get().Contains("Explode"));
    EXPECT_TRUE(LogCapture::Get().Contains("RecordInt"));
    EXPECT_THAT(w.log.entries, ElementsAre("Record"));
}

TEST(SliderTest, PressAndDragSetTheValueAndCallTheBindingWithIt) {
    UiWorld w;
    GameObject& manager = w.engine.CreateGameObject("Manager");
    auto& recorder = w.RecorderOn(manager);
    GameObject& o = w.Element("Music", {100, 100}, {400, 40});
    w.ImageOn(o);
    auto& slider = o.AddComponent<Slider>();
    UiBinding passValue = UiBinding::To(recorder, "RecordFloat");
    // Passes on the slider's new value in place of an argument fixed in the binding.
    passValue.argument = BindingArgument::Value;
    slider.onValueChanged.push_back(passValue);
    slider.onValueChanged.push_back(UiBinding::To(recorder, "Record"));  // reads the slider itself

    // The slider spans x 100 to 500, so the press gives (200 - 100) / 400 = 0.25.
    w.Touch(TouchPhase::Began, {200, 120});
    EXPECT_FLOAT_EQ(slider.value(), 0.25f);
    w.Touch(TouchPhase::Moved, {400, 300});  // drags keep working off the slider
    EXPECT_FLOAT_EQ(slider.value(), 0.75f);
    // Would be (2000 - 100) / 400 = 4.75, held at 1. The release at the same place changes
    // nothing, so three changes and two bindings make six entries.
    w.Touch(TouchPhase::Moved, {2000, 300});
    EXPECT_FLOAT_EQ(slider.value(), 1);
    w.Touch(TouchPhase::Ended, {2000, 300});
    EXPECT_THAT(w.log.entries, ElementsAre("RecordFloat 0.250000", "Record", "RecordFloat 0.750000", "Record",
                                           "RecordFloat 1.000000", "Record"));

    w.log.Clear();
    slider.SetValue(1);  // no change, no call
    // Puts the value at 0 silently, which is why the clamped -3 that follows counts as no change.
    slider.SetValueWithoutNotify(0);
    slider.SetValue(-3);  // clamped to 0: still no change
    EXPECT_TRUE(w.log.entries.empty());
    slider.SetValue(0.5f);
    EXPECT_THAT(w.log.entries, ElementsAre("RecordFloat 0.500000", "Record"));
}

TEST(ThumbstickTest, FollowsTheFingerWithinItsRadiusAndResetsOnRelease) {
    UiWorld w;
    // No graphic of its own, as the play screens author it: the stick's own rect takes the finger.
    GameObject& o = w.Element("Stick", {100, 100}, {200, 200});  // centre (200, 200), radius 100
    auto& stick = o.AddComponent<Thumbstick>();
    w.Frame();
    EXPECT_EQ(stick.value(), Vector2(0, 0));

    w.Touch(TouchPhase::Began, {250, 200});
    EXPECT_EQ(stick.value(), Vector2(0.5f, 0));
    w.Touch(TouchPhase::Moved, {200, 140});
    EXPECT_EQ(stick.value(), Vector2(0, -0.6f));
    // The offset from the centre is (300, 400), 500 long, so dividing by its length keeps the
    // direction and gives (0.6, 0.8).
    w.Touch(TouchPhase::Moved, {500, 600});  // far outside: clamped onto the rim
    EXPECT_NEAR(stick.horizontal(), 0.6f, 1e-5f);
    EXPECT_NEAR(stick.vertical(), 0.8f, 1e-5f);
    w.Touch(TouchPhase::Ended, {500, 600});
    EXPECT_EQ(stick.value(), Vector2(0, 0));
    EXPECT_FALSE(stick.held());
}

TEST(ThumbstickTest, KeysDriveItWhileNoFingerHoldsIt) {
    UiWorld w;
    GameObject& o = w.Element("Stick", {100, 100}, {200, 200});
    w.ImageOn(o);
    auto& stick = o.AddComponent<Thumbstick>();
    // The key stays down across frames until it is set to false, which lets it overlap the touch
    // below.
    w.script().HoldKey(Key::W, true);
    w.Frame();
    EXPECT_EQ(stick.value(), Vector2(0, 1));
    w.Touch(TouchPhase::Began, {150, 200});  // the finger wins over the key
    // (150 - 200) / 100 = -0.5 across, and 0 upward where the held key alone gave 1: the finger
    // replaces the key's input and is not added to it.
    EXPECT_EQ(stick.value(), Vector2(-0.5f, 0));
    w.Touch(TouchPhase::Ended, {150, 200});  // let go with the key still down: the key is back at once
    EXPECT_EQ(stick.value(), Vector2(0, 1));
    w.script().HoldKey(Key::W, false);
    w.Frame();
    EXPECT_EQ(stick.value(), Vector2(0, 0));
}

}  // namespace
}  // namespace platform
