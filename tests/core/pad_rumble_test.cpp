// What the pad's motors are asked for: each happening's own shape through the scripted pad (which writes
// down what it was asked), a crash told from braking by how fast the car's velocity changes, and nothing
// felt unless the pad plays and the player left rumble on.
#include "core/pad_rumble.h"

#include "core/event_manager.h"
#include "core/player_car_source.h"
#include "core/pref_keys.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input_backend.h"
#include "platform/log/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <vector>

namespace game {
namespace {

using platform::RumbleRequest;
using platform::Vector3;

class Seat : public PlayerCarSource {
  public:
    platform::GameObject* car = nullptr;
    platform::GameObject* PlayerCar() const override { return car; }
};

struct RumbleWorld {
    platform::MemoryPrefsStore store;
    platform::Engine engine;
    EventManager* bus = nullptr;
    PadRumble* rumble = nullptr;
    Seat* seat = nullptr;
    platform::Rigidbody* car = nullptr;

    RumbleWorld() {
        platform::Log::SetConsoleEnabled(false);
        platform::Prefs::Use(&store);
        bus = &engine.CreateGameObject("EventManager").AddComponent<EventManager>();
        rumble = &engine.CreateGameObject("Pad").AddComponent<PadRumble>();
        seat = &engine.CreateGameObject("Seat").AddComponent<Seat>();
        platform::GameObject& carObject = engine.CreateGameObject("Car");
        car = &carObject.AddComponent<platform::Rigidbody>();
        car->useGravity = false;
        Pad(R"("connect")");
        Pad(R"({"press": "A"})");  // the player reaches for the pad: it plays
        Frame();
        Frame();
        Take();
    }
    ~RumbleWorld() { platform::Prefs::Use(nullptr); }
    platform::ScriptedInputBackend& script() { return *engine.Service<platform::Input>().scripted(); }
    void Pad(const char* json) {
        EXPECT_EQ(script().Apply(nlohmann::json::parse(std::string(R"({"pad": )") + json + "}")), "") << json;
    }
    void Frame() { engine.Frame(0.02); }
    std::vector<RumbleRequest> Take() { return script().TakeRumbles(); }
    // Into the car at `speed` along x for a few frames, then a frame at `after`.
    void Drive(float speed, float after) {
        seat->car = &car->gameObject();
        car->SetVelocity(Vector3(speed, 0, 0));
        for (int i = 0; i < 3; ++i) Frame();
        car->SetVelocity(Vector3(after, 0, 0));
        Frame();
    }
};

void ExpectRequest(const RumbleRequest& got, const RumbleRequest& want, const char* what) {
    EXPECT_NEAR(got.low, want.low, 1e-4) << what;
    EXPECT_NEAR(got.high, want.high, 1e-4) << what;
    EXPECT_NEAR(got.seconds, want.seconds, 1e-4) << what;
}

TEST(PadRumble, EachHappeningAsksTheMotorsForItsOwnShape) {
    struct Case {
        const char* what;
        std::function<void(RumbleWorld&)> happen;
        std::vector<RumbleRequest> asked;
    };
    const Case cases[] = {
        {"a hit taken", [](RumbleWorld& w) { w.bus->OnPlayerHurt.Raise(); }, {{0.55f, 0.8f, 0.22f}}},
        {"a shot", [](RumbleWorld& w) { w.rumble->Play(RumbleEffect::GunShot); }, {{0.2f, 0.55f, 0.06f}}},
        {"a run-down", [](RumbleWorld& w) { w.rumble->Play(RumbleEffect::RunDown); }, {{0.7f, 0.3f, 0.25f}}},
        // 15 m/s to a standstill in one frame: full strength.
        {"a hard crash", [](RumbleWorld& w) { w.Drive(15, 0); }, {{1.0f, 0.45f, 0.35f}}},
        // Half of the full change: half strength, the length unchanged.
        {"a crash at half", [](RumbleWorld& w) { w.Drive(14, 8); }, {{0.5f, 0.225f, 0.35f}}},
        // Just past the threshold: the lightest crash, still felt.
        {"a scrape", [](RumbleWorld& w) { w.Drive(10, 6.5f); }, {{0.3f, 0.135f, 0.35f}}},
        // Hard braking sheds well under 3 m/s in a frame.
        {"braking", [](RumbleWorld& w) { w.Drive(10, 9.5f); }, {}},
        // Getting into a car already moving is no crash.
        {"getting in",
         [](RumbleWorld& w) {
             w.car->SetVelocity(Vector3(20, 0, 0));
             w.seat->car = &w.car->gameObject();
             w.Frame();
         },
         {}},
    };
    for (const Case& c : cases) {
        RumbleWorld w;
        c.happen(w);
        const std::vector<RumbleRequest> asked = w.Take();
        ASSERT_EQ(asked.size(), c.asked.size()) << c.what;
        for (size_t i = 0; i < asked.size(); ++i) ExpectRequest(asked[i], c.asked[i], c.what);
    }
}

TEST(PadRumble, FeltOnlyWhileThePadPlaysAndRumbleIsOn) {
    RumbleWorld w;
    auto hit = [&] {
        w.bus->OnPlayerHurt.Raise();
        return w.Take().size();
    };
    EXPECT_EQ(hit(), 1u);

    // The player switched it off in the settings; anything but 0 is on again.
    platform::Prefs::SetInt(pref_keys::kRumble, 0);
    EXPECT_EQ(hit(), 0u);
    platform::Prefs::SetInt(pref_keys::kRumble, 1);
    EXPECT_EQ(hit(), 1u);

    // A finger on the screen: the pad lies on the table.
    w.script().Touch(1, platform::TouchPhase::Began, {500, 500});
    w.Frame();
    EXPECT_EQ(hit(), 0u);
    w.script().Touch(1, platform::TouchPhase::Ended, {500, 500});
    w.Pad(R"({"press": "X"})");
    w.Frame();
    EXPECT_EQ(hit(), 1u);

    w.Pad(R"("disconnect")");
    w.Frame();
    EXPECT_EQ(hit(), 0u);
}

TEST(PadRumble, ACarKeptAgainstAWallIsFeltOnceNotEveryBounce) {
    RumbleWorld w;
    w.Drive(15, 0);
    EXPECT_EQ(w.Take().size(), 1u);
    // Bounced off and pushed in again within the quiet time: not felt again.
    w.car->SetVelocity(Vector3(-4, 0, 0));
    w.Frame();
    w.car->SetVelocity(Vector3(0, 0, 0));
    w.Frame();
    EXPECT_EQ(w.Take().size(), 0u);
    for (int i = 0; i < 25; ++i) w.Frame();
    w.car->SetVelocity(Vector3(-6, 0, 0));
    w.Frame();
    EXPECT_EQ(w.Take().size(), 1u);
}

}  // namespace
}  // namespace game
