#pragma once

#include "core/instance_slot.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"
#include "platform/tween/tween.h"

#include <string>

namespace platform {
class GameObject;
class Text;
}  // namespace platform

namespace game {

// Types the running level's instruction texts on the instruction panel, one 16-bit unit at a time, and
// opens and shuts the panel. Belongs to the play scene, not to a level: the next level's first text
// replaces whatever the previous level left typing.
class LevelInstructionsManager : public platform::Behaviour {
  public:
    static inline InstanceSlot<LevelInstructionsManager> instance{"LevelInstructionsManager"};

    static constexpr float kShownSeconds = 3;  // a typed text stays this long before the panel shuts
    static constexpr float kPanelTweenSeconds = 1;

    float instructionTextDelay = 0.04f;  // seconds after each typed unit
    platform::Ref<platform::Text> instructionsText;
    platform::Ref<platform::GameObject> instructionsPanel;  // shown and hidden by its scale
    bool panelStatus = false;                               // true while the panel is meant to be open
    platform::SequenceHandle instructionRoutine;            // the typing last started, kept after it ends

    // Stops the text being typed, where it is, and types this one from the start.
    void ShowInstruction(const std::u16string& instruction);
    // The step ease lands on the end scale at the tween's first step: the panel snaps open or shut.
    void ToggleInstructionsPanel(bool status);
    // Bound to an on-screen control so the player can open and close the panel.
    void TogglePanel();

    void Describe(platform::Fields& f) override;

  protected:
    void Awake() override;

  private:
    platform::Sequence InstructionRoutine(std::u16string instruction);

    platform::Tween panelTween_;
};

}  // namespace game
