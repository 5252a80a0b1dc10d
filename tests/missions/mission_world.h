#pragma once

#include "core/event_manager.h"
#include "platform/log/log.h"
#include "platform/log/log_capture.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

#include <string>

namespace game::missions_test {

using platform::GameObject;

// Counts the level outcomes on the bus.
struct OutcomeProbe : platform::Trackable {
    int completed = 0;
    std::vector<std::string> failed;
    void Complete() { ++completed; }
    void Fail(std::string message) { failed.push_back(message); }
};

// The board, an in-memory store and a probe on the outcomes; everything else is added by each test.
struct MissionWorld {
    platform::MemoryPrefsStore store;
    platform::Engine engine;
    EventManager* bus = nullptr;
    OutcomeProbe outcomes;

    MissionWorld() {
        platform::Log::SetConsoleEnabled(false);
        platform::LogCapture::Get().Clear();
        engine.SetPrefs(&store);
        bus = &engine.CreateGameObject("EventManager").AddComponent<EventManager>();
        bus->OnLevelComplete.Add(&outcomes, &OutcomeProbe::Complete);
        bus->OnLevelFailed.Add(&outcomes, &OutcomeProbe::Fail);
    }
    void Frames(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i) engine.Frame(dt);
    }
    // As the player's collision handler does it: the touched marker hides itself, then the reach is raised.
    void Reach(GameObject& marker) {
        marker.SetActive(false);
        bus->OnPlayerReachedDestination.Raise();
    }
};

}  // namespace game::missions_test
