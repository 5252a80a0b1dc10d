/*
 * Checks that the animation controllers under a component have the parameters and layers its code
 * uses, adding a message to `errors` for each shortfall. Both checks walk the same filtered list
 * of animators and only append, so several can share one error list. An owner with no driven
 * animator below it adds nothing.
 */
#include "core/animator_checks.h"

#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace game {
namespace {

// The animators under `owner` that have a controller (one without is reported by the animator itself).
std::vector<platform::Animator*> DrivenAnimators(const platform::Component& owner) {
    std::vector<platform::Animator*> animators;
    // Inactive children count too, so a part that is switched off during the check is still
    // examined.
    owner.gameObject().GetComponentsInChildren(animators, /*includeInactive=*/true);
    // Dropping animators without a controller here is what lets both checks use `controller`
    // without testing it.
    std::erase_if(animators, [](const platform::Animator* a) { return !a->controller.get(); });
    return animators;
}

std::string Describe(const platform::Animator& a) {
    return "animation controller \"" + a.controller.name() + "\" (on " + a.gameObject().Path() + ")";
}

}  // namespace

void RequireAnimatorParameters(const platform::Component& owner, std::initializer_list<const char*> names,
                               std::vector<std::string>& errors) {
    for (const platform::Animator* a : DrivenAnimators(owner)) {
        for (const char* name : names) {
            // A negative index means the name is unknown. Each controller is tested for each name,
            // so two controllers lacking the same two parameters give four messages.
            if (a->controller->FindParameter(name) < 0) {
                errors.push_back(Describe(*a) + " has no parameter \"" + name + "\", which " +
                                 std::string(owner.TypeName()) + " sets");
            }
        }
    }
}

void RequireAnimatorLayers(const platform::Component& owner, int count, std::vector<std::string>& errors) {
    for (const platform::Animator* a : DrivenAnimators(owner)) {
        const int has = static_cast<int>(a->controller->layers.size());
        // `count` is a number of layers, not an index: with count 4, a controller of 3 layers is
        // reported because index 3 is out of its reach.
        if (has < count) {
            errors.push_back(Describe(*a) + " has " + std::to_string(has) + " layers; " +
                             std::string(owner.TypeName()) + " weighs layers up to index " +
                             std::to_string(count - 1));
        }
    }
}

}  // namespace game
