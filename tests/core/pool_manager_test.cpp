/*
 * Checks how pools of ready-made objects are filled, emptied, grown and refilled. PoolWorld builds
 * a manager from a list of entries and adds it to an engine, which fills the pools before any
 * frame runs. The tests then request and return objects by pool name and follow them through the
 * waiting counts, the active flag and the children of one shared container. Objects can also come
 * back without a pool name, through ReturnIfPooled or by being deactivated when their template
 * returns itself.
 */
#include "core/pool_manager.h"
#include "core/return_to_pool.h"
#include "platform/log/log.h"
#include "platform/log/log_capture.h"
#include "platform/math/rotation.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/engine.h"
#include "platform/scene/template.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using platform::GameObject;

struct PoolWorld {
    platform::Engine engine{platform::EngineConfig{std::string(GRIDLOCK_TEST_FIXTURES) + "/content", 1}};
    GameObject* container = nullptr;
    PoolManager* pools = nullptr;

    // Entries: name, template, initial size.
    explicit PoolWorld(std::vector<std::tuple<std::string, std::string, int>> entries) {
        platform::Log::SetConsoleEnabled(false);
        // The log capture is shared by the whole process, so warnings from an earlier world would
        // otherwise add to the counts checked here.
        platform::LogCapture::Get().Clear();
        container = &engine.CreateGameObject("Pools");
        // The manager is built outside the engine because its pools are filled as it joins. Its
        // entries must therefore be complete before AddRoot.
        auto o = std::make_unique<GameObject>("PoolManager");
        auto& m = o->AddComponent<PoolManager>();
        for (auto& [name, tmpl, size] : entries)
            m.pools.push_back(
                {name, platform::LoadTemplate(tmpl), platform::Ref<GameObject>(container), size});
        pools = &m;
        // Ownership moves to the engine here; `pools` and `container` stay as borrowed pointers,
        // valid while the engine keeps the objects.
        engine.AddRoot(std::move(o));
    }
};

TEST(PoolManager, FillsEachPoolAtCreationWithInactiveChildrenOfItsContainer) {
    PoolWorld w({{"Bullet", "Plain", 3}, {"Spark", "PooledSpark", 2}});
    EXPECT_EQ(PoolManager::instance.Get(), w.pools);
    EXPECT_EQ(w.pools->waitingCount("Bullet"), 3u);
    EXPECT_EQ(w.pools->waitingCount("Spark"), 2u);  // each self-returning effect queued once, not twice
    EXPECT_EQ(w.container->children().size(), 5u);
    for (const auto& child : w.container->children()) EXPECT_FALSE(child->activeSelf());
}

TEST(PoolManager, HandsOutLeastRecentlyReturnedFirstAndGrowsByOnePerEmptyRequest) {
    PoolWorld w({{"Bullet", "Plain", 2}});
    GameObject* a = w.pools->GetObjectFromPool("Bullet");
    GameObject* b = w.pools->GetObjectFromPool("Bullet");
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->activeSelf());
    GameObject* c = w.pools->GetObjectFromPool("Bullet");  // empty: one more is made
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(w.container->children().size(), 3u);
    b->transform().SetPosition({4, 5, 6});
    // b goes back before a, so a first-in, first-out queue hands out b first; a stack would give
    // a.
    w.pools->ReturnObjectToPool("Bullet", b);
    w.pools->ReturnObjectToPool("Bullet", a);
    EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(w.pools->GetObjectFromPool("Bullet"), b);
    EXPECT_EQ(b->transform().position(), platform::Vector3(4, 5, 6));  // where it was returned
    EXPECT_EQ(w.pools->GetObjectFromPool("Bullet"), a);
}

TEST(PoolManager, MissingNamesWarnOnRequestAndAreIgnoredOnReturn) {
    PoolWorld w({{"Bullet", "Plain", 1}});
    EXPECT_EQ(w.pools->GetObjectFromPool("Bulet"), nullptr);
    EXPECT_EQ(platform::LogCapture::Get().Count("Pool with name Bulet does not exist."), 1u);
    // The misspelt name creates nothing: the only child is still the one Bullet made at the start.
    EXPECT_EQ(w.container->children().size(), 1u);
    GameObject& loose = w.engine.CreateGameObject("loose");
    w.pools->ReturnObjectToPool("Nowhere", &loose);
    EXPECT_TRUE(loose.activeSelf());
}

TEST(PoolManager, DuplicateEntriesFillOnceThenEachAddsOnePerEmptyRequest) {
    PoolWorld w({{"Blood", "Plain", 2}, {"Blood", "Plain", 5}, {"Hole", "Plain", 0}});
    // Only the first Blood entry fills the pool; the second entry's 5 is not added.
    EXPECT_EQ(w.pools->waitingCount("Blood"), 2u);
    EXPECT_TRUE(w.pools->HasPool("Hole"));
    EXPECT_EQ(w.pools->waitingCount("Hole"), 0u);
    // These two requests use up the initial two, so the third finds the pool empty. Both Blood
    // entries then add one object, one of the two is handed out and one stays waiting.
    w.pools->GetObjectFromPool("Blood");
    w.pools->GetObjectFromPool("Blood");
    EXPECT_NE(w.pools->GetObjectFromPool("Blood"), nullptr);  // both entries add one
    EXPECT_EQ(w.pools->waitingCount("Blood"), 1u);
    EXPECT_NE(w.pools->GetObjectFromPool("Hole"), nullptr);  // size 0: made on the first request
}

TEST(PoolManager, AnObjectReturnedTwiceWhileWaitingIsQueuedOnce) {
    PoolWorld w({{"Bullet", "Plain", 1}});
    GameObject* a = w.pools->GetObjectFromPool("Bullet");
    w.pools->ReturnObjectToPool("Bullet", a);
    w.pools->ReturnObjectToPool("Bullet", a);  // e.g. an impact and then a lifetime timer
    EXPECT_EQ(w.pools->waitingCount("Bullet"), 1u);
    GameObject* first = w.pools->GetObjectFromPool("Bullet");
    // The queue is empty again after the first request, so this one has to make a new object.
    GameObject* second = w.pools->GetObjectFromPool("Bullet");
    EXPECT_EQ(first, a);
    EXPECT_NE(second, a);  // never handed to two callers at once
}

// Where an object stands when it wakes.
class PoseAtWake : public platform::Behaviour {
  public:
    // Starts at a position no request here uses, so a wake that was never recorded can't pass for
    // the right one.
    platform::Vector3 seen{-1, -1, -1};

  protected:
    // Runs as the object is activated, so it sees the requested position only if the pool sets the
    // pose before activating.
    void OnEnable() override { seen = transform().position(); }
};

TEST(PoolManager, AnObjectHandedOutAtAPoseWakesThereAndGoesBackOnlyToThePoolThatMadeIt) {
    PoolWorld w({{"Cash", "Plain", 1}, {"Bullet", "Plain", 1}});
    GameObject* cash = w.pools->GetObjectFromPool("Cash");
    ASSERT_NE(cash, nullptr);
    auto& probe = cash->AddComponent<PoseAtWake>();
    // Sent back so that the next request wakes it again, now with the probe attached. It is the
    // only Cash waiting, so that request must return this same object.
    w.pools->ReturnObjectToPool("Cash", cash);
    const platform::Quaternion turned = platform::QuaternionFromEuler({0, 90, 0});
    ASSERT_EQ(w.pools->GetObjectFromPool("Cash", {3, 1, -2}, turned), cash);
    EXPECT_EQ(probe.seen, platform::Vector3(3, 1, -2));
    EXPECT_EQ(cash->transform().rotation(), turned);

    // No pool name is passed, so the manager has to know which pool made the object. Cash goes
    // from 0 to 1 waiting and Bullet stays at 1.
    EXPECT_TRUE(w.pools->ReturnIfPooled(*cash));
    EXPECT_FALSE(cash->activeSelf());
    EXPECT_EQ(w.pools->waitingCount("Cash"), 1u);
    EXPECT_EQ(w.pools->waitingCount("Bullet"), 1u);
    GameObject& loose = w.engine.CreateGameObject("loose");
    // An object that no pool made is refused with false and left active, so the caller still has
    // to deal with it.
    EXPECT_FALSE(w.pools->ReturnIfPooled(loose));
    EXPECT_TRUE(loose.activeSelf());
}

TEST(ReturnToPool, DeactivatingAPooledEffectReturnsIt) {
    PoolWorld w({{"Spark", "PooledSpark", 1}});
    GameObject* spark = w.pools->GetObjectFromPool("Spark");
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(w.pools->waitingCount("Spark"), 0u);
    // No pool method is called here: deactivation alone has to bring the waiting count from 0 back
    // to 1.
    spark->SetActive(false);  // the effect finished
    EXPECT_EQ(w.pools->waitingCount("Spark"), 1u);
    EXPECT_EQ(w.pools->GetObjectFromPool("Spark"), spark);
}

}  // namespace
}  // namespace game
