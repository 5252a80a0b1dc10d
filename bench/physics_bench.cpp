// The physics world in a city block: static queries and a full step with crowds and loose bodies.
#include "platform/log/log.h"
#include "platform/math/random.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/character_joint.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::Vector3;

// The count is a running total kept by the world, so a caller measures an interval by subtracting
// a reading taken at its start.
uint64_t Rebuilds(const platform::PhysicsWorld& world) {
    return world.rebuildCount();
}

// 200 m x 200 m: ground, a 20 x 20 grid of buildings between roads, sidewalks along every road.
class CityBlock {
  public:
    // The seed fixes the building heights and also everything drawn later, since the benches take
    // their points from this same engine generator. An extra draw in here would shift the rays,
    // centres and walkers that follow.
    explicit CityBlock(uint64_t seed = 7) : engine_(platform::EngineConfig{.seed = seed}) {
        platform::Log::SetConsoleEnabled(false);
        Box("Ground", {0, -0.5f, 0}, {200, 1, 200});
        platform::Random& random = engine_.random();
        for (int i = 0; i < 20; ++i) {
            for (int j = 0; j < 20; ++j) {
                const float height = 8 + 30 * static_cast<float>(random.Value());
                // Half the height as the centre puts the base at y = 0, level with the top of the
                // ground slab. Buildings 0 and 1 of a row span -98 to -92 and -88 to -82, leaving
                // a 4 m road centred on -90.
                Box("Building", {-95 + 10.0f * i, height / 2, -95 + 10.0f * j}, {6, height, 6});
            }
        }
        // One more line than there are buildings in a row, as roads run along both outer edges
        // too. The slabs are 0.15 high and centred at 0.075, so they rest on the ground.
        for (int i = 0; i <= 20; ++i) {
            const float c = -100 + 10.0f * i;
            Box("SidewalkX", {0, 0.075f, c + 1.6f}, {200, 0.15f, 1.2f});
            Box("SidewalkZ", {c + 1.6f, 0.075f, 0}, {1.2f, 0.15f, 200});
        }
    }
    platform::Engine& engine() { return engine_; }
    platform::PhysicsWorld& world() { return engine_.Service<platform::PhysicsWorld>(); }

    // Nothing owns the returned object until it goes to Attach, so each call needs exactly one
    // Attach after it: none leaks the object, two would give it two owners. Components are added
    // in between.
    platform::GameObject& Object(const char* name, const Vector3& p) {
        auto o = std::make_unique<platform::GameObject>(name);
        o->transform().SetLocalPosition(p);
        return *o.release();  // handed to AddRoot by the caller through Attach
    }
    platform::GameObject& Attach(platform::GameObject& o) {
        return engine_.AddRoot(std::unique_ptr<platform::GameObject>(&o));
    }
    void Box(const char* name, const Vector3& p, const Vector3& size) {
        auto& o = Object(name, p);
        o.AddComponent<platform::BoxCollider>().SetSize(size);
        Attach(o);
    }

  private:
    platform::Engine engine_;
};

// A point on a road (between the building rows) at walking height.
Vector3 RoadPoint(platform::Random& random) {
    const float along = -100 + 200 * static_cast<float>(random.Value());
    // Roads lie on multiples of ten: a draw of 3 gives -70, midway between the building faces at
    // -72 and -68. The last draw decides whether the road runs along x or z.
    const float road = -100 + 10.0f * static_cast<float>(random.Range(0, 20));
    return random.Value() < 0.5 ? Vector3(along, 1.5f, road) : Vector3(road, 1.5f, along);
}

void BM_PhysicsRaycastStatic(benchmark::State& state) {
    CityBlock city;
    auto& world = city.world();
    city.engine().Frame(0.02);
    platform::Random& random = city.engine().random();
    std::vector<std::pair<Vector3, Vector3>> rays;
    for (int i = 0; i < 1024; ++i) {
        // A random heading, tilted slightly down. From 1.5 m up, a drop of 0.05 per metre meets
        // the ground after 30 m, well inside the 100 m limit, so a ray that passes the walls can
        // still hit. One that leaves the block first can miss.
        const float a = 6.2831853f * static_cast<float>(random.Value());
        rays.emplace_back(RoadPoint(random), Vector3(std::cos(a), -0.05f, std::sin(a)));
    }
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        // The rays are drawn beforehand to keep random numbers and trigonometry out of the timing.
        // The mask works as a modulo only because 1024 is a power of two: query 1024 takes ray 0
        // again.
        const auto& [origin, direction] = rays[i++ & 1023];
        platform::RaycastHit hit;
        hits += world.Raycast(origin, direction, &hit, 100, platform::LayerMask::Everything());
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hitRate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PhysicsRaycastStatic);

void BM_PhysicsOverlapSphere30(benchmark::State& state) {
    CityBlock city;
    auto& world = city.world();
    city.engine().Frame(0.02);
    platform::Random& random = city.engine().random();
    std::vector<Vector3> centres;
    for (int i = 0; i < 256; ++i) centres.push_back(RoadPoint(random));
    size_t i = 0, found = 0;
    for (auto _ : state) {
        // The result container is created and destroyed inside the iteration, so its cost is part
        // of the reported time.
        auto colliders = world.OverlapSphere(centres[i++ & 255], 30, platform::LayerMask::Everything());
        found += colliders.size();
        benchmark::DoNotOptimize(colliders);
    }
    state.counters["colliders"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PhysicsOverlapSphere30);

// 60 loose crates and balls and 200 kinematic character capsules walking circles; one fixed step each.
void BM_PhysicsStep60Dynamic200Kinematic(benchmark::State& state) {
    CityBlock city;
    platform::Random& random = city.engine().random();
    for (int i = 0; i < 60; ++i) {
        auto& o = city.Object("Crate", RoadPoint(random) + Vector3(0, 2, 0));
        o.AddComponent<platform::Rigidbody>().mass = 20;
        if (i % 2) {
            o.AddComponent<platform::BoxCollider>().SetSize({0.8f, 0.8f, 0.8f});
        } else {
            o.AddComponent<platform::SphereCollider>().SetRadius(0.4f);
        }
        city.Attach(o);
    }
    std::vector<platform::GameObject*> walkers;
    std::vector<Vector3> homes;
    for (int i = 0; i < 200; ++i) {
        // Taking off the walking height puts the home at y = 0. The capsule's centre is half its
        // height up, so the object's origin is at the walker's feet.
        homes.push_back(RoadPoint(random) - Vector3(0, 1.5f, 0));
        auto& o = city.Object("Walker", homes.back());
        o.AddComponent<platform::Rigidbody>().isKinematic = true;
        auto& capsule = o.AddComponent<platform::CapsuleCollider>();
        capsule.SetRadius(0.35f);
        capsule.SetHeight(1.8f);
        capsule.SetCenter({0, 0.9f, 0});
        walkers.push_back(&city.Attach(o));
    }
    auto& world = city.world();
    for (int i = 0; i < 50; ++i) world.Step(0.02f);  // let the crates land
    // Read after the settling steps, so that their rebuilds stay out of the per-step figure.
    const uint64_t rebuilds = Rebuilds(world);
    int frame = 0;
    for (auto _ : state) {
        // Time advances 0.02 s per iteration, in line with the step below. The 200 pose writes are
        // timed together with that step.
        const float t = 0.02f * static_cast<float>(frame++);
        for (size_t k = 0; k < walkers.size(); ++k) {
            // Adding k sets neighbours one radian apart on their circles. At one radian a second
            // and a 2 m radius, a walker covers 4 cm a step. The way it goes is (-sin a, 0, cos
            // a), which is +z turned by -a about y.
            const float a = t + static_cast<float>(k);
            // Walking circles: each walker turns to face the way it goes.
            walkers[k]->transform().SetPositionAndRotation(
                homes[k] + Vector3(std::cos(a), 0, std::sin(a)) * 2.0f, glm::angleAxis(-a, Vector3(0, 1, 0)));
        }
        world.Step(0.02f);
    }
    state.counters["rebuilds_per_step"] =
        static_cast<double>(Rebuilds(world) - rebuilds) / static_cast<double>(frame);
}
BENCHMARK(BM_PhysicsStep60Dynamic200Kinematic)->Unit(benchmark::kMicrosecond);

// 100 ragdoll-like chains (ten jointed capsule bones each, 1,000 bodies) dropped 3 m onto open ground 5 m
// apart: the 80 steps of their fall, impact and settling. Reported per step; widest_joint_cm is the widest
// any joint opened over the run (the joint sits at the tip of the parent bone).
void BM_PhysicsRagdollChainsFall(benchmark::State& state) {
    constexpr int kChains = 100, kBones = 10, kSteps = 80;
    constexpr float kLength = 0.4f;
    double widest = 0;
    // Each iteration builds its own engine and chains, because a fall can be measured only once
    // from the starting pose. Manual timing keeps this construction out of the result.
    for (auto _ : state) {
        platform::Log::SetConsoleEnabled(false);
        platform::Engine engine;
        {
            auto ground = std::make_unique<platform::GameObject>("Ground");
            ground->transform().SetLocalPosition({0, -0.5f, 0});
            ground->AddComponent<platform::BoxCollider>().SetSize({200, 1, 200});
            engine.AddRoot(std::move(ground));
        }
        std::vector<std::vector<platform::GameObject*>> chains;
        for (int c = 0; c < kChains; ++c) {
            auto owned = std::make_unique<platform::GameObject>("Bone0");
            platform::GameObject& root = *owned;
            // A 10 x 10 grid: chain 37 stands at x = 35, z = 15, turned 252 degrees. The turn
            // varies by column, so the chains do not all land facing the same way.
            root.transform().SetLocalPosition(
                {5.0f * static_cast<float>(c % 10), 3, 5.0f * static_cast<float>(c / 10)});
            root.transform().SetLocalEulerAngles({0, 36.0f * static_cast<float>(c % 10), 30});
            std::vector<platform::GameObject*> bones{&root};
            for (int i = 1; i < kBones; ++i) {
                auto bone = std::make_unique<platform::GameObject>("Bone" + std::to_string(i));
                bone->transform().SetLocalPosition({kLength, 0, 0});
                // The bends alternate and add up down the chain: with the root tilted 30 degrees,
                // the bones point 50, 35, 55, 40 and so on up to 70 degrees. All point upwards, so
                // the root starts lowest.
                bone->transform().SetLocalEulerAngles({0, 0, i % 2 ? 20.0f : -15.0f});
                bones.push_back(&bones.back()->AddChild(std::move(bone)));
            }
            // Runs from the root outwards, so the parent already has its Rigidbody when a joint
            // looks it up.
            for (int i = 0; i < kBones; ++i) {
                platform::GameObject& b = *bones[i];
                b.AddComponent<platform::Rigidbody>().mass = 2;
                auto& shape = b.AddComponent<platform::CapsuleCollider>();
                shape.SetDirection(0);
                shape.SetRadius(0.08f);
                shape.SetHeight(kLength);
                shape.SetCenter({kLength / 2, 0, 0});
                if (i == 0) continue;
                // Bones 3, 6 and 9 get hinges, the other six character joints. The cast gives both
                // branches the common base type, without which the conditional would not compile.
                platform::Joint& joint =
                    i % 3 == 0 ? static_cast<platform::Joint&>(b.AddComponent<platform::HingeJoint>())
                               : b.AddComponent<platform::CharacterJoint>();
                joint.connectedBody = bones[i - 1]->GetComponent<platform::Rigidbody>();
            }
            engine.AddRoot(std::move(owned));
            chains.push_back(std::move(bones));
        }
        auto& world = engine.Service<platform::PhysicsWorld>();
        // One step runs untimed before the measured ones, which keeps any first-step set-up out of
        // the average.
        world.Step(0.02f);
        double seconds = 0;
        for (int step = 0; step < kSteps; ++step) {
            const auto start = std::chrono::steady_clock::now();
            world.Step(0.02f);
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            for (const auto& bones : chains) {
                for (int i = 1; i < kBones; ++i) {
                    // A bone's origin should coincide with its parent's tip, so their distance is
                    // the joint's opening. It is checked after the clock has stopped, and the
                    // maximum carries over from one iteration to the next.
                    const Vector3 tip = bones[i - 1]->transform().TransformPoint({kLength, 0, 0});
                    widest = std::max(widest, double(glm::length(bones[i]->transform().position() - tip)));
                }
            }
        }
        // The mean of the steps stands for the iteration: 0.4 s over 80 steps is reported as 5 ms.
        state.SetIterationTime(seconds / kSteps);
    }
    state.counters["widest_joint_cm"] = widest * 100;
}
// The count is fixed because the library sees only one step's time per iteration. Left to choose,
// it would ask for many more iterations, each a full build and fall.
BENCHMARK(BM_PhysicsRagdollChainsFall)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3);

// One capsule-mover walk step (a horizontal move and a ground press) along a road.
void BM_PhysicsCapsuleMove(benchmark::State& state) {
    CityBlock city;
    auto& o = city.Object("Player", {0, 0.2f, -100});
    auto& mover = o.AddComponent<platform::CharacterController>();
    city.Attach(o);
    city.engine().Frame(0.02);
    float direction = 1;
    for (auto _ : state) {
        if (std::abs(o.transform().position().z) > 95) direction = -direction;
        mover.Move({0.01f, 0, 0.08f * direction});
        // The press is a call of its own, so the reported time covers two moves.
        mover.Move({0, -0.04f, 0});
    }
}
BENCHMARK(BM_PhysicsCapsuleMove);

}  // namespace
