#pragma once

#include "platform/scene/engine_service.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace platform {

class Engine;
class Camera;
class VirtualCamera;
class Light;
class MeshRenderer;
class ParticleSystem;
class LineRenderer;
class HumanoidRenderer;
class CarRenderer;

// Everything drawable or viewing that is currently enabled on an active object, in the order it was enabled.
// Components join in OnEnable and leave in OnDisable, so the renderer and the camera brain never walk the
// scene tree. Cheap enough to exist in headless runs too (the camera brain and Camera::main use it).
class RenderWorld : public EngineService {
  public:
    explicit RenderWorld(Engine&) {}

    template <class T>
    void Add(T* item) {
        List<T>().push_back(item);
    }
    template <class T>
    void Remove(T* item) {
        auto& list = List<T>();
        list.erase(std::remove(list.begin(), list.end(), item), list.end());
    }
    template <class T>
    const std::vector<T*>& All() const {
        return std::get<std::vector<T*>>(lists_);
    }

  private:
    template <class T>
    std::vector<T*>& List() {
        return std::get<std::vector<T*>>(lists_);
    }
    std::tuple<std::vector<Camera*>, std::vector<VirtualCamera*>, std::vector<Light*>,
               std::vector<MeshRenderer*>, std::vector<ParticleSystem*>, std::vector<LineRenderer*>,
               std::vector<HumanoidRenderer*>, std::vector<CarRenderer*>>
        lists_;
};

}  // namespace platform
