/*
 * Gives button tests a root with the game's event bus, a canvas root and an event trace that stays
 * on for the object's lifetime. Tests add buttons, press them and read the raised events through
 * Traced.
 */
#include "support/button_canvas.h"

#include "core/event_manager.h"
#include "platform/events/event_trace.h"
#include "platform/log/log.h"
#include "platform/ui/canvas.h"

namespace testing_support {

ButtonCanvas::ButtonCanvas() {
    platform::Log::SetConsoleEnabled(false);
    engine.CreateGameObject("EventManager").AddComponent<game::EventManager>();
    auto c = std::make_unique<platform::GameObject>("Canvas");
    c->AddComponent<platform::Canvas>();
    c->AddComponent<platform::RectTransform>();
    canvas = &engine.AddRoot(std::move(c));
    // Clearing before enabling drops whatever an earlier test left in the trace.
    platform::EventTrace::Get().Clear();
    platform::EventTrace::Get().SetEnabled(true);
}

ButtonCanvas::~ButtonCanvas() {
    // The trace is process-wide: left on, it would record the next test's events too.
    platform::EventTrace::Get().SetEnabled(false);
}

std::vector<std::string> ButtonCanvas::Traced() {
    std::vector<std::string> names;
    // Keeps the names alone, in the order Take returns them.
    for (const auto& e : platform::EventTrace::Get().Take("bus")) names.push_back(e.event);
    return names;
}

}  // namespace testing_support
