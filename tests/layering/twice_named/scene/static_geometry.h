#pragma once

namespace platform {

// Geometry the navigation mesh is built from: the same name as the renderer's class, another class.
class StaticGeometry {
  public:
    virtual ~StaticGeometry() = default;
};

// Declared here, defined elsewhere: not a second definition.
class Collider;

namespace detail {
struct Chunk {
    int index = 0;
};
}  // namespace detail

}  // namespace platform

namespace game {

// The same name in another namespace is another class.
class StaticGeometry {};

}  // namespace game
