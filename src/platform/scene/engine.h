#pragma once

#include "platform/math/random.h"
#include "platform/scene/behaviour_list.h"
#include "platform/scene/engine_service.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/tag_index.h"
#include "platform/sequence/sequence_runner.h"
#include "platform/time/call_scheduler.h"
#include "platform/time/time_state.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace platform {

class FrameObserver;
class PrefsStore;

struct EngineConfig {
    std::string contentDir = GRIDLOCK_CONTENT_DIR;
    uint64_t seed = 0;       // 0: seeded from the clock
    int screenWidth = 1920;  // pixels; the window overrides it
    int screenHeight = 1080;
    // Where the navigation keeps baked meshes ("": none). Set here rather than on the navigation service, so
    // a run that never walks anyone does not make the service (and bake) just to be told the folder.
    std::string navMeshCacheDirectory{};
};

// The world the game runs in: scenes and their objects, the frame, clocks, sequences, scheduled calls,
// deferred destroys and the engine services (physics, navigation, audio, UI, rendering...).
// One engine is current at a time (the newest made); tests make a fresh one per test.
class Engine {
  public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* TryCurrent();

    // Runs one frame of `realDt` real seconds (see FramePhase for the order).
    void Frame(double realDt);
    // Stops everything, destroys every object (OnDisable/OnDestroy run) and commits the preferences.
    void Shutdown();

    const EngineConfig& config() const { return config_; }
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    SequenceRunner& sequences() { return sequences_; }
    CallScheduler& calls() { return calls_; }
    BehaviourList& behaviours() { return behaviours_; }
    Random& random() { return random_; }

    // The scene new objects go into, and the scene of objects that survive scene loads.
    Scene& activeScene() { return *scenes_.front(); }
    Scene& persistentScene() { return *persistent_; }
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    // Replaces the active scene with an empty one (everything not persistent is destroyed now).
    Scene& ResetActiveScene(std::string name, int buildIndex);

    // A new, active root object in the active scene.
    GameObject& CreateGameObject(std::string name = "GameObject");
    // Adopts a detached, fully built tree as a root of `scene` (default: the active one), then runs Awake and
    // OnEnable object by object, parents first.
    GameObject& AddRoot(std::unique_ptr<GameObject> root, Scene* scene = nullptr);
    void DontDestroyOnLoad(GameObject& object);

    // Deferred: the object (with its children) or component goes at the end of the frame, or after `delay`
    // game seconds. Until then it still answers.
    void Destroy(GameObject& object, double delay = 0);
    void Destroy(Component& component, double delay = 0);

    GameObject* FindGameObject(std::string_view pathOrName) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    GameObject* FindWithTag(std::string_view tag) const;
    // Every object of the engine tagged `tag`, active or not, in no particular order: for lookups made every
    // frame. See TagIndex.
    const std::vector<GameObject*>& TaggedObjects(std::string_view tag) const { return tags_.Tagged(tag); }
    TagIndex& tags() { return tags_; }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& scene : scenes_) {
            for (const auto& root : scene->roots()) {
                if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
            }
        }
        if (T* t = FindInScene<T>(*persistent_, includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& scene : scenes_) {
            for (const auto& root : scene->roots()) root->GetComponentsInChildren(out, includeInactive);
        }
        for (const auto& root : persistent_->roots()) root->GetComponentsInChildren(out, includeInactive);
        return out;
    }

    // An engine service, made on first use.
    template <class T>
    T& Service() {
        auto it = services_.find(typeid(T));
        if (it != services_.end()) return static_cast<T&>(*it->second);
        auto made = std::make_unique<T>(*this);
        T& ref = *made;
        services_.emplace(typeid(T), std::move(made));
        serviceOrder_.push_back(&ref);
        return ref;
    }
    const std::vector<EngineService*>& services() const { return serviceOrder_; }
    template <class T>
    T* FindService() const {
        auto it = services_.find(typeid(T));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    void SetPrefs(PrefsStore* store);
    PrefsStore* prefs() const { return prefs_; }

    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void SetScreenSize(int width, int height);

    // Sends OnApplicationPause to every running behaviour (window focus loss / minimise).
    void SetApplicationPaused(bool paused);

    // One observer of the frames and of the outside changes between them (a replay recorder), or nullptr.
    // The engine does not own it.
    void SetFrameObserver(FrameObserver* observer) { frameObserver_ = observer; }
    FrameObserver* frameObserver() const { return frameObserver_; }
    // The seed of the random source: the configured one, or the one taken from the clock.
    uint64_t seed() const { return seed_; }

    // Engine-internal: components tell the engine about themselves.
    void OnBehaviourAttached(Behaviour& b);
    void OnBehaviourEnabled(Behaviour& b);

  private:
    template <class T>
    static T* FindInScene(const Scene& scene, bool includeInactive) {
        for (const auto& root : scene.roots()) {
            if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    void RunServices(FramePhase phase, double dt);
    void RunDestroys(bool all);
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void TearDownTree(GameObject& object);

    struct PendingDestroy {
        LifeTokenPtr token;
        GameObject* object = nullptr;
        Component* component = nullptr;
        double due = 0;
    };

    EngineConfig config_;
    Engine* previous_ = nullptr;
    TimeState time_;
    uint64_t seed_;  // before random_, which is seeded from it
    Random random_;
    BehaviourList behaviours_;
    SequenceRunner sequences_{time_};
    CallScheduler calls_{time_};
    TagIndex tags_;  // before the scenes: their objects leave it as they are destroyed
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    std::vector<PendingDestroy> destroys_;
    std::unordered_map<std::type_index, std::unique_ptr<EngineService>> services_;
    std::vector<EngineService*> serviceOrder_;
    PrefsStore* prefs_ = nullptr;
    FrameObserver* frameObserver_ = nullptr;
    int screenWidth_;
    int screenHeight_;
    bool shutDown_ = false;
};

}  // namespace platform
