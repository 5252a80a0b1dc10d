/*
 * Owns the navigation mesh, the path query over it and the crowd that moves agents on it, and
 * replaces all three together. Rebuild collects the scene's geometry, hashes it with the settings,
 * tries the cache under that hash and bakes if that fails, then makes the query and crowd and
 * places the registered agents. Without a mesh the query and crowd stay null, and lookups and
 * frame steps do nothing. Agents register themselves through AddAgent and RemoveAgent and are held
 * by plain pointer, so they must leave the list before they are destroyed.
 */
#include "platform/nav/nav_mesh_world.h"

#include "platform/log/log.h"
#include "platform/nav/nav_geometry.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_builder.h"
#include "platform/nav/nav_mesh_cache.h"
#include "platform/nav/nav_query.h"
#include "platform/scene/asset_database.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_manager.h"

#include <algorithm>
#include <chrono>

namespace platform {
namespace {

// The crowd's neighbour grid is sized for this; larger agents still work, with a coarser neighbour search.
constexpr float kCrowdAgentRadius = 1.0f;

}  // namespace

NavMeshWorld::NavMeshWorld(Engine& engine)
    : engine_(engine), cacheDirectory_(engine.config().navMeshCacheDirectory) {
    std::vector<std::string> errors;
    auto loaded = AssetDatabase::Get().Load<NavigationSettings>(
        engine.config().contentDir, AssetTraits<NavigationSettings>::kind, "navigation", errors);
    for (const std::string& e : errors) Log::Error("navigation settings: {}", e);
    // If the load gives nothing, settings_ keeps its default values and the service still works.
    if (loaded) settings_ = *loaded;
    // Made after the scene loaded (nothing in it walked until a spawner made someone): the scene-loaded hook
    // has been missed, so bake now, or the first walkers would never move.
    if (const SceneManager* scenes = engine.FindService<SceneManager>(); scenes && scenes->sceneLoaded())
        Rebuild();
}

NavMeshWorld::~NavMeshWorld() {
    // The agents are not owned and can outlive the service. Detach must not call RemoveAgent,
    // since erasing from agents_ would break this loop.
    for (NavMeshAgent* agent : agents_) agent->Detach();
}

// Takes things down in order of dependence: agents leave while the crowd still exists, and the
// crowd and query go before the mesh they point into. agents_ itself is kept, so a later Rebuild
// can place the same agents again.
void NavMeshWorld::Clear() {
    for (NavMeshAgent* agent : agents_) agent->Unplace();
    crowd_.reset();
    query_.reset();
    mesh_.reset();
}

void NavMeshWorld::Rebuild() {
    const auto start = std::chrono::steady_clock::now();
    Clear();
    lastBuild_ = {};
    NavGeometry geometry = NavGeometry::Collect(engine_);
    if (geometry.empty()) {
        lastBuild_.source = Source::Empty;
        Log::Info("navigation: the scene has no navigation-static geometry; the navigation mesh is empty");
        return;
    }
    lastBuild_.key = geometry.Hash(settings_);
    // Both paths leave their result in mesh_ and lastBuild_. The time taken below covers
    // collecting, hashing and loading or baking, but not the making of the query and crowd.
    if (!LoadFromCache(lastBuild_.key)) Bake(geometry, lastBuild_.key);
    lastBuild_.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // mesh_ is null here when the geometry was refused, had no walkable surface or gave tiles that
    // Detour would not take. Bake has already logged which.
    if (!mesh_) return;
    query_ = std::make_unique<NavQuery>(*mesh_);
    if (!query_->valid()) {
        Log::Error("navigation: out of memory for the path search");
        Clear();
        return;
    }
    // A failure here leaves the query in place, so paths can still be computed while agents do not
    // move.
    MakeCrowd();
    // Where the mesh came from and the time are a debug line: scenario answers that read the log must not
    // change from run to run, and a scripted run's first bake fills the cache its later runs read.
    Log::Info("navigation: {} tiles", lastBuild_.tiles);
    Log::Debug("navigation: the mesh was {} in {:.0f} ms",
               lastBuild_.source == Source::Cache ? "loaded from the cache" : "baked",
               lastBuild_.milliseconds);
    // Comes last because agents need the new crowd and query to be placed.
    for (NavMeshAgent* agent : agents_) agent->Place();
}

bool NavMeshWorld::LoadFromCache(uint64_t key) {
    if (cacheDirectory_.empty()) return false;
    NavMeshCache cache(cacheDirectory_);
    NavMeshCache::LoadResult loaded = cache.Load(key);
    // A missing file is the normal first run, so it gets no warning, unlike a damaged one.
    if (loaded.outcome == NavMeshCache::Outcome::Missing) return false;
    std::string problem = loaded.problem;
    if (loaded.outcome == NavMeshCache::Outcome::Loaded) {
        // Counted before the hand-over, so the number does not depend on what TakeIntoNavMesh
        // leaves in the set. A refusal there replaces `problem` and falls through to the same
        // warning as a damaged file.
        const int tiles = static_cast<int>(loaded.tiles.tiles.size());
        mesh_ = loaded.tiles.TakeIntoNavMesh(problem);
        if (mesh_) {
            lastBuild_.source = Source::Cache;
            lastBuild_.tiles = tiles;
            return true;
        }
    }
    Log::Warning("navigation: cache file {} is damaged ({}); baking the mesh again", cache.PathFor(key),
                 problem);
    return false;
}

void NavMeshWorld::Bake(const NavGeometry& geometry, uint64_t key) {
    // Stands for the early return below; it becomes Baked once tiles have been built.
    lastBuild_.source = Source::Empty;
    if (std::string refusal; !NavMeshBuilder::CheckBakeable(geometry, settings_, refusal)) {
        Log::Error("navigation: {}; the navigation mesh is empty", refusal);
        return;
    }
    NavTileSet tiles = NavMeshBuilder::Build(geometry, settings_);
    lastBuild_.source = Source::Baked;
    lastBuild_.tiles = static_cast<int>(tiles.tiles.size());
    if (tiles.tiles.empty()) {
        Log::Info(
            "navigation: the navigation-static geometry has no walkable surface; the navigation mesh is "
            "empty");
        lastBuild_.source = Source::Empty;
        return;
    }
    // Saved before TakeIntoNavMesh is given the tiles. A failed save costs a bake next time but
    // does not stop this mesh from being used. An empty result has returned above and is not
    // cached.
    if (!cacheDirectory_.empty()) {
        std::string error;
        if (!NavMeshCache(cacheDirectory_).Save(key, tiles, error))
            Log::Warning("navigation: could not cache the mesh: {}", error);
    }
    std::string error;
    mesh_ = tiles.TakeIntoNavMesh(error);
    if (!mesh_) Log::Error("navigation: the baked mesh was refused: {}", error);
}

void NavMeshWorld::MakeCrowd() {
    crowd_.reset(dtAllocCrowd());
    // The larger radius wins: an agentRadius of 0.4 gives 1.0, one of 1.5 gives 1.5.
    if (!crowd_ ||
        !crowd_->init(kMaxAgents, std::max(kCrowdAgentRadius, settings_.agentRadius), mesh_.get())) {
        Log::Error("navigation: out of memory for the agent crowd");
        crowd_.reset();
        return;
    }
    // Few velocity samples (5 directions, 2 rings, one refinement): plenty for pedestrians on pavements and
    // cheap enough for a few hundred agents.
    dtObstacleAvoidanceParams avoidance = *crowd_->getObstacleAvoidanceParams(0);
    // Works on a copy of set 0, so the fields not named here keep their values. Agents that use
    // another avoidance set are not affected.
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 1;
    crowd_->setObstacleAvoidanceParams(0, &avoidance);
}

std::optional<NavMeshHit> NavMeshWorld::SamplePosition(const Vector3& position, float maxDistance) {
    if (!query_) return std::nullopt;
    return query_->SamplePosition(position, maxDistance);
}

bool NavMeshWorld::CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path) {
    // Cleared here as well as in NavQuery, so that without a query the caller does not keep an old
    // path.
    path.Clear();
    return query_ && query_->CalculatePath(from, to, path);
}

bool NavMeshWorld::MightReach(const Vector3& from, const Vector3& to) {
    return query_ && query_->MightReach(from, to);
}

int NavMeshWorld::placedAgentCount() const {
    return static_cast<int>(std::count_if(agents_.begin(), agents_.end(),
                                          [](const NavMeshAgent* a) { return a->isOnNavMesh(); }));
}

void NavMeshWorld::AddAgent(NavMeshAgent& agent) {
    // Adding an agent twice keeps one entry, so it is stepped once per frame, but Place still runs
    // again. An agent added before there is a mesh is placed by the next Rebuild.
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
    agent.Place();
}

void NavMeshWorld::RemoveAgent(NavMeshAgent& agent) {
    agent.Unplace();
    std::erase(agents_, &agent);
}

void NavMeshWorld::RunPhase(FramePhase phase, double dt) {
    if (phase != FramePhase::AfterUpdate || dt <= 0 || !crowd_) return;
    // The crowd moves all agents in one update, so every agent gives its input before it and reads
    // its result after it. stepCount_ has already gone up when AfterStep runs. Neither hook may
    // add or remove agents, as that would invalidate the iteration.
    for (NavMeshAgent* agent : agents_) agent->BeforeStep();
    crowd_->update(static_cast<float>(dt), nullptr);
    ++stepCount_;
    for (NavMeshAgent* agent : agents_) agent->AfterStep(static_cast<float>(dt));
}

}  // namespace platform
