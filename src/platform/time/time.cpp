#include "platform/time/time.h"

#include "platform/scene/engine.h"

namespace platform {

float Time::deltaTime() {
    return Engine::Current().time().deltaTime();
}
float Time::unscaledDeltaTime() {
    return Engine::Current().time().unscaledDeltaTime();
}
float Time::fixedDeltaTime() {
    return static_cast<float>(TimeState::kFixedStep);
}
double Time::time() {
    return Engine::Current().time().time();
}
double Time::realtimeSinceStartup() {
    return Engine::Current().time().realtimeSinceStartup();
}
float Time::timeScale() {
    return Engine::Current().time().timeScale();
}
void Time::SetTimeScale(float scale) {
    Engine::Current().time().SetTimeScale(scale);
}
uint64_t Time::frameCount() {
    return Engine::Current().time().frameCount();
}

}  // namespace platform
