/*
 * Keeps one queue of inactive objects per pool name and hands them out from the front. Awake fills
 * the queues from the authored entries; a request finds the head through NextWaiting, pops it and
 * then activates it, and a return deactivates the object and puts it at the back. Apart from the
 * queue, each pool lists what it has made, whether out or waiting, which is how ReturnIfPooled
 * finds the pool an object belongs to.
 */
#include "core/pool_manager.h"

#include "platform/log/log.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/count_limit.h"
#include "platform/scene/fields.h"

#include <algorithm>

namespace game {

using platform::GameObject;

void PoolManager::Awake() {
    instance.Overwrite(this);
    for (const Pool& p : pools) CreatePool(p.poolName, p.template_, p.parent.get(), p.initialSize);
}

void PoolManager::CreatePool(const std::string& poolName, const platform::AssetRef<platform::Template>& tmpl,
                             GameObject* parent, int initialSize) {
    if (poolDictionary.count(poolName)) return;  // a later entry of the same name makes nothing at start
    poolDictionary.emplace(poolName, Queue{});
    InitializePool(poolName, tmpl, parent, initialSize);
}

void PoolManager::InitializePool(const std::string& poolName,
                                 const platform::AssetRef<platform::Template>& tmpl, GameObject* parent,
                                 int initialSize) {
    Queue& queue = poolDictionary[poolName];
    for (int i = 0; i < initialSize; ++i) MakeOne(queue, tmpl, parent);
}

void PoolManager::MakeOne(Queue& queue, const platform::AssetRef<platform::Template>& tmpl,
                          GameObject* parent) {
    GameObject* obj =
        platform::Instantiate(tmpl, platform::Vector3(0), platform::Quaternion(1, 0, 0, 0), parent);
    if (!obj) return;
    // Listed before the deactivation below, because a return through ReturnIfPooled during that
    // call finds the object only in this list.
    queue.made.emplace_back(obj);
    // An effect that returns itself when deactivated is queued by that return already; Enqueue keeps it once.
    obj->SetActive(false);
    Enqueue(queue, *obj);
}

void PoolManager::Queue::PopFront() {
    ++head;
    // Move the waiting ones to the front now and then, so the vector does not grow with every cycle.
    if (head > 32 && head * 2 > objects.size()) {
        objects.erase(objects.begin(), objects.begin() + static_cast<std::ptrdiff_t>(head));
        head = 0;
    }
}

void PoolManager::Queue::PushBack(GameObject& obj) {
    objects.emplace_back(&obj);
}

bool PoolManager::Queue::Contains(const GameObject* obj) const {
    // Starts at head because popped entries stay in the vector until PopFront trims it; counting
    // them would make an object in use look as if it waited, and its return would be ignored.
    for (size_t i = head; i < objects.size(); ++i) {
        if (objects[i].get() == obj) return true;
    }
    return false;
}

void PoolManager::Enqueue(Queue& queue, GameObject& obj) {
    if (queue.Contains(&obj)) return;
    queue.PushBack(obj);
}

// Leaves the object queued, so the caller must pop it. `queue` is set only when the name is known.
GameObject* PoolManager::NextWaiting(const std::string& poolName, Queue*& queue) {
    auto it = poolDictionary.find(poolName);
    if (it == poolDictionary.end()) {
        platform::Log::Warning("Pool with name {} does not exist.", poolName);
        return nullptr;
    }
    queue = &it->second;
    // Objects destroyed by someone else while they waited are dropped on the way.
    while (!queue->empty() && !queue->Front()) queue->PopFront();
    if (queue->empty()) {
        // The queue does not keep its template, so growth goes back to the authored entries. Two
        // entries sharing a name each make one object here: the first is handed out and the second
        // waits.
        for (const Pool& p : pools) {
            if (p.poolName == poolName) MakeOne(*queue, p.template_, p.parent.get());
        }
        while (!queue->empty() && !queue->Front()) queue->PopFront();
        if (queue->empty()) return nullptr;
    }
    return queue->Front();
}

GameObject* PoolManager::GetObjectFromPool(const std::string& poolName) {
    Queue* queue = nullptr;
    GameObject* obj = NextWaiting(poolName, queue);
    if (!obj) return nullptr;
    // Popped before it wakes: were it still queued, a return made while it activates would be
    // taken for a duplicate and dropped.
    queue->PopFront();
    obj->SetActive(true);
    return obj;
}

GameObject* PoolManager::GetObjectFromPool(const std::string& poolName, const platform::Vector3& position,
                                           const platform::Quaternion& rotation) {
    Queue* queue = nullptr;
    GameObject* obj = NextWaiting(poolName, queue);
    if (!obj) return nullptr;
    queue->PopFront();
    obj->transform().SetPositionAndRotation(position, rotation);
    obj->SetActive(true);
    return obj;
}

// Searches the made lists of the pools one after another, so the cost grows with the number of
// objects ever made. An object that already waits also gives true, though nothing changes.
bool PoolManager::ReturnIfPooled(GameObject& obj) {
    for (auto& [name, queue] : poolDictionary) {
        for (const auto& ref : queue.made) {
            if (ref.get() != &obj) continue;
            ReturnObjectToPool(name, &obj);
            return true;
        }
    }
    return false;
}

// The name alone picks the queue, so the caller must pass the name of the pool that made the
// object.
void PoolManager::ReturnObjectToPool(const std::string& poolName, GameObject* obj) {
    auto it = poolDictionary.find(poolName);
    if (it == poolDictionary.end() || !obj) return;
    Queue& queue = it->second;
    if (queue.Contains(obj)) return;
    // Deactivating may run a ReturnToPool on the object, which comes back here and queues it; queue after.
    obj->SetActive(false);
    Enqueue(queue, *obj);
}

// Objects destroyed while they waited still count until a request drops them from the front.
size_t PoolManager::waitingCount(const std::string& poolName) const {
    auto it = poolDictionary.find(poolName);
    return it == poolDictionary.end() ? 0 : it->second.size();
}

bool PoolManager::IsWaiting(const GameObject& obj) const {
    return std::any_of(poolDictionary.begin(), poolDictionary.end(),
                       [&](const auto& entry) { return entry.second.Contains(&obj); });
}

void PoolManager::Describe(platform::Fields& f) {
    Behaviour::Describe(f);
    f("pools", pools);
}

bool PoolManager::Validate(std::vector<std::string>& errors) const {
    bool ok = true;
    for (size_t i = 0; i < pools.size(); ++i) {
        // The check stands before `&& ok` so that it runs for every pool; the other way round, the
        // first failure would keep later pools from being reported.
        ok = platform::CheckCountLimit(errors, "pools/" + std::to_string(i) + "/initialSize",
                                       pools[i].initialSize, kMaxInitialSize) &&
             ok;
    }
    return ok;
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::PoolManager)
