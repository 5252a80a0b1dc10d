// Characters, pickups and cars are copied from ready-built prototypes rather than from their content: a
// copy must be exactly what the content builds, for every template the game copies that way.
#include "platform/log/log.h"
#include "platform/scene/component.h"
#include "platform/scene/engine.h"
#include "platform/scene/field_json.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/scene/load_errors.h"
#include "platform/scene/object_cloner.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/template.h"
#include "platform/scene/template_prototypes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace platform {
namespace {

// Flattens an object and its whole subtree into JSON so that two trees can be compared by value.
// Components and children go into arrays, so the same parts in a different order count as a
// difference.
nlohmann::json Dump(const GameObject& o) {
    nlohmann::json out = {
        {"name", o.name()}, {"tag", o.tag()}, {"layer", o.layer()}, {"active", o.activeSelf()}};
    const Transform& t = o.transform();
    out["pose"] = {t.localPosition().x, t.localPosition().y, t.localPosition().z, t.localRotation().w,
                   t.localRotation().x, t.localRotation().y, t.localRotation().z, t.localScale().x,
                   t.localScale().y,    t.localScale().z};
    for (const auto& c : o.components()) {
        // Describe reports the component's fields to the writer, so a field that Describe leaves
        // out is not compared here.
        nlohmann::json fields = WriteDescribedFields([&](Fields& f) { c->Describe(f); });
        // Pushing onto a missing key creates the array, so an object without components has no
        // such key in its dump.
        out["components"].push_back(
            {{"type", std::string(c->TypeName())}, {"enabled", c->enabled()}, {"fields", std::move(fields)}});
    }
    for (const auto& child : o.children()) out["children"].push_back(Dump(*child));
    return out;
}

TEST(TemplateClone, EveryCopiedTemplateClonesToWhatItsContentBuilds) {
    Log::SetConsoleEnabled(false);
    Engine engine{EngineConfig{GRIDLOCK_CONTENT_DIR, 1}};
    int cloned = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(GRIDLOCK_CONTENT_DIR) + "/templates")) {
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        const AssetRef<Template> original = LoadTemplate(name);
        ASSERT_TRUE(original);
        // Larger templates are not compared here; one with exactly kMaxPrototypeObjects objects
        // still is.
        if (original->objectCount > TemplatePrototypes::kMaxPrototypeObjects) continue;
        LoadErrors problems;
        std::unique_ptr<GameObject> built =
            SceneBuilder(GRIDLOCK_CONTENT_DIR, problems).BuildTemplate(*original);
        // A partly built original would make the comparison meaningless, so a reported load
        // problem stops the test.
        ASSERT_TRUE(built && problems.empty());
        std::unique_ptr<GameObject> clone = ObjectCloner::Clone(*built);
        ASSERT_TRUE(clone);
        const nlohmann::json want = Dump(*built), got = Dump(*clone);
        // The patch leads from the built object to the clone, so the values it shows are the
        // clone's.
        EXPECT_TRUE(got == want) << nlohmann::json::diff(want, got).dump(1);
        ++cloned;
    }
    // Guards against passing with few or no templates compared: 21 is the lowest count accepted.
    EXPECT_GT(cloned, 20);
}

}  // namespace
}  // namespace platform
