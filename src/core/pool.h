#pragma once

#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/scene/template.h"

#include <string>

namespace game {

// One authored pool: its name (the key callers use), what its objects are made from, the container they are
// made under, and how many are made when the scene starts.
struct Pool {
    std::string poolName;
    platform::AssetRef<platform::Template> template_;
    platform::Ref<platform::GameObject> parent;
    int initialSize = 0;

    void Describe(platform::Fields& f) {
        f("poolName", poolName);
        f("template", template_);
        f("parent", parent);
        f("initialSize", initialSize);
    }
};

// The pool names the game takes from.
namespace pool_names {
inline constexpr const char* kBullet = "Bullet";
inline constexpr const char* kBlood = "Blood";
inline constexpr const char* kBulletHole = "BulletHole";
inline constexpr const char* kSpark = "Spark";
inline constexpr const char* kExplosion = "Explosion";
inline constexpr const char* kCash = "Cash";
}  // namespace pool_names

}  // namespace game
