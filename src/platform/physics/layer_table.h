#pragma once

#include "platform/scene/engine_service.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Engine;

// The 32 named layers and which pairs of layers touch in physics (collisions, triggers and the capsule
// mover's sweeps; queries use their own masks instead). Loaded from <content>/layers.json when the engine
// first asks for it:
//
//     { "layers": ["Default", "TransparentFX", "Ignore Raycast", "Water", "UI", "Ground", ...],
//       "ignore": [["Bullet", "Bullet"], ["Player", "Bullet"]],
//       "only": {"Detector": ["Car", "NPC", "Player"]} }
//
// "layers" names layers 0.. in order (at most 32; "" leaves a layer unnamed). Every pair collides unless
// listed in "ignore", or unless one of its layers has an "only" list that leaves the other out (for
// volumes that care about one or two kinds of shape: every pair the broadphase keeps costs a shape test
// each step). A missing file gives the built-in five names and a full matrix; a damaged file is reported
// (file, JSON path, what was expected) and whatever could be read is kept.
class LayerTable : public EngineService {
  public:
    explicit LayerTable(Engine& engine);
    // A table with no names and a full matrix, for tools and tests.
    LayerTable();

    // Reads `path`; problems are appended to `errors` (and the defaults stand where they were).
    bool LoadFile(const std::string& path, std::vector<std::string>& errors);
    bool LoadJson(std::string_view text, const std::string& fileName, std::vector<std::string>& errors);

    // -1 for an unknown name.
    int NameToLayer(std::string_view name) const;
    const std::string& LayerToName(int layer) const;
    bool Collide(int a, int b) const {
        return a >= 0 && a < 32 && b >= 0 && b < 32 && ((masks_[static_cast<size_t>(a)] >> b) & 1u);
    }
    // The layers that layer `a` collides with, as a bit mask.
    uint32_t CollisionMask(int a) const { return a >= 0 && a < 32 ? masks_[static_cast<size_t>(a)] : 0; }
    void SetCollide(int a, int b, bool collide);

  private:
    void ReadOnly(const nlohmann::json& only, const std::string& fileName, std::vector<std::string>& errors);

    std::array<std::string, 32> names_;
    std::array<uint32_t, 32> masks_;
};

}  // namespace platform
