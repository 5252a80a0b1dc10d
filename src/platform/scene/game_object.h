#pragma once

#include "platform/scene/change_listener.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/trackable.h"
#include "platform/scene/transform.h"

#include <cassert>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform {

class Engine;
class Scene;

// A scene object: name, tag, layer, activity, a transform, ordered children and components.
//
// An object is either attached (it belongs to a scene of an engine and gets lifecycle calls and frame steps)
// or detached (being built by the content loader, no hooks run). Children are owned by their parent, roots by
// their scene.
class GameObject : public Trackable {
  public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Deactivation calls OnDisable at once on every running component below; activation calls OnEnable
    // (and Awake where it never ran).
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* parent() const { return parent_; }
    GameObject* root();
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    GameObject* GetChild(size_t index) const {
        return index < children_.size() ? children_[index].get() : nullptr;
    }
    // A direct child by name, or a path "a/b/c" below this object.
    GameObject* Find(std::string_view path) const;
    // Moves this object under `newParent` (nullptr: a root of its scene). With worldPositionStays the world
    // pose is kept; otherwise the local pose is.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    // Adopts a detached object as the last child (content building and instantiation use this).
    GameObject& AddChild(std::unique_ptr<GameObject> child);
    bool IsChildOf(const GameObject& ancestor) const;
    // "Root/Child/Grandchild".
    std::string Path() const;

    bool attached() const { return engine_ != nullptr; }
    Engine& engine() const {
        assert(engine_);
        return *engine_;
    }
    Scene* scene() const;
    bool destroyRequested() const { return destroyRequested_; }

    template <class T, class... A>
    T& AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *owned;
        AddComponentInstance(std::move(owned));
        return ref;
    }
    Component& AddComponentInstance(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // On this object only (enabled or not).
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        }
    }
    // Self first, then up the parents.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_) {
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    // Self first, then depth-first through the children; inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : children_) {
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents(out);
        for (const auto& child : children_) child->GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }

    // Engine-internal: listeners told of this object's moves and structure changes (see ChangeListener).
    // A listener added twice is told twice; remove it before it goes.
    void AddChangeListener(ChangeListener& listener) { listeners_.push_back(&listener); }
    void RemoveChangeListener(ChangeListener& listener);

  private:
    friend class Engine;
    friend class Scene;
    friend class TagIndex;
    friend class Transform;
    friend class Component;

    void OnTransformChanged() {
        for (ChangeListener* l : listeners_) l->OnWorldMoved();
    }
    // Tells the listeners at and below this object that their ancestry or world scale changed.
    void NotifyStructureBelow();
    // Recomputes activeInHierarchy below this object, then brings every component's lifecycle in line,
    // parents before children.
    void PropagateActivity();
    void UpdateActivityFlags(bool parentActive);
    void RefreshLifecycleTree();
    void AttachTree(Engine& engine, Scene& scene);
    std::unique_ptr<GameObject> DetachFromOwner();

    std::string name_;
    std::string tag_ = "Untagged";
    static constexpr size_t kNoTagSlot = static_cast<size_t>(-1);
    size_t tagSlot_ = kNoTagSlot;  // where the engine's TagIndex lists this object
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyRequested_ = false;
    Transform transform_;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // roots only; children ask their root
    Engine* engine_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<ChangeListener*> listeners_;
};

}  // namespace platform
