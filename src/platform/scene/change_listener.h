#pragma once

namespace platform {

// Something hanging on a scene object that must hear when the object moves or its place in the scene changes
// (the physics world's colliders and bodies). Listening costs only the objects that have listeners: the scene
// tells them as it marks world values stale or changes the hierarchy, so nobody has to look at every
// listener each step to find the few that changed.
//
// Both calls come from inside the change, so a listener only notes that it must look again; it must not
// read or change the scene there.
class ChangeListener {
  public:
    // The object's world pose changed: its own transform or an ancestor's. Comes once when the world pose
    // goes out of date and not again until somebody reads it, so a listener that wants to hear of the next
    // move reads the world pose when it handles this one.
    virtual void OnWorldMoved() = 0;
    // The object's ancestry (a new parent above it or above an ancestor), its world scale (a local scale here
    // or above) or its own layer changed.
    virtual void OnStructureChanged() = 0;

  protected:
    ~ChangeListener() = default;
};

}  // namespace platform
