#pragma once

#include "platform/scene/game_call.h"

#include <string_view>

namespace platform {

class Trackable;

// The one guard at every place the engine calls game code (lifecycle and frame steps, contacts, pointer
// events, sequences, scheduled calls, tween completions, clip events, bus listeners, UI bindings). A throw
// is logged with the receiver's object path, type and message, once per receiver and kind of call; a
// behaviour that threw is switched off (its OnDisable runs), and the frame goes on for everyone else.
//
// The per-frame loops put one try block around the whole loop and start again after the one that threw, so
// the step of a behaviour that does not throw costs nothing extra.
class GameCallGuard {
  public:
    template <class F>
    static bool Run(const Trackable* receiver, GameCall call, F&& body, std::string_view detail = {}) {
        try {
            body();
            return true;
        } catch (...) {
            Failed(receiver, call, detail);
            return false;
        }
    }

    // Called from inside a catch block: reads the exception in flight. `receiver` may be a component (it
    // is named and, for a behaviour, switched off), another tracked object such as a state (named by its
    // type), or nullptr. `detail` names the operation or event where the kind alone does not.
    static void Failed(const Trackable* receiver, GameCall call, std::string_view detail = {});
};

}  // namespace platform
