#pragma once

#include "player/virtual_button_base.h"

namespace game {

// Never synchronised with the aim state machine. By default a toggle: presses alternate OnAim and OnHip. When
// the player chose hold-to-aim, a press raises OnAim and its release OnHip.
class VirtualAimButton : public VirtualButtonBase {
  public:
    bool isAiming = false;
    bool holdToAim = false;  // the saved look setting, read when the scene starts

    void OnPointerDown(const platform::PointerEvent& eventData) override;
    void OnPointerUp(const platform::PointerEvent& eventData) override;
    void Describe(platform::Fields& f) override;

  protected:
    void Start() override;
};

}  // namespace game
