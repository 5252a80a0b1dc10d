#pragma once

#include <memory>

namespace platform {

class GameObject;

// Copies a detached object tree (a template's ready-built prototype) without going back to its content:
// every object's name, tag, layer, activity and local pose, and every component with its enabled flag and
// described fields. References from a field to an object or component inside the tree are pointed at the
// copy's own; references outside it stay as they are. Nothing is attached and no hook runs.
class ObjectCloner {
  public:
    // nullptr when a component of the tree has a field that cannot be copied (the caller builds from content
    // then).
    static std::unique_ptr<GameObject> Clone(const GameObject& prototype);
};

}  // namespace platform
