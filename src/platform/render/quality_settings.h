#pragma once

#include "platform/scene/engine_service.h"

#include <array>
#include <string_view>

namespace platform {

class Engine;

// What one quality level changes in the renderer.
struct QualityLevel {
    std::string_view name;
    float resolutionScale;  // the 3D view renders at this share of the window's pixels, then is scaled up
    bool shadows;           // the directional light casts shadows
    float drawDistance;  // metres: nothing farther from the camera is drawn (and the far plane stops there)
    bool pixelLighting;  // the sun lights each pixel; else each vertex (the same on flat faces, far cheaper)
    bool pixelPointLights;  // point lights (muzzle flashes) light each pixel; else each vertex
};

// The graphics quality levels 0..2 ("Low", "Medium", "High"). An engine service; the static calls act on the
// current engine. The level starts at "Medium".
class QualitySettings : public EngineService {
  public:
    static constexpr int kLevelCount = 3;
    static constexpr int kDefaultLevel = 1;

    explicit QualitySettings(Engine&) {}

    // Out-of-range levels are clamped to the list (and logged once per call), never an out-of-bounds read.
    static void SetQualityLevel(int level);
    static int GetQualityLevel();
    static const std::array<std::string_view, kLevelCount>& names();
    static const QualityLevel& current();

    void SetLevel(int level);
    int level() const { return level_; }
    const QualityLevel& settings() const;

    // A level asked for on the command line (`gridlock play --quality`): set now, and the game's saved
    // choice is not restored over it during this run (a level the player picks in the settings still is).
    void SetLevelForRun(int level);
    bool levelSetForRun() const { return setForRun_; }
    static bool LevelSetForRun();

  private:
    int level_ = kDefaultLevel;
    bool setForRun_ = false;
};

}  // namespace platform
