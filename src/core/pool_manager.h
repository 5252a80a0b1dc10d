#pragma once

#include "core/instance_slot.h"
#include "core/pool.h"
#include "platform/scene/behaviour.h"

#include <map>
#include <string>
#include <vector>

namespace game {

// Named pools of inactive, ready-made objects (bullets, hit and explosion effects) reused instead of being
// made and destroyed on every shot. Objects are never destroyed by the pool and pools never shrink; an empty
// pool grows by one object per request. The least recently returned object is handed out first.
class PoolManager : public platform::Behaviour {
  public:
    static inline InstanceSlot<PoolManager> instance{"PoolManager"};

    std::vector<Pool> pools;

    // An active object of the named pool, or nullptr (with the warning "Pool with name X does not exist.").
    // Its pose and parent are as it was returned or made: the caller places it.
    platform::GameObject* GetObjectFromPool(const std::string& poolName);
    // The same, placed at a world pose before it wakes, so it enters the world where it is wanted.
    platform::GameObject* GetObjectFromPool(const std::string& poolName, const platform::Vector3& position,
                                            const platform::Quaternion& rotation);
    // Deactivates and queues the object. Unknown names are ignored and the object is left as it is; an object
    // already waiting in its queue is not queued again (it would be handed to two callers at once).
    void ReturnObjectToPool(const std::string& poolName, platform::GameObject* obj);

    // Puts an object back into the pool that made it (for an owner that would otherwise destroy it, as a
    // picked-up cash pickup); false, with nothing done, when no pool of this manager made it.
    bool ReturnIfPooled(platform::GameObject& obj);

    size_t waitingCount(const std::string& poolName) const;
    // Whether the object waits in one of the pools (inactive, to be handed out later).
    bool IsWaiting(const platform::GameObject& obj) const;
    bool HasPool(const std::string& poolName) const { return poolDictionary.count(poolName) > 0; }

    // Most objects one pool makes when the scene starts.
    static constexpr int kMaxInitialSize = 10000;

    void Describe(platform::Fields& f) override;
    bool Validate(std::vector<std::string>& errors) const override;

  protected:
    void Awake() override;

  private:
    // First in, first out over a vector read from `head`, so steady returns and requests allocate nothing.
    struct Queue {
        std::vector<platform::Ref<platform::GameObject>> objects;
        size_t head = 0;
        std::vector<platform::Ref<platform::GameObject>> made;  // every object this pool made, out or waiting

        size_t size() const { return objects.size() - head; }
        bool empty() const { return head >= objects.size(); }
        platform::GameObject* Front() const { return objects[head].get(); }
        void PopFront();
        void PushBack(platform::GameObject& obj);
        bool Contains(const platform::GameObject* obj) const;
    };

    void CreatePool(const std::string& poolName, const platform::AssetRef<platform::Template>& tmpl,
                    platform::GameObject* parent, int initialSize);
    void InitializePool(const std::string& poolName, const platform::AssetRef<platform::Template>& tmpl,
                        platform::GameObject* parent, int initialSize);
    // Makes one inactive object and queues it.
    void MakeOne(Queue& queue, const platform::AssetRef<platform::Template>& tmpl,
                 platform::GameObject* parent);
    void Enqueue(Queue& queue, platform::GameObject& obj);
    // The head of the named pool (grown by one when empty), still inactive and queued; nullptr when the pool
    // is missing (reported) or cannot make one.
    platform::GameObject* NextWaiting(const std::string& poolName, Queue*& queue);

    std::map<std::string, Queue> poolDictionary;
};

}  // namespace game
