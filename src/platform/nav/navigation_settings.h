#pragma once

#include "platform/scene/asset_ref.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {

// How the navigation mesh is baked: the walker it is made for and the resolution of the voxel grid.
//
// Content: content/navigation.json, one object, every key optional (missing keys keep the default below):
//     { "agentRadius": 0.4, "agentHeight": 1.8, "agentMaxClimb": 0.4, "agentMaxSlope": 45,
//       "cellSize": 0.2, "cellHeight": 0.1, "tileSize": 64 }
// Unknown keys and out-of-range values are reported (file, key, what was expected); a bad value keeps its
// default. Loaded as the asset "navigation:navigation" (the file stem is the asset name).
struct NavigationSettings {
    float agentRadius = 0.4f;    // metres: the mesh keeps this far from walls
    float agentHeight = 1.8f;    // metres of headroom a walkable spot needs
    float agentMaxClimb = 0.4f;  // metres: steps up to this height are walkable (kerbs, stairs)
    float agentMaxSlope = 45;    // degrees: steeper ground is not walkable
    float cellSize = 0.2f;       // metres: horizontal voxel size
    float cellHeight = 0.1f;     // metres: vertical voxel size
    int tileSize = 64;           // cells along a tile side; tiles are built in parallel and cached together

    bool operator==(const NavigationSettings&) const = default;

    // Reads a settings file. Problems go to `errors` (each naming the file); the result holds every value
    // that was read correctly and defaults for the rest. nullopt only when the file is missing or not JSON.
    static std::optional<NavigationSettings> LoadFile(const std::string& path,
                                                      std::vector<std::string>& errors);
};

template <>
struct AssetTraits<NavigationSettings> {
    static constexpr const char* kind = "navigation";
};

}  // namespace platform
