#pragma once

#include "platform/nav/nav_mesh_hit.h"
#include "platform/nav/nav_mesh_path.h"
#include "platform/nav/nav_tile_set.h"
#include "platform/nav/navigation_settings.h"
#include "platform/scene/engine_service.h"

#include <DetourCrowd.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class Engine;
class NavMeshAgent;
class NavQuery;

// The navigation mesh of the loaded scene and the crowd of agents walking on it (an engine service).
//
// The mesh is baked from every navigation-static NavigationGeometry when a scene has loaded, and again on
// Rebuild(). With a cache directory set, a bake is stored there under a hash of the geometry and the bake
// settings, and a later scene with the same geometry loads it instead of baking. Agents advance in
// FramePhase::AfterUpdate by the frame's game time (a time scale of 0 holds them).
class NavMeshWorld : public EngineService {
  public:
    enum class Source { None, Empty, Baked, Cache };
    struct BuildInfo {
        Source source = Source::None;
        int tiles = 0;
        double milliseconds = 0;
        uint64_t key = 0;
    };
    // Agents beyond this many stay where they are (reported once each).
    static constexpr int kMaxAgents = 1024;

    explicit NavMeshWorld(Engine& engine);
    ~NavMeshWorld() override;

    // Read from content/navigation.json when the service is made; a change takes effect at the next bake.
    const NavigationSettings& settings() const { return settings_; }
    void SetSettings(const NavigationSettings& settings) { settings_ = settings; }
    // Where baked meshes are kept ("": no cache). The game passes a folder in its data directory.
    void SetCacheDirectory(std::string directory) { cacheDirectory_ = std::move(directory); }
    const std::string& cacheDirectory() const { return cacheDirectory_; }

    // Bakes (or loads from the cache) from the geometry of the loaded scenes now. Agents are put back on the
    // new mesh where they stand and keep their destinations.
    void Rebuild();
    const BuildInfo& lastBuild() const { return lastBuild_; }
    bool hasMesh() const { return query_ != nullptr; }

    std::optional<NavMeshHit> SamplePosition(const Vector3& position, float maxDistance);
    bool CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path);
    // False when a path from `from` can be told at once not to reach `to` (see NavQuery::MightReach).
    bool MightReach(const Vector3& from, const Vector3& to);
    int placedAgentCount() const;

    void RunPhase(FramePhase phase, double dt) override;
    void OnSceneUnloading() override { Clear(); }
    void OnSceneLoaded() override { Rebuild(); }

  private:
    friend class NavMeshAgent;
    struct CrowdFree {
        void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
    };

    void Clear();
    bool LoadFromCache(uint64_t key);
    void Bake(const struct NavGeometry& geometry, uint64_t key);
    void MakeCrowd();
    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);
    NavQuery* query() { return query_.get(); }
    dtCrowd* crowd() { return crowd_.get(); }
    uint64_t stepCount() const { return stepCount_; }

    Engine& engine_;
    NavigationSettings settings_;
    std::string cacheDirectory_;
    NavMeshHandle mesh_;
    std::unique_ptr<NavQuery> query_;
    std::unique_ptr<dtCrowd, CrowdFree> crowd_;
    std::vector<NavMeshAgent*> agents_;  // enabled agents, in the order they were enabled
    BuildInfo lastBuild_;
    uint64_t stepCount_ = 0;
};

}  // namespace platform
