/*
 * Forwards static time queries to the clock last passed to TimeState::MakeCurrent, so game code
 * needs no engine reference. Only the fixed step is a constant that needs no current clock.
 */
#include "platform/time/time.h"

#include "platform/time/time_state.h"

#include <cassert>

namespace platform {

TimeState& TimeState::Current() {
    // A precondition of the forwarding calls below; with NDEBUG defined the assert disappears and
    // nothing else checks the pointer.
    assert(current_ && "no engine is running");
    return *current_;
}

float Time::deltaTime() {
    return TimeState::Current().deltaTime();
}
float Time::unscaledDeltaTime() {
    return TimeState::Current().unscaledDeltaTime();
}
float Time::fixedDeltaTime() {
    return static_cast<float>(TimeState::kFixedStep);
}
double Time::time() {
    return TimeState::Current().time();
}
double Time::realtimeSinceStartup() {
    return TimeState::Current().realtimeSinceStartup();
}
float Time::timeScale() {
    return TimeState::Current().timeScale();
}
void Time::SetTimeScale(float scale) {
    TimeState::Current().SetTimeScale(scale);
}
uint64_t Time::frameCount() {
    return TimeState::Current().frameCount();
}

}  // namespace platform
