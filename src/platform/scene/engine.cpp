/*
 * Runs the game world: it steps behaviours and services through a fixed frame order, owns the
 * scenes and carries out deferred destroys. Destroy only queues a request with the target's life
 * token; RunDestroys picks up the due ones near the end of the frame and tears the targets down.
 * Scene resets and shutdown use the same teardown but do it at once. Engines form a chain through
 * the shared current pointer, each restoring its predecessor when it is destroyed, so they must go
 * newest first.
 */
#include "platform/scene/engine.h"

#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/frame_observer.h"
#include "platform/scene/game_call_guard.h"

#include <algorithm>
#include <chrono>
#include <exception>

namespace platform {
namespace {

Engine* current = nullptr;

}  // namespace

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      previous_(current),
      seed_(config_.seed
                ? config_.seed
                : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())),
      random_(seed_),
      screenWidth_(config_.screenWidth),
      screenHeight_(config_.screenHeight) {
    current = this;
    TimeState::MakeCurrent(&time_);
    // activeScene() returns the front of this list, so it must never be empty.
    scenes_.push_back(std::make_unique<Scene>("Untitled", -1));
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
}

Engine::~Engine() {
    // Returns at once if the engine was already shut down by hand.
    Shutdown();
    // Services go in reverse order of making, after every object (colliders still talk to the physics world
    // while they are destroyed).
    for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) {
        // The map is keyed by type while the order list holds plain pointers, so the owner is
        // found by comparing addresses.
        for (auto s = services_.begin(); s != services_.end(); ++s) {
            if (s->second.get() == *it) {
                services_.erase(s);
                break;
            }
        }
    }
    // Another engine may have put its own store in place since; only this engine's is withdrawn.
    if (Prefs::Current() == prefs_ && prefs_) Prefs::Use(nullptr);
    current = previous_;
    TimeState::MakeCurrent(previous_ ? &previous_->time_ : nullptr);
}

Engine& Engine::Current() {
    assert(current && "no engine is running");
    return *current;
}

Engine* Engine::TryCurrent() {
    return current;
}

void Engine::SetPrefs(PrefsStore* store) {
    prefs_ = store;
    Prefs::Use(store);
}

void Engine::SetScreenSize(int width, int height) {
    // Sizes are kept at 1 or more: a call with 0 and 600 stores 1 by 600.
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == screenWidth_ && height == screenHeight_) return;
    screenWidth_ = width;
    screenHeight_ = height;
    if (frameObserver_) frameObserver_->ScreenSizeChanged(width, height);
}

void Engine::RunServices(FramePhase phase, double dt) {
    // Index loop: a phase may make another service.
    for (size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->RunPhase(phase, dt);
}

void Engine::Frame(double realDt) {
    if (shutDown_) return;
    if (frameObserver_) frameObserver_->BeforeFrame(realDt);
    time_.BeginFrame(realDt);
    RunServices(FramePhase::Input, realDt);
    RunServices(FramePhase::Pointers, realDt);

    // Everything in this loop runs once per fixed step. FixedUpdate comes before the FixedStep
    // services, so what behaviours set there is in place when the services run in the same step.
    const int steps = time_.TakeFixedSteps();
    for (int i = 0; i < steps; ++i) {
        time_.SetInFixedStep(true);
        behaviours_.ForEachRunning(GameCall::FixedUpdate, [](Behaviour& b) { b.FixedUpdate(); });
        RunServices(FramePhase::FixedStep, TimeState::kFixedStep);
        time_.SetInFixedStep(false);
    }

    // Starts come before Update, so a behaviour's Start precedes its first Update, but after the
    // fixed steps, so its first FixedUpdate is in a later frame.
    behaviours_.RunStarts(time_.frameCount());
    behaviours_.ForEachRunning(GameCall::Update, [](Behaviour& b) { b.Update(); });
    RunServices(FramePhase::AfterUpdate, time_.deltaTime());

    calls_.Tick();
    sequences_.Tick();
    RunServices(FramePhase::Tweens, time_.deltaTime());
    RunServices(FramePhase::Animation, time_.deltaTime());

    // Runs after calls, sequences, tweens and animation, so LateUpdate sees their results for this
    // frame.
    behaviours_.ForEachRunning(GameCall::LateUpdate, [](Behaviour& b) { b.LateUpdate(); });
    RunServices(FramePhase::AfterLateUpdate, time_.deltaTime());
    RunServices(FramePhase::Render, realDt);

    // Destroys wait until after rendering, so objects destroyed during this frame are still there
    // for it. Compact then closes the holes they left in the behaviour list.
    RunDestroys(false);
    behaviours_.Compact();
    RunServices(FramePhase::EndOfFrame, realDt);
    if (prefs_) prefs_->EndFrame();
    if (frameObserver_) frameObserver_->AfterFrame();
}

GameObject& Engine::CreateGameObject(std::string name) {
    return AddRoot(std::make_unique<GameObject>(std::move(name)));
}

GameObject& Engine::AddRoot(std::unique_ptr<GameObject> root, Scene* scene) {
    Scene& target = scene ? *scene : activeScene();
    GameObject& ref = *root;
    // The root joins the scene before any hook runs, so Awake can already find it by name.
    target.roots_.push_back(std::move(root));
    ref.AttachTree(*this, target);
    ref.PropagateActivity();
    return ref;
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    // The whole tree moves, even when the call names a child.
    GameObject& root = *object.root();
    if (root.scene_ == persistent_.get()) return;
    std::unique_ptr<GameObject> owned = root.DetachFromOwner();
    if (!owned) return;
    root.scene_ = persistent_.get();
    persistent_->roots_.push_back(std::move(owned));
}

void Engine::Destroy(GameObject& object, double delay) {
    // Marks the object right away, while the teardown itself waits. A negative delay counts as 0.
    object.destroyRequested_ = true;
    destroys_.push_back({object.lifeToken(), &object, nullptr, time_.time() + std::max(0.0, delay)});
}

void Engine::Destroy(Component& component, double delay) {
    destroys_.push_back({component.lifeToken(), nullptr, &component, time_.time() + std::max(0.0, delay)});
}

// With `all` set, due times are ignored. Requests left over after the last pass stay queued for
// the next call.
void Engine::RunDestroys(bool all) {
    // OnDestroy may destroy more; those made due now go in the same frame, up to a bound against loops.
    for (int pass = 0; pass < 16 && !destroys_.empty(); ++pass) {
        std::vector<PendingDestroy> due;
        // The small margin keeps rounding in the summed times from pushing a due request into the
        // next frame.
        const double now = time_.time() + 1e-9;
        std::erase_if(destroys_, [&](PendingDestroy& d) {
            // The target is already gone, for instance destroyed along with its parent, so its
            // pointer must not be used.
            if (!d.token.alive()) return true;
            if (!all && d.due > now) return false;
            // Due requests move to a separate list first, because OnDestroy may add to destroys_
            // while they are being worked through.
            due.push_back(std::move(d));
            return true;
        });
        if (due.empty()) return;
        for (PendingDestroy& d : due) {
            // Checked again, since an earlier entry of this pass may have freed the target: with a
            // parent and its child both queued, the parent takes the child with it.
            if (!d.token.alive()) continue;
            if (d.object) {
                DestroyNow(*d.object);
            } else {
                DestroyComponentNow(*d.component);
            }
        }
    }
}

void Engine::TearDownTree(GameObject& object) {
    // OnDisable for everything first, then OnDestroy, so no OnDestroy sees a half-disabled subtree.
    std::vector<GameObject*> nodes;
    // Takes itself as an argument because a lambda cannot name itself. Parents are listed before
    // their children.
    auto collect = [&](auto&& self, GameObject& o) -> void {
        nodes.push_back(&o);
        for (auto& child : o.children_) self(self, *child);
    };
    collect(collect, object);
    for (GameObject* o : nodes) {
        for (auto& c : o->components_) {
            if (c->running_) {
                // Cleared before the hook, so a refresh from inside OnDisable does not send it
                // again.
                c->running_ = false;
                GameCallGuard::Run(c.get(), GameCall::OnDisable, [&] { c->OnDisable(); });
            }
        }
    }
    for (GameObject* o : nodes) {
        for (auto& c : o->components_) {
            if (c->awoken_ && !c->destroyed_)
                GameCallGuard::Run(c.get(), GameCall::OnDestroy, [&] { c->OnDestroy(); });
            // From here on RefreshLifecycle ignores the component, so nothing can wake or enable
            // it again.
            c->destroyed_ = true;
        }
    }
    // Detaching and ending the life tokens wait until all hooks have run, so during OnDestroy the
    // tokens of the whole subtree are still alive.
    for (GameObject* o : nodes) {
        for (auto& c : o->components_) c->OnDetached();
        o->KillLifeToken();
        for (auto& c : o->components_) c->KillLifeToken();
    }
}

void Engine::DestroyNow(GameObject& object) {
    TearDownTree(object);
    std::unique_ptr<GameObject> owned = object.DetachFromOwner();
    // `owned` frees the subtree here.
}

// The same order as TearDownTree for a single component; its object stays.
void Engine::DestroyComponentNow(Component& component) {
    if (component.running_) {
        component.running_ = false;
        GameCallGuard::Run(&component, GameCall::OnDisable, [&] { component.OnDisable(); });
    }
    if (component.awoken_ && !component.destroyed_)
        GameCallGuard::Run(&component, GameCall::OnDestroy, [&] { component.OnDestroy(); });
    component.destroyed_ = true;
    component.OnDetached();
    component.KillLifeToken();
    auto& list = component.owner_->components_;
    // Frees the component, so the reference must not be used after this.
    std::erase_if(list, [&](const std::unique_ptr<Component>& c) { return c.get() == &component; });
}

Scene& Engine::ResetActiveScene(std::string name, int buildIndex) {
    // Services hear of the unloading while the scene's objects still exist.
    for (size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->OnSceneUnloading();
    // The loop below looks at the last root afresh each time, so roots that an OnDestroy adds to
    // this scene are destroyed too. Pending destroys for these objects stay queued, and
    // RunDestroys drops them by their dead tokens.
    Scene& old = activeScene();
    while (!old.roots_.empty()) DestroyNow(*old.roots_.back());
    behaviours_.Compact();
    scenes_.front() = std::make_unique<Scene>(std::move(name), buildIndex);
    return activeScene();
}

void Engine::Shutdown() {
    if (shutDown_) return;
    // Set first, so a Shutdown or Frame call made from a hook returns at once.
    shutDown_ = true;
    for (auto& scene : scenes_) {
        while (!scene->roots_.empty()) DestroyNow(*scene->roots_.back());
    }
    while (!persistent_->roots_.empty()) DestroyNow(*persistent_->roots_.back());
    destroys_.clear();
    behaviours_.Compact();
    // Comes after the teardown, so preferences written in OnDisable or OnDestroy are included.
    if (prefs_) prefs_->Flush();
}

// The part before the first slash must match a root's name, and the rest is searched for below it:
// "UI/Panel/Button" looks for "Panel/Button" under a root named "UI". When that fails, the next
// root of the same name is tried. A name without a slash matches roots only.
GameObject* Engine::FindGameObject(std::string_view pathOrName) const {
    const size_t slash = pathOrName.find('/');
    const std::string_view rootName = pathOrName.substr(0, slash);
    auto search = [&](const Scene& scene) -> GameObject* {
        for (const auto& root : scene.roots()) {
            if (root->name() != rootName) continue;
            if (slash == std::string_view::npos) return root.get();
            if (GameObject* found = root->Find(pathOrName.substr(slash + 1))) return found;
        }
        return nullptr;
    };
    for (const auto& scene : scenes_) {
        if (GameObject* o = search(*scene)) return o;
    }
    return search(*persistent_);
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    auto walk = [&](auto&& self, GameObject& o) -> void {
        // An inactive object hides its whole subtree, so the walk stops here.
        if (!o.activeInHierarchy()) return;
        if (o.CompareTag(tag)) out.push_back(&o);
        for (auto& child : o.children()) self(self, *child);
    };
    for (const auto& scene : scenes_) {
        for (const auto& root : scene->roots()) walk(walk, *root);
    }
    for (const auto& root : persistent_->roots()) walk(walk, *root);
    return out;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    // Walks every scene even though only the first match is kept.
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

void Engine::SetApplicationPaused(bool paused) {
    if (frameObserver_) frameObserver_->ApplicationPauseChanged(paused);
    behaviours_.ForEachRunning(GameCall::OnApplicationPause,
                               [&](Behaviour& b) { b.OnApplicationPause(paused); });
    // Flushed after the behaviours have been told, so what they save in OnApplicationPause is
    // included.
    if (paused && prefs_) prefs_->Flush();
}

void Engine::OnBehaviourAttached(Behaviour& b) {
    behaviours_.Add(b);
}

void Engine::OnBehaviourEnabled(Behaviour& b) {
    // RunStarts needs a later frame than the one recorded here: a behaviour enabled in frame 7
    // starts in frame 8 at the earliest.
    behaviours_.QueueStart(b, time_.frameCount());
}

}  // namespace platform
