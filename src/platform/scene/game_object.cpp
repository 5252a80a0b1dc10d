/*
 * Keeps the object tree and tells components when their place or activity in it changes.
 * SetActive, SetParent and adoption by an attached parent all end in PropagateActivity, which
 * settles the active flags of the whole subtree before it runs any lifecycle call. Ownership moves
 * as a unique_ptr between a parent's children_ and a scene's roots_, while parent_ and scene_ are
 * raw back links that must be updated in step.
 */
#include "platform/scene/game_object.h"

#include "platform/log/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"

#include <algorithm>

namespace platform {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
    if (engine_) engine_->tags().Remove(*this);
    // Components go before children so a component's destructor still sees its subtree.
    components_.clear();
    children_.clear();
}

void GameObject::SetTag(std::string tag) {
    // Leaves the index under the old tag before tag_ changes, then enters it under the new one.
    if (engine_) engine_->tags().Remove(*this);
    tag_ = std::move(tag);
    if (engine_) engine_->tags().Add(*this);
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("layer {} of object {} is outside 0..31; kept {}", layer, Path(), layer_);
        return;
    }
    if (layer == layer_) return;
    layer_ = layer;
    // Only this object's listeners are told, because children carry their own layer.
    for (ChangeListener* l : listeners_) l->OnStructureChanged();
}

void GameObject::RemoveChangeListener(ChangeListener& listener) {
    // Swap-remove: listeners are few per object and their order carries no meaning.
    for (size_t i = 0; i < listeners_.size(); ++i) {
        // Removes one entry per call, so a listener added twice needs two removals.
        if (listeners_[i] != &listener) continue;
        listeners_[i] = listeners_.back();
        listeners_.pop_back();
        return;
    }
}

void GameObject::NotifyStructureBelow() {
    for (ChangeListener* l : listeners_) l->OnStructureChanged();
    for (const auto& child : children_) child->NotifyStructureBelow();
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

Scene* GameObject::scene() const {
    const GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->scene_;
}

GameObject* GameObject::Find(std::string_view path) const {
    Transform* t = transform_.Find(path);
    return t ? &t->gameObject() : nullptr;
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (o == &ancestor) return true;
    }
    return false;
}

std::string GameObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    PropagateActivity();
}

void GameObject::PropagateActivity() {
    // A root counts as having an active parent, so its own flag alone decides.
    UpdateActivityFlags(parent_ ? parent_->activeInHierarchy_ : true);
    RefreshLifecycleTree();
}

void GameObject::UpdateActivityFlags(bool parentActive) {
    activeInHierarchy_ = parentActive && activeSelf_;
    for (auto& child : children_) child->UpdateActivityFlags(activeInHierarchy_);
}

void GameObject::RefreshLifecycleTree() {
    if (!engine_) return;
    // Index loops: a hook may add components or children while we walk.
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->RefreshLifecycle();
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshLifecycleTree();
}

Component& GameObject::AddComponentInstance(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    components_.push_back(std::move(component));
    // On a detached object both calls wait: AttachTree later makes the first, PropagateActivity
    // the second.
    if (engine_) {
        c.OnAttached();
        c.RefreshLifecycle();
    }
    return c;
}

GameObject& GameObject::AddChild(std::unique_ptr<GameObject> child) {
    assert(child && !child->parent_ && !child->scene_);
    GameObject& c = *child;
    c.parent_ = this;
    children_.push_back(std::move(child));
    c.transform_.ForceWorldStale();
    if (engine_) {
        // The whole subtree is attached before the first lifecycle refresh, so a hook can already
        // use engine() on objects below it.
        c.AttachTree(*engine_, *scene());
        c.PropagateActivity();
    } else {
        c.UpdateActivityFlags(activeInHierarchy_);
    }
    return c;
}

void GameObject::AttachTree(Engine& engine, Scene& scene) {
    engine_ = &engine;
    engine.tags().Add(*this);
    // A child adopted through AddChild already has parent_ set, so its scene_ stays null and
    // scene() climbs to the root.
    if (!parent_) scene_ = &scene;
    for (auto& c : components_) c->OnAttached();
    for (auto& child : children_) child->AttachTree(engine, scene);
}

std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
    auto take = [this](std::vector<std::unique_ptr<GameObject>>& list) {
        auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
        assert(it != list.end());
        std::unique_ptr<GameObject> owned = std::move(*it);
        list.erase(it);
        return owned;
    };
    // parent_ still points at the old parent afterwards and the caller must overwrite it; for a
    // root, scene_ is cleared here.
    if (parent_) return take(parent_->children_);
    if (scene_) {
        std::unique_ptr<GameObject> owned = take(scene_->roots_);
        scene_ = nullptr;
        return owned;
    }
    return nullptr;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // IsChildOf starts at the object itself, so this also refuses making an object its own parent.
    if (newParent && newParent->IsChildOf(*this)) {
        Log::Error("cannot parent {} under its own descendant {}", Path(), newParent->Path());
        return;
    }
    // Scene and pose are read before detaching, which clears a root's scene_; the pose must still
    // be measured under the old parent.
    Scene* oldScene = scene();
    const Vector3 worldPos = transform_.position();
    const Quaternion worldRot = transform_.rotation();
    std::unique_ptr<GameObject> self = DetachFromOwner();
    assert(self && "SetParent on an object that no scene or parent owns");
    parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(std::move(self));
    } else {
        scene_ = oldScene;
        if (oldScene) oldScene->roots_.push_back(std::move(self));
    }
    transform_.ForceWorldStale();
    NotifyStructureBelow();
    // Runs after the relink so the pose is solved against the new parent: with no rotation or
    // scale, world x 12 under a parent at 5 becomes local x 7.
    if (worldPositionStays) transform_.SetPositionAndRotation(worldPos, worldRot);
    PropagateActivity();
}

}  // namespace platform
