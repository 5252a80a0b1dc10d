// The touch driving controls in each input mode: which steering group shows, and what the pedals, buttons,
// tilt and wheel ask of the car.
#include "platform/vehicle/driving_controls.h"

#include "platform/vehicle/driving_pedal.h"
#include "platform/vehicle/steering_wheel.h"
#include "vehicle_fixture.h"

namespace platform::vehicle_test {
namespace {

// Wires the controls to bare widgets and a car, with no layout or touch input for the widgets.
// Tests call the press, drag and release handlers directly, run a frame so that the controls pass
// the state on, and then read the car's inputs.
class DrivingControlsTest : public VehicleFixture {
  protected:
    // None of these pointers own anything; the widgets belong to the canvas tree, which the engine
    // takes over in SetUp().
    DrivingControls* controls = nullptr;
    DrivingPedal *gas = nullptr, *brake = nullptr, *left = nullptr, *right = nullptr, *hand = nullptr;
    SteeringWheel* wheel = nullptr;
    GameObject *buttons = nullptr, *tilt = nullptr, *wheelGroup = nullptr;
    VehicleController* car = nullptr;
    const UiRect wheelRect{{0, 0}, {400, 400}};  // centre (200, 200)

    void SetUp() override {
        // The mode is static and outlives a fixture, so it is set before the controls exist and
        // put back in TearDown().
        DrivingSettings::SetInputMode(DrivingInputMode::Buttons);
        car = &Car();
        auto root = std::make_unique<GameObject>("Driving Canvas");
        auto child = [&](GameObject& parent, const char* name) -> GameObject& {
            return parent.AddChild(std::make_unique<GameObject>(name));
        };
        GameObject& r = *root;
        gas = &child(r, "Accelerator").AddComponent<DrivingPedal>();
        brake = &child(r, "Brake").AddComponent<DrivingPedal>();
        hand = &child(r, "Handbrake").AddComponent<DrivingPedal>();
        buttons = &child(r, "Buttons");
        left = &child(*buttons, "Left").AddComponent<DrivingPedal>();
        right = &child(*buttons, "Right").AddComponent<DrivingPedal>();
        tilt = &child(r, "Tilt");
        wheelGroup = &child(r, "Wheel");
        wheel = &child(*wheelGroup, "Steering Wheel").AddComponent<SteeringWheel>();
        // The controls are wired up while the tree is still outside the engine, so no frame runs
        // with a widget or the car unset.
        controls = &r.AddComponent<DrivingControls>();
        controls->accelerator = gas;
        controls->brake = brake;
        controls->handbrake = hand;
        controls->steerLeft = left;
        controls->steerRight = right;
        controls->wheel = wheel;
        controls->buttonsGroup = buttons;
        controls->tiltGroup = tilt;
        controls->wheelGroup = wheelGroup;
        controls->car = car;
        // The controls drive the car only while this is false; the last test turns it on to check
        // that.
        car->externalController = false;
        engine.AddRoot(std::move(root));
        Seconds(0.5);
    }
    void TearDown() override { DrivingSettings::SetInputMode(DrivingInputMode::Buttons); }
    static void Press(DrivingPedal* p) { p->OnPress({}, {}); }
    static void Release(DrivingPedal* p) { p->OnRelease({}, {}, true); }
    // Both points get the same coordinates, so a drag event made here does not tell where the
    // press began.
    PointerEvent At(float x, float y) { return PointerEvent{1, {x, y}, {x, y}}; }
    // The names are joined, so two groups showing at once would read "buttonstilt" and none would
    // read as empty; neither matches a single mode's name.
    std::string Shown() {
        return std::string(buttons->activeSelf() ? "buttons" : "") + (tilt->activeSelf() ? "tilt" : "") +
               (wheelGroup->activeSelf() ? "wheel" : "");
    }
};

TEST_F(DrivingControlsTest, EachModeShowsItsOwnSteering) {
    struct Case {
        DrivingInputMode mode;
        const char* shown;
    } cases[] = {{DrivingInputMode::Tilt, "tilt"},
                 {DrivingInputMode::SteeringWheel, "wheel"},
                 {DrivingInputMode::Buttons, "buttons"}};
    EXPECT_EQ(Shown(), "buttons");
    for (const Case& c : cases) {
        DrivingSettings::SetInputMode(c.mode);
        engine.Frame(0.02);
        EXPECT_EQ(Shown(), c.shown);
    }
}

TEST_F(DrivingControlsTest, PedalsAndButtonsDriveTheCar) {
    Press(gas);
    Press(right);
    engine.Frame(0.02);
    EXPECT_EQ(car->inputs().throttle, 1);
    EXPECT_EQ(car->inputs().steer, 1);
    // The car has to be rolling forward before the brake is pressed, because the same pedal
    // reverses it once it has stopped.
    Seconds(2);
    EXPECT_GT(car->speed(), 10);
    Release(gas);
    Release(right);
    Press(left);
    Press(brake);
    engine.Frame(0.02);
    EXPECT_EQ(car->inputs().brake, 1);  // rolling forward: the brake brakes
    EXPECT_EQ(car->inputs().steer, -1);
    Seconds(3);
    EXPECT_LT(car->speed(), 0);  // stopped, then reversed
    Release(brake);
    Release(left);
    Press(hand);
    engine.Frame(0.02);
    EXPECT_TRUE(car->inputs().handbrake);
    EXPECT_EQ(car->inputs().throttle, 0);
}

TEST_F(DrivingControlsTest, TiltSteersInTiltModeOnly) {
    engine.Service<Input>().scripted()->SetTilt(0.4f);
    engine.Frame(0.02);
    engine.Frame(0.02);
    // The tilt has been set for two frames by now, so the zero comes from the mode and not from a
    // reading that has yet to arrive.
    EXPECT_EQ(car->inputs().steer, 0);
    DrivingSettings::SetInputMode(DrivingInputMode::Tilt);
    engine.Frame(0.02);
    EXPECT_FLOAT_EQ(car->inputs().steer, 0.4f);
    engine.Service<Input>().scripted()->SetTilt(-3);  // past full tilt
    engine.Frame(0.02);
    engine.Frame(0.02);
    EXPECT_FLOAT_EQ(car->inputs().steer, -1);
}

TEST_F(DrivingControlsTest, TheWheelTurnsWithTheFingerAndSpringsBack) {
    DrivingSettings::SetInputMode(DrivingInputMode::SteeringWheel);
    engine.Frame(0.02);
    wheel->OnPress(At(200, 380), wheelRect);  // on the rim at the top
    wheel->OnDrag(At(380, 200), wheelRect);   // a quarter turn right
    engine.Frame(0.02);
    // From straight above the centre to straight right of it is 90 degrees, and full lock is at
    // 120, so the steer is 0.75.
    EXPECT_NEAR(car->inputs().steer, 90.0f / 120, 1e-3);
    wheel->OnDrag(At(200, 20), wheelRect);  // on to the bottom: past full lock
    // The turn has to be followed from drag to drag. Measured from the press point alone, the left
    // side would look like a quarter turn left and steer the car the wrong way.
    wheel->OnDrag(At(20, 200), wheelRect);  // and round to the left side: still held at full right
    engine.Frame(0.02);
    EXPECT_FLOAT_EQ(car->inputs().steer, 1);
    wheel->OnRelease(At(20, 200), wheelRect, true);
    Seconds(0.5);
    // An exact comparison: the wheel must come to rest at zero within the half second, not just
    // close to it.
    EXPECT_EQ(car->inputs().steer, 0);
}

TEST_F(DrivingControlsTest, LeavesACarWithADriverAlone) {
    car->externalController = true;
    // Stands in for the driver's own input. The pressed accelerator would make the throttle 1, so
    // finding 0.5 after the frame shows that the controls wrote nothing.
    car->SetInputs(0.5f, 0, 0, false);
    Press(gas);
    engine.Frame(0.02);
    EXPECT_EQ(car->inputs().throttle, 0.5f);
}

}  // namespace
}  // namespace platform::vehicle_test
