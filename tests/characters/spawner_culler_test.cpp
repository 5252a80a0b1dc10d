// The culling volume follows its target after every frame's updates, position only.
#include "platform/math/rotation.h"
#include "support/spawner_world.h"

#include <gtest/gtest.h>

namespace game::test {
namespace {

using platform::GameObject;
using platform::Vector3;

// Moves its object in its frame step, as the player does.
class Walk : public platform::Behaviour {
  public:
    Vector3 step{0.5f, 0, 0.25f};

  protected:
    void Update() override {
        transform().Translate(step);
        transform().Rotate({0, 15, 0});
    }
};

TEST(SpawnerCuller, FollowsItsTargetInTheSameFrameAndKeepsItsOwnOrientation) {
    SpawnerWorld w;
    ObjectCuller& culler = *w.culler;
    const platform::Quaternion turned = platform::QuaternionFromEuler({0, 30, 0});
    culler.transform().SetRotation(turned);
    // Made after the culler, so its step runs later in each frame than the culler's own would.
    auto o = std::make_unique<GameObject>("Player");
    o->transform().SetLocalPosition({3, 1, -2});
    o->AddComponent<Walk>();
    GameObject& player = w.engine.AddRoot(std::move(o));
    w.Frames(2);
    EXPECT_LT(glm::length(culler.transform().position() - SpawnerWorld::kFarAway), 1e-4f)
        << "without a target it stays put";

    culler.followTarget = &player;
    for (int i = 0; i < 5; ++i) {
        w.Frames(1);
        EXPECT_LT(glm::length(culler.transform().position() - player.transform().position()), 1e-4f) << i;
        EXPECT_GT(std::abs(glm::dot(culler.transform().rotation(), turned)), 0.9999f) << i;
    }
    // A target that goes away (at the end of the frame) leaves the culler where it last was.
    w.engine.Destroy(player);
    w.Frames(1);
    const Vector3 last = culler.transform().position();
    w.Frames(2);
    EXPECT_LT(glm::length(culler.transform().position() - last), 1e-4f);
}

TEST(SpawnerCuller, TheNewestCullerTakesTheInstanceSlotWhenCreated) {
    SpawnerWorld w;
    EXPECT_EQ(ObjectCuller::instance.TryGet(), w.culler);
    auto o = std::make_unique<GameObject>("Second Culler");
    ObjectCuller& second = o->AddComponent<ObjectCuller>();
    EXPECT_EQ(ObjectCuller::instance.TryGet(), w.culler) << "not before it is created in the scene";
    w.engine.AddRoot(std::move(o));
    EXPECT_EQ(ObjectCuller::instance.TryGet(), &second);
}

// Dragging the culler along a row of spawners: characters appear ahead and vanish behind.
TEST(SpawnerCuller, FollowingATargetAlongARowSpawnsAheadAndCullsBehind) {
    SpawnerWorld w;
    std::vector<NPCSpawner*> row;
    for (int i = 0; i < 6; ++i)
        row.push_back(&w.Spawner("Spawner " + std::to_string(i), {.position = {i * 8.0f, 0, 0}}));
    auto o = std::make_unique<GameObject>("Marker");
    o->transform().SetLocalPosition({-20, 0, 0});
    GameObject& marker = w.engine.AddRoot(std::move(o));
    w.culler->followTarget = &marker;
    w.Frames(2);
    auto occupied = [&] {
        std::string s;
        for (NPCSpawner* spawner : row) s += spawner->character ? 'X' : '.';
        return s;
    };
    EXPECT_EQ(occupied(), "......");
    // The culler is 10 m wide and the spawners' boxes 2 m: it reaches those within 6 m of its centre.
    const std::pair<float, const char*> stops[] = {
        {0, "X....."}, {12, ".XX..."}, {20, "..XX.."}, {40, ".....X"}, {60, "......"}};
    for (const auto& [x, expected] : stops) {
        marker.transform().SetPosition({x, 0, 0});
        w.Frames(2);
        EXPECT_EQ(occupied(), expected) << "culler at " << x;
    }
}

}  // namespace
}  // namespace game::test
