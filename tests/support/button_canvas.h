#pragma once

#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// An engine with the game's bus and an empty canvas to put on-screen buttons on, the bus traced from the
// start: what the play screen's controls need to turn presses into events, without the play screen.
struct ButtonCanvas {
    platform::Engine engine;
    platform::GameObject* canvas = nullptr;

    ButtonCanvas();
    ~ButtonCanvas();
    ButtonCanvas(const ButtonCanvas&) = delete;
    ButtonCanvas& operator=(const ButtonCanvas&) = delete;

    // A 100 x 100 button on the canvas, with the image a press lands on and the control `B`.
    template <class B>
    platform::GameObject& Button(const char* name) {
        auto o = std::make_unique<platform::GameObject>(name);
        o->AddComponent<platform::RectTransform>().sizeDelta = {100, 100};
        o->AddComponent<platform::UiImage>();
        o->AddComponent<B>();
        return canvas->AddChild(std::move(o));
    }
    // The names of the bus events raised since the last call.
    std::vector<std::string> Traced();
};

}  // namespace testing_support
