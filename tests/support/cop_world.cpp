/*
 * Assembles an armed officer under a post object, with two patrol points beside it. Officer
 * combines Character for the body, Arm for controller, sound source and flash, and a
 * CopStateManager filled from the options. The order of AddChild calls matters, because it fixes
 * the child indices under the post.
 */
#include "support/cop_world.h"

#include "platform/audio/generated_sounds.h"

#include <memory>

namespace game::test {

using platform::GameObject;

CopStateManager& CopWorld::Officer(const std::string& name, const CopOptions& o) {
    auto postObject = std::make_unique<GameObject>(name + " Post");
    postObject->transform().SetLocalPosition(o.post);
    GameObject& post = engine.AddRoot(std::move(postObject));
    // Child 0 of the post; the position is local to it.
    GameObject& officer = Character(name, o.officer, {.parent = &post}).gameObject();
    // Added after the officer, so the points become children 1 and 2. With the post at x = 10, the
    // default points lie at x = 4 and x = 16.
    for (const auto& [pointName, at] :
         {std::pair{"Patrol Point 1", o.point1}, std::pair{"Patrol Point 2", o.point2}}) {
        auto point = std::make_unique<GameObject>(pointName);
        point->transform().SetLocalPosition(at);
        post.AddChild(std::move(point));
    }
    // Arming comes first because the state manager below needs the flash it returns.
    GameObject& flashObject = Arm(officer, "Cop");

    auto& cop = officer.AddComponent<CopStateManager>();
    cop.walkSpeed = o.walkSpeed;
    cop.runSpeed = o.runSpeed;
    cop.damage = o.damage;
    cop.shootDelay = o.shootDelay;
    cop.shootRadius = o.shootRadius;
    cop.chaseRadius = o.chaseRadius;
    cop.leaveAloneRadius = o.leaveAloneRadius;
    cop.idleTime = o.idleTime;
    cop.muzzleFlash = &flashObject;
    cop.shootSound = {platform::MakeGeneratedSound("Shot"), "clip:Shot"};
    return cop;
}

void CopWorld::Alarm(CopStateManager& cop) {
    // Sets the same flag that ArmedWorld::Alert reads. No frame is run here, so the caller steps
    // the world to see a reaction.
    cop.gameObject().GetComponent<AlertManager>()->isAlert = true;
}
std::string CopWorld::StateName(const CopStateManager& cop) {
    // Compared by address with the manager's own state objects; null gives "none".
    const BaseState* s = cop.currentState();
    if (!s) return "none";
    if (s == cop.Idle.get()) return "Idle";
    if (s == cop.Patrol.get()) return "Patrol";
    if (s == cop.Chase.get()) return "Chase";
    if (s == cop.Shoot.get()) return "Shoot";
    if (s == cop.Death.get()) return "Death";
    return "unknown";
}

}  // namespace game::test
