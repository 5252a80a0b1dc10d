#pragma once

#include "platform/scene/behaviour.h"
#include "platform/ui/pointer_event.h"

namespace game {

// An on-screen control: turns a press (and for the fire button a release) on its UI element into one event on
// the game's bus, raised inside the notification. The buttons know nothing of the player; whoever listens
// decides what a press means now. The buttons that only raise one event live here with their base; the aim
// button, which keeps a state and reads a setting, has a header of its own.
class VirtualButtonBase : public platform::Behaviour {
  public:
    void OnPointerDown(const platform::PointerEvent& eventData) override = 0;
    void OnPointerUp(const platform::PointerEvent& eventData) override = 0;
};

class VirtualFireButton : public VirtualButtonBase {
  public:
    void OnPointerDown(const platform::PointerEvent& eventData) override;
    void OnPointerUp(const platform::PointerEvent& eventData) override;
};

class VirtualReloadButton : public VirtualButtonBase {
  public:
    void OnPointerDown(const platform::PointerEvent& eventData) override;
    void OnPointerUp(const platform::PointerEvent&) override {}
};

class VirtualJumpButton : public VirtualButtonBase {
  public:
    void OnPointerDown(const platform::PointerEvent& eventData) override;
    void OnPointerUp(const platform::PointerEvent&) override {}
};

class VirtualEnterCarButton : public VirtualButtonBase {
  public:
    void OnPointerDown(const platform::PointerEvent& eventData) override;
    void OnPointerUp(const platform::PointerEvent&) override {}
};

class VirtualExitCarButton : public VirtualButtonBase {
  public:
    void OnPointerDown(const platform::PointerEvent& eventData) override;
    void OnPointerUp(const platform::PointerEvent&) override {}
};

}  // namespace game
