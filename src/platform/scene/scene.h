#pragma once

#include "platform/scene/game_object.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// One loaded scene: its name, build index (-1 when not in the scene list) and root objects in file order.
class Scene {
  public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    // Objects by their content id ("#player"), as the scene file named them.
    GameObject* FindById(const std::string& id) const {
        auto it = ids_.find(id);
        return it == ids_.end() ? nullptr : it->second.get();
    }
    void SetIds(std::map<std::string, Ref<GameObject>> ids) { ids_ = std::move(ids); }

  private:
    friend class GameObject;
    friend class Engine;

    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::map<std::string, Ref<GameObject>> ids_;
};

}  // namespace platform
