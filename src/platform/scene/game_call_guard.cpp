#include "platform/scene/game_call_guard.h"

#include "platform/log/log.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <typeinfo>

namespace platform {
namespace {

std::string InFlightMessage() {
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an exception that is not a std::exception";
    }
}

// A state or another tracked object that is not a component is named by its C++ type.
std::string TypeNameOf(const Trackable& t) {
    const char* mangled = typeid(t).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                    std::free);
    return status == 0 && readable ? readable.get() : mangled;
}

}  // namespace

void GameCallGuard::Failed(const Trackable* receiver, GameCall call, std::string_view detail) {
    const std::string message = InFlightMessage();
    const std::string what =
        detail.empty() ? std::string(GameCallName(call)) : fmt::format("{} {}", GameCallName(call), detail);
    auto* component = const_cast<Component*>(dynamic_cast<const Component*>(receiver));
    if (!component) {
        if (receiver) {
            Log::Error("{} of {} threw: {}", what, TypeNameOf(*receiver), message);
        } else {
            Log::Error("{} threw: {}", what, message);
        }
        return;
    }
    const uint32_t bit = 1u << static_cast<int>(call);
    if (!(component->reportedFailures_ & bit)) {
        component->reportedFailures_ |= bit;
        const bool behaviour = dynamic_cast<Behaviour*>(component) != nullptr;
        Log::Error("{} of {} on {} threw: {}{}", what, component->TypeName(), component->gameObject().Path(),
                   message, behaviour ? " (the behaviour is switched off)" : "");
    }
    // Engine components are not switched off: a tween on an image that completes badly leaves the image.
    auto* behaviour = dynamic_cast<Behaviour*>(component);
    if (!behaviour) return;
    // Switched off for good: no frame steps, and what it had set going (which would run while it is
    // inactive) ends too.
    behaviour->StopAllSequences();
    if (behaviour->gameObject().attached()) behaviour->engine().calls().CancelAllOf(*behaviour);
    behaviour->SetEnabled(false);
}

}  // namespace platform
