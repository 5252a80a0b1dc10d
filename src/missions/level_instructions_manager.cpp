/*
 * Shows instruction texts by typing them into a label on a panel that opens first and shuts after
 * a pause. ShowInstruction runs one typing sequence at a time, and both that sequence and the
 * player's control go through ToggleInstructionsPanel, which keeps panelStatus and the panel's
 * scale in step.
 */
#include "missions/level_instructions_manager.h"

#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/ui/text.h"

namespace game {

void LevelInstructionsManager::Awake() {
    instance.Overwrite(this);
}

void LevelInstructionsManager::ShowInstruction(const std::u16string& instruction) {
    // Without this stop, two sequences would type into the same label, and the older one would
    // shut the panel on the newer text.
    StopSequence(instructionRoutine);
    instructionRoutine = StartSequence(InstructionRoutine(instruction));
}

// Takes the text by value because the sequence outlives the call that started it; a reference
// could dangle at the next wait.
platform::Sequence LevelInstructionsManager::InstructionRoutine(std::u16string instruction) {
    ToggleInstructionsPanel(true);
    if (platform::Text* text = instructionsText.get()) text->text.clear();
    for (char16_t unit : instruction) {
        // The label may be gone by now (its canvas destroyed): the typing still runs its course.
        if (platform::Text* text = instructionsText.get()) text->text.push_back(unit);
        co_await platform::WaitSeconds(instructionTextDelay);
    }
    // At a delay of 0.04, a text of 50 units types for about 2 seconds and the panel shuts about 3
    // seconds later.
    co_await platform::WaitSeconds(kShownSeconds);
    ToggleInstructionsPanel(false);
}

void LevelInstructionsManager::ToggleInstructionsPanel(bool status) {
    // Set before the panel check, so TogglePanel keeps alternating even without a panel.
    panelStatus = status;
    platform::GameObject* panel = instructionsPanel.get();
    if (!panel) return;
    // Only the newest toggle may write the scale, whatever the order the tweens step in.
    panelTween_.Kill();
    panelTween_ = platform::Tween::Scale(*panel, status ? 1.0f : 0.0f, kPanelTweenSeconds)
                      .SetEase(platform::Ease::Step);
}

void LevelInstructionsManager::TogglePanel() {
    ToggleInstructionsPanel(!panelStatus);
}

void LevelInstructionsManager::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("instructionTextDelay", instructionTextDelay);
    f("instructionsText", instructionsText);
    f("instructionsPanel", instructionsPanel);
    f("panelStatus", panelStatus);
    f.op("TogglePanel", &LevelInstructionsManager::TogglePanel);
    f.op("ToggleInstructionsPanel", &LevelInstructionsManager::ToggleInstructionsPanel);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::LevelInstructionsManager)
