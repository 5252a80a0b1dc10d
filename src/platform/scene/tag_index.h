#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class GameObject;

// The objects of one engine that carry a tag other than "Untagged", active or not, by tag. GameObject keeps
// it up to date as objects join the engine, change their tag and are destroyed, so a lookup that runs every
// frame (the mini-map's markers) costs the few objects with the tag rather than a walk of the whole city.
// Order is not the scene's: callers that need the first object in the scene walk the scene instead.
class TagIndex {
  public:
    // The objects tagged `tag` (empty for "Untagged" and for tags nobody carries). The list changes when
    // objects are created, re-tagged or destroyed: callers may not keep it across those.
    const std::vector<GameObject*>& Tagged(std::string_view tag) const;

    // Engine-internal: GameObject's bookkeeping.
    void Add(GameObject& object);
    void Remove(GameObject& object);

  private:
    std::map<std::string, std::vector<GameObject*>, std::less<>> byTag_;
    static inline const std::vector<GameObject*> kNone{};
};

}  // namespace platform
