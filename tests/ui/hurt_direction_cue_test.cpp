/*
 * Checks where an on-screen damage marker lands, how it is turned and when it vanishes. Each test
 * builds a small HUD world holding a player, a hidden marker and the cue, then damages the player
 * and reads the marker back. The hits go through the player's health, never straight to the cue,
 * so the link between the two is tested as well.
 */
#include "ui/hurt_direction_cue.h"

#include "platform/scene/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"
#include "player/player_health.h"
#include "support/hud_world.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using testing_support::HudWorld;

struct CueWorld : HudWorld {
    PlayerHealth* player = nullptr;
    HurtDirectionCue* cue = nullptr;
    platform::UiImage* mark = nullptr;

    CueWorld() {
        player = &engine->CreateGameObject("Player").AddComponent<PlayerHealth>();
        player->health = 1000;
        auto& markObject = engine->CreateGameObject("Mark");
        markObject.AddComponent<platform::RectTransform>();
        mark = &markObject.AddComponent<platform::UiImage>();
        mark->SetAlpha(0);
        markObject.SetActive(false);
        cue = &engine->CreateGameObject("Hurt Direction").AddComponent<HurtDirectionCue>();
        cue->marker = mark;
        // Unequal radii make a swap of the two axes show up: a shot from the side lands 200 out,
        // one from ahead only 100.
        cue->radius = {200, 100};
        Frames(2);
    }
    platform::RectTransform& Rect() const {
        return *mark->gameObject().GetComponent<platform::RectTransform>();
    }
    platform::Vector2 MarkAt() const { return Rect().anchoredPosition; }
};

// Without a camera the player's heading is the view's: ahead is up the screen, right is right.
TEST(HurtDirectionCue, MarksTheSideTheShotCameFromAsThePlayerFacesIt) {
    struct Case {
        float yaw;  // degrees, the player's heading
        platform::Vector3 shooter;
        platform::Vector2 mark;
        bool across;  // the bar lies across the screen (a shot from ahead or behind)
    };
    // The offset is the flat direction to the shooter, normalized, then scaled per axis. For {10,
    // 0, 20} the length is 22.36, giving (0.447, 0.894) and so (89.44, 89.44). The row with height
    // 1 still expects a full 200, so height must be dropped before normalizing.
    const Case cases[] = {
        {0, {0, 0, 10}, {0, 100}, true},          {0, {10, 1, 0}, {200, 0}, false},
        {0, {0, 0, -10}, {0, -100}, true},        {0, {-10, 0, 0}, {-200, 0}, false},
        {90, {10, 0, 0}, {0, 100}, true},         {90, {0, 0, -10}, {200, 0}, false},
        {0, {10, 0, 20}, {89.44f, 89.44f}, true},
    };
    for (const Case& c : cases) {
        CueWorld w;
        w.player->transform().SetLocalEulerAngles({0, c.yaw, 0});
        w.player->TakeDamageFrom(5, c.shooter);
        const platform::Vector2 at = w.MarkAt();
        EXPECT_TRUE(w.mark->gameObject().activeSelf());
        EXPECT_NEAR(at.x, c.mark.x, 0.01) << "yaw " << c.yaw << ", shooter at x " << c.shooter.x;
        EXPECT_NEAR(at.y, c.mark.y, 0.01) << "yaw " << c.yaw << ", shooter at z " << c.shooter.z;
        // The diagonal row counts as across because its forward part, 0.894, outweighs its
        // sideways part, 0.447.
        EXPECT_EQ(w.Rect().sizeDelta.x > w.Rect().sizeDelta.y, c.across) << "yaw " << c.yaw;
    }
}

TEST(HurtDirectionCue, FadesOutAndAHitWithoutASourceShowsNothing) {
    CueWorld w;
    w.player->TakeDamage(5);
    EXPECT_FALSE(w.mark->gameObject().activeSelf()) << "a hazard has no side";
    w.player->TakeDamageFrom(5, {0, 0, 10});
    EXPECT_NEAR(w.mark->alpha(), 1, 1e-6);
    w.Seconds(0.5);
    w.player->TakeDamageFrom(5, {10, 0, 0});  // a second shooter: the mark moves and shows in full again
    EXPECT_NEAR(w.mark->alpha(), 1, 1e-6);
    EXPECT_NEAR(w.MarkAt().x, 200, 0.01);
    // This is 1.1 s after the first hit but 0.6 s after the second. The next wait ends 1.0 s after
    // the second, when the marker must be gone.
    w.Seconds(0.6);
    EXPECT_TRUE(w.mark->gameObject().activeSelf()) << "the second hit's fade still runs";
    w.Seconds(0.4);
    EXPECT_FALSE(w.mark->gameObject().activeSelf());
    EXPECT_EQ(w.mark->alpha(), 0);
}

}  // namespace
}  // namespace game
