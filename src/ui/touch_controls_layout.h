#pragma once

#include "core/touch_layout.h"
#include "platform/math/types.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

#include <string>
#include <vector>

namespace platform {
class GameObject;
class RectTransform;
}  // namespace platform

namespace game {

// Puts the play screen's touch controls where the player wants them: each movable control at its saved
// placement and, for left-handed play, everything mirrored (the stick on the right, the buttons and weapon
// slots on the left). It reads the saved layout when its screen first shows in every play scene; the layout
// editor changes it live through the operations below and saves it when the player is done. A saved placement
// that is damaged (off the screen, an absurd size) is logged and that control alone takes its default.
class TouchControlsLayout : public platform::Behaviour {
  public:
    // Controls the player may move and resize; each object's name without blanks names its saved keys
    // ("Enter Car" saves under "TouchLayoutEnterCar...").
    std::vector<platform::Ref<platform::GameObject>> controls;
    // Elements that only follow the mirror (weapon slots, the magazine count).
    std::vector<platform::Ref<platform::GameObject>> mirrored;

    size_t controlCount() const { return entries_.size(); }
    platform::GameObject* control(size_t index) const;
    const std::string& controlName(size_t index) const { return entries_[index].name; }
    ControlPlacement placement(size_t index) const { return entries_[index].placement; }
    const ControlFrame& authored(size_t index) const { return entries_[index].authored; }
    bool leftHanded() const { return leftHanded_; }

    // The screen in canvas reference units, and pixels per reference unit.
    platform::Vector2 ReferenceScreen() const;
    float CanvasScale() const;

    // The topmost movable control under a screen point (pixels), or -1.
    int ControlAt(platform::Vector2 point) const;

    // Changes take effect on screen at once and are kept on the screen; nothing is saved until Save.
    void SetPlacement(size_t index, const ControlPlacement& placement);
    void SetLeftHanded(bool leftHanded);
    void ResetPlacements();
    void Save() const;
    // The saved layout again (the editor's way out without keeping its changes).
    void Reload();
    // The saved layout, unless it was read already (the editor showing controls that were never shown).
    void EnsureLoaded() {
        if (!loaded_) Reload();
    }

    void Describe(platform::Fields& f) override;

  protected:
    // On every enabling until read: a canvas first shown mid-play (the driving controls) is laid out
    // before the frame draws it.
    void OnEnable() override;

  private:
    struct Entry {
        platform::Ref<platform::RectTransform> rect;
        std::string name;  // the key name; empty for mirror-only elements
        ControlFrame authored;
        ControlPlacement placement;
    };

    void Capture();
    void Apply(Entry& entry) const;
    void ApplyAll();

    std::vector<Entry> entries_;  // movable controls first, in list order
    std::vector<Entry> followers_;
    bool leftHanded_ = false;
    bool captured_ = false;
    bool loaded_ = false;
};

}  // namespace game
