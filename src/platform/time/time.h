#pragma once

#include <cstdint>

namespace platform {

// The game's view of the current engine's clocks.
struct Time {
    static float deltaTime();          // scaled frame time (the fixed step inside FixedUpdate)
    static float unscaledDeltaTime();  // real frame time
    static float fixedDeltaTime();     // 0.02
    static double time();              // game seconds since start
    static double realtimeSinceStartup();
    static float timeScale();
    static void SetTimeScale(float scale);  // 0 stops game time, physics and game-time waits
    static uint64_t frameCount();
};

}  // namespace platform
