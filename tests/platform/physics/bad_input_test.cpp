/*
 * Feeds the physics layer settings it can't use and checks that each mistake is named in a message
 * while the rest keeps working. BadInput attaches misconfigured objects to a live engine and reads
 * the messages back from LogCapture, which is cleared before each of its tests. The LayerTableFile
 * tests load layer files from text and compare the collected errors and the resulting collision
 * pairs. The last test joins the two, checking in a running world that an ignored pair of layers
 * produces no trigger event.
 */
#include "physics_fixture.h"

#include "platform/log/log_capture.h"
#include "platform/physics/character_joint.h"
#include "platform/physics/layer_table.h"
#include "platform/physics/layers.h"
#include "platform/physics/mesh_collider.h"

namespace platform::physics_test {
namespace {

class BadInput : public PhysicsFixture {
  protected:
    void SetUp() override { LogCapture::Get().Clear(); }
    // Builds `o` detached with `setup`, attaches it and runs a few steps.
    template <class F>
    GameObject& Attach(const std::string& name, F&& setup) {
        // The object is set up before it joins the engine, so physics first meets it with the bad
        // values already in place. Its name matters, because the expected messages begin with it.
        auto o = std::make_unique<GameObject>(name);
        setup(*o);
        GameObject& ref = engine.AddRoot(std::move(o));
        Steps(3);
        return ref;
    }
};

TEST_F(BadInput, ImpossibleSettingsAreReportedWithPathAndFieldAndNeverCrash) {
    struct Case {
        const char* name;
        void (*setup)(GameObject&);
        const char* message;
    };
    const Case cases[] = {
        {"NegativeRadius", [](GameObject& o) { o.AddComponent<SphereCollider>().SetRadius(-1); },
         "NegativeRadius: SphereCollider.radius must be above 0"},
        {"FlatBox",
         [](GameObject& o) {
             o.AddComponent<BoxCollider>().SetSize({1, 0, -2});
         },
         "FlatBox: BoxCollider.size must be above 0"},
        {"Massless",
         [](GameObject& o) {
             o.AddComponent<Rigidbody>().mass = 0;
             o.AddComponent<SphereCollider>();
         },
         "Massless: Rigidbody.mass must be above 0"},
        {"EmptyMesh", [](GameObject& o) { o.AddComponent<MeshCollider>(); },
         "EmptyMesh: MeshCollider.triangles is empty"},
        {"BadIndex",
         [](GameObject& o) {
             // Three vertices allow indices 0 to 2. The message gives the position in the list (2)
             // as well as the bad value (7).
             o.AddComponent<MeshCollider>().SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 7});
         },
         "BadIndex: MeshCollider.triangles[2] = 7 is not a vertex index"},
        {"BadCapsule", [](GameObject& o) { o.AddComponent<CapsuleCollider>().SetDirection(5); },
         "BadCapsule: CapsuleCollider.direction must be 0 (X), 1 (Y) or 2 (Z)"},
        {"BadMover", [](GameObject& o) { o.AddComponent<CharacterController>().slopeLimit = 120; },
         "BadMover: CharacterController.slopeLimit must be 0..90"},
        {"BadJoint",
         [](GameObject& o) {
             o.AddComponent<Rigidbody>();
             o.AddComponent<CharacterJoint>().axis = {0, 0, 0};
         },
         "BadJoint: CharacterJoint.axis must not be zero"},
    };
    // The objects stay in the same engine, so later cases and the checks after the loop run in a
    // world that already holds all the earlier bad ones.
    for (const Case& c : cases) {
        Attach(c.name, c.setup);
        EXPECT_TRUE(LogCapture::Get().Contains(c.message)) << c.name;
    }
    // The world still works: a massless body was given a usable mass and falls; queries run.
    auto* massless = engine.FindGameObject("Massless")->GetComponent<Rigidbody>();
    EXPECT_LT(massless->velocity().y, 0);
    // Nothing lies above y = 50, so a miss is the right answer. The point is that a query still
    // runs beside the broken colliders.
    EXPECT_FALSE(Physics::Raycast({0, 50, 0}, {0, 1, 0}, 10));
    std::vector<std::string> errors;
    EXPECT_FALSE(engine.FindGameObject("FlatBox")->GetComponent<BoxCollider>()->Validate(errors));
    // Two components of the size {1, 0, -2} are bad, but the field is reported once. Validate
    // returns false and leaves its message in the list.
    EXPECT_EQ(errors.size(), 1u);
}

TEST(LayerTableFile, ReadsNamesAndIgnoredPairsAndReportsEveryProblem) {
    LayerTable table;
    std::vector<std::string> errors;
    EXPECT_TRUE(table.LoadJson(R"({"layers": ["Default", "TransparentFX", "Ignore Raycast", "Water", "UI",
                                              "Ground", "Player", "Bullet"],
                                   "ignore": [["Bullet", "Player"]]})",
                               "layers.json", errors));
    EXPECT_TRUE(errors.empty());
    // A layer's number is its position in the array, so Bullet, the eighth name, is 7.
    EXPECT_EQ(table.NameToLayer("Bullet"), 7);
    EXPECT_FALSE(table.Collide(7, 6));
    // The file lists the pair once, as Bullet then Player, and it must hold in both directions.
    EXPECT_FALSE(table.Collide(6, 7));
    EXPECT_TRUE(table.Collide(7, 5));
    EXPECT_EQ(table.NameToLayer("Nope"), -1);

    LayerTable bad;
    EXPECT_FALSE(
        bad.LoadJson(R"({"layers": ["Default", 3], "ignore": [["Default", "Ghost"], "x"], "extra": 1})",
                     "layers.json", errors));
    const std::vector<std::string> expected = {
        "layers.json: /layers/1: expected a name",
        "layers.json: /ignore/0: unknown layer \"Ghost\"",
        "layers.json: /ignore/1: expected a pair of layer names",
        "layers.json: /extra: unknown key",
    };
    // Compares the whole list, so order counts, and so does the list having been empty before this
    // load. One bad entry does not stop the loader from reporting the later ones.
    EXPECT_EQ(errors, expected);
    errors.clear();
    EXPECT_FALSE(bad.LoadJson("{not json", "broken.json", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("broken.json"), std::string::npos);
}

// A volume's "only" list cuts every other pair of its layer, both ways, and leaves the pairs it lists to the
// rest of the file; a list with a mistake in it cuts nothing.
TEST(LayerTableFile, AnOnlyListKeepsALayerToTheLayersItNames) {
    LayerTable table;
    std::vector<std::string> errors;
    EXPECT_TRUE(table.LoadJson(R"({"layers": ["Default", "TransparentFX", "Ignore Raycast", "Water", "UI",
                                              "Ground", "Player", "Car", "Sensor", "Probe"],
                                   "ignore": [["Sensor", "Car"]],
                                   "only": {"Sensor": ["Player", "Car"], "Probe": ["Ground"]}})",
                               "layers.json", errors));
    EXPECT_TRUE(errors.empty());
    const int ground = 5, player = 6, car = 7, sensor = 8, probe = 9;
    struct Case {
        // Sensor with Car is false although the only list names Car, because the ignore entry
        // still applies. Sensor with itself is false because its list does not name it, and Probe
        // with 31 shows that layers without a name are cut too. Car with Player stays true, as
        // neither has a list.
        int a, b;
        bool collide;
    } cases[] = {{sensor, player, true},  {player, sensor, true},  {sensor, car, false},
                 {sensor, ground, false}, {sensor, sensor, false}, {sensor, 0, false},
                 {probe, ground, true},   {probe, sensor, false},  {car, ground, true},
                 {player, car, true},     {probe, 31, false}};
    for (const Case& c : cases) EXPECT_EQ(table.Collide(c.a, c.b), c.collide) << c.a << " with " << c.b;

    LayerTable bad;
    EXPECT_FALSE(
        bad.LoadJson(R"({"layers": ["Default", "TransparentFX", "Ignore Raycast", "Water", "UI", "Probe"],
                                  "only": {"Probe": ["Default", "Ghost"], "Nobody": [], "UI": "Default"}})",
                     "layers.json", errors));
    // The errors come in order of key name (Nobody, Probe, UI), not in the order of the text,
    // where Probe stands first.
    const std::vector<std::string> expected = {
        "layers.json: /only/Nobody: unknown layer \"Nobody\"",
        "layers.json: /only/Probe/1: expected a known layer name",
        "layers.json: /only/UI: expected an array of layer names",
    };
    EXPECT_EQ(errors, expected);
    // Probe's list names Default correctly, but the unknown Ghost voids the whole list, so Probe
    // still meets Water, which it never named.
    EXPECT_TRUE(bad.Collide(5, 3));
    EXPECT_TRUE(bad.Collide(4, 5));
}

TEST(LayerTableFile, TheGamesLayerFileLoadsCleanAndNamesTheCityLayers) {
    Engine engine;
    LogCapture::Get().Clear();
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Layers::NameToLayer("UI"), 4);
    // A mask has one bit per layer, at the layer's number, so two names give the two bits
    // combined.
    EXPECT_EQ(Layers::GetMask("Ground", "NPC").value,
              (1u << Layers::NameToLayer("Ground")) | (1u << Layers::NameToLayer("NPC")));
    EXPECT_FALSE(Layers::Collide(Layers::NameToLayer("Bullet"), Layers::NameToLayer("Player")));
    EXPECT_TRUE(Layers::Collide(Layers::NameToLayer("Bullet"), Layers::NameToLayer("NPC")));
    EXPECT_EQ(LogCapture::Get().Count("layers.json"), 0u);
    // An unknown name adds no bit and is reported; the known names in the same call still count.
    EXPECT_EQ(Layers::GetMask("Ground", "Nowhere").value, 1u << Layers::NameToLayer("Ground"));
    EXPECT_TRUE(LogCapture::Get().Contains("unknown layer \"Nowhere\""));
}

TEST_F(BadInput, LayerMatrixKeepsIgnoredLayersApart) {
    const int bullet = Layers::NameToLayer("Bullet"), player = Layers::NameToLayer("Player");
    auto& zone = Box("PlayerZone", {0, 0, 0}, {2, 2, 2}, true, player);
    Listen(zone.gameObject());
    // Shot and Npc both start inside the zone. Npc's event proves that such an overlap is noticed,
    // so Shot's absence from the log comes from its layer and not from a missed contact.
    BoxBody("Shot", {0, 0, 0}, {0.2f, 0.2f, 0.2f}, true, false, bullet);
    BoxBody("Npc", {0.5f, 0, 0}, {0.2f, 0.2f, 0.2f}, true, false, Layers::NameToLayer("NPC"));
    Steps(2);
    EXPECT_EQ(log, (std::vector<std::string>{"PlayerZone Enter:Npc"}));
}

}  // namespace
}  // namespace platform::physics_test
