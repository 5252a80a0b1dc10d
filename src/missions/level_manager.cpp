/*
 * Holds the course shared by the mission kinds: place the player, show markers and texts in turn,
 * and end once as a win or a loss. Start initializes before it subscribes, so handlers find their
 * state ready. Marker events then advance the two indexes, and the first outcome sets ended_,
 * drops the listeners and tells the bus. Derived kinds override these steps, and calls made from
 * here reach their versions.
 */
#include "missions/level_manager.h"

#include "core/event_manager.h"
#include "missions/level_instructions_manager.h"
#include "platform/log/log.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "player/aim_state_manager.h"
#include "player/player_health.h"
#include "vehicles/controller_switch.h"

namespace game {

void LevelManager::Start() {
    // Added here rather than in SubscribeToEvents, so it stays in place when a derived kind
    // replaces the base's listeners or UnsubscribeToEvents runs.
    if (EventManager* bus = EventManager::instance.Get())
        bus->OnLevelFailed.Add(this, &LevelManager::OnAnyLevelFailed);
    Initialize();
    SubscribeToEvents();
}

void LevelManager::OnAnyLevelFailed(std::string) {
    // A failure raised by something other than this level also closes it, so a later win or loss
    // returns at once. When the level's own OnLevelFail raised it, the flag is already set.
    ended_ = true;
}

void LevelManager::Initialize() {
    instance.Overwrite(this);
    PlacePlayerAt(playerStartPos.get());
    if (!destinations.empty()) {
        currentDestination = 0;
        for (platform::Ref<platform::GameObject>& marker : destinations) {
            if (platform::GameObject* object = marker.get()) object->SetActive(false);
        }
        if (platform::GameObject* first = destinations.front().get()) first->SetActive(true);
    }
    ShowNextInstruction();
    // Shows marker 0 and moves currentDestination to 1. From here on the index names the marker to
    // show next, one ahead of the marker on show.
    ShowNextDestination();
}

void LevelManager::PlacePlayerAt(platform::GameObject* marker) {
    if (!marker) return;
    PlayerHealth* health = PlayerHealth::instance.Get();
    if (!health) return;
    // The marker's own rotation, not the one its parents add: start markers are authored inside rotated
    // street blocks and face the way the designer turned them there.
    platform::GameObject& player = health->gameObject();
    player.transform().SetPositionAndRotation(marker->transform().position(),
                                              marker->transform().localRotation());
    // The look turns the body to its own yaw after every frame: it has to start from the marker's heading
    // too, or the player would snap back to where it looked before.
    if (AimStateManager* look = player.GetComponent<AimStateManager>())
        look->xAxis = marker->transform().localEulerAngles().y;
}

void LevelManager::TakePlayerOutOfCar() {
    ControllerSwitch* cars = ControllerSwitch::instance.TryGet();
    if (cars && cars->inCar) cars->ExitCar();
}

// Unlike TakePlayerOutOfCar, this does not look at inCar first.
void LevelManager::ExitCar() {
    if (ControllerSwitch* cars = ControllerSwitch::instance.TryGet()) cars->ExitCar();
}

void LevelManager::ReportContentError(std::string_view kind, std::string_view problem) const {
    platform::Log::Error("{} on {}: {}", kind, gameObject().Path(), problem);
}

void LevelManager::SubscribeToEvents() {
    if (EventManager* bus = EventManager::instance.Get())
        bus->OnPlayerReachedDestination.Add(this, &LevelManager::OnDestinationReached);
}

void LevelManager::UnsubscribeToEvents() {
    if (EventManager* bus = EventManager::instance.Get())
        bus->OnPlayerReachedDestination.Remove(this, &LevelManager::OnDestinationReached);
}

void LevelManager::ShowNextInstruction() {
    // Once the texts run out, further calls do nothing and the panel keeps its last one.
    if (currentInstruction < 0 || currentInstruction >= static_cast<int>(instructions.size())) return;
    if (LevelInstructionsManager* panel = LevelInstructionsManager::instance.Get())
        panel->ShowInstruction(instructions[static_cast<size_t>(currentInstruction)]);
    currentInstruction += 1;
}

void LevelManager::ShowNextDestination() {
    const int count = static_cast<int>(destinations.size());
    // With 3 markers, the first reach hides 0 and shows 1, the second hides 1 and shows 2, leaving
    // the index at 3. A further reach stops here, so marker 2 stays on show.
    if (currentDestination < 0 || currentDestination >= count) return;
    if (currentDestination > 0) {
        if (platform::GameObject* reached = destinations[static_cast<size_t>(currentDestination - 1)].get())
            reached->SetActive(false);
    }
    if (platform::GameObject* next = destinations[static_cast<size_t>(currentDestination)].get())
        next->SetActive(true);
    currentDestination += 1;
}

void LevelManager::OnLevelComplete() {
    if (ended_) return;
    // Set before the bus is told, so a listener that calls back into OnLevelComplete or
    // OnLevelFail cannot produce a second outcome.
    ended_ = true;
    // A virtual call: the listeners a derived kind added go too.
    UnsubscribeToEvents();
    if (ControllerSwitch* cars = ControllerSwitch::instance.TryGet()) {
        // The player leaves the car before the win is announced, and only if
        // exitCarOnLevelComplete is set; a loss leaves the player seated.
        if (cars->inCar && exitCarOnLevelComplete) cars->ExitCar();
    }
    if (EventManager* bus = EventManager::instance.Get()) bus->OnLevelComplete.Raise();
}

void LevelManager::OnLevelFail(std::string message) {
    if (ended_) return;
    ended_ = true;
    UnsubscribeToEvents();
    if (EventManager* bus = EventManager::instance.Get()) bus->OnLevelFailed.Raise(message);
}

void LevelManager::OnDestinationReached() {
    // The base only moves on and does not win after the last marker; a kind that should win there
    // has to override a step, as FollowTargetLevelManager does with ShowNextDestination.
    ShowNextDestination();
    ShowNextInstruction();
}

void LevelManager::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("playerStartPos", playerStartPos);
    f("instructions", instructions);
    f("currentInstruction", currentInstruction);
    f("destinations", destinations);
    f("currentDestination", currentDestination);
    f("exitCarOnLevelComplete", exitCarOnLevelComplete);
}

}  // namespace game
