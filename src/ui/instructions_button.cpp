/*
 * Passes each press on to the scene's instruction manager, looked up afresh each time, so no
 * pointer to it is held between presses.
 */
#include "ui/instructions_button.h"

#include "missions/level_instructions_manager.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"

namespace game {

void InstructionsButton::Start() {
    // Asked once, at start; a manager that turns up later does not bring the control back.
    if (!LevelInstructionsManager::instance.TryGet()) gameObject().SetActive(false);
}

void InstructionsButton::Toggle() {
    if (LevelInstructionsManager* instructions = LevelInstructionsManager::instance.TryGet())
        instructions->TogglePanel();
}

void InstructionsButton::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f.op("Toggle", &InstructionsButton::Toggle);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::InstructionsButton)
