/*
 * Puts one outfit's colours and bulk onto a HumanoidRenderer, starting with a random pick in
 * Awake. Dress saves the renderer's own values the first time and fills whatever an outfit leaves
 * unset from that saved copy, so outfits replace one another instead of piling up.
 */
#include "platform/render/humanoid_wardrobe.h"

#include "platform/render/humanoid_renderer.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"

namespace platform {

void HumanoidOutfit::Describe(Fields& f) {
    f("bodyColor", bodyColor);
    f("legColor", legColor);
    f("sleeveColor", sleeveColor);
    f("headColor", headColor);
    f("skinColor", skinColor);
    f("bulk", bulk);
}

void HumanoidWardrobe::Describe(Fields& f) {
    Behaviour::Describe(f);
    f("outfits", outfits);
    f("chosen", chosen);
}

void HumanoidWardrobe::Awake() {
    if (!outfits.empty()) Dress(engine().random().Range(0, static_cast<int>(outfits.size())));
}

void HumanoidWardrobe::Dress(int index) {
    auto* renderer = gameObject().GetComponentInChildren<HumanoidRenderer>(true);
    if (!renderer || index < 0 || index >= static_cast<int>(outfits.size())) return;
    // Saved only once, before the first write: a later copy would take the previous outfit for the
    // renderer's own clothes. After an outfit with a red bodyColor, one with bodyColor at alpha 0
    // brings back the original colour, not red.
    if (!haveBase_) {
        base_ = {renderer->bodyColor, renderer->legColor,  renderer->sleeveColor,
                 renderer->headColor, renderer->skinColor, renderer->bulk};
        haveBase_ = true;
    }
    const HumanoidOutfit& o = outfits[static_cast<size_t>(index)];
    const auto pick = [](const Color& c, const Color& fallback) { return c.a > 0 ? c : fallback; };
    renderer->bodyColor = pick(o.bodyColor, base_.body);
    renderer->legColor = pick(o.legColor, base_.legs);
    renderer->sleeveColor = pick(o.sleeveColor, base_.sleeves);
    renderer->headColor = pick(o.headColor, base_.head);
    renderer->skinColor = pick(o.skinColor, base_.skin);
    renderer->bulk = o.bulk > 0 ? o.bulk : base_.bulk;
    chosen = index;
}

GRIDLOCK_REGISTER_COMPONENT(HumanoidWardrobe)

}  // namespace platform
