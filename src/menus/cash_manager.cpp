/*
 * Applies the bus's cash events to the saved balance: each handler reads the stored value, adjusts
 * it with saturation, writes it back and only then raises the redraw event, so that listeners read
 * the new figure.
 */
#include "menus/cash_manager.h"

#include "core/event_manager.h"
#include "core/pref_keys.h"
#include "menus/cash_arithmetic.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"

namespace game {

using platform::Prefs;

void CashManager::AddCash(int amount) {
    Prefs::SetInt(pref_keys::kCash, AddCashSaturating(Prefs::GetInt(pref_keys::kCash, 0), amount));
    if (EventManager* bus = EventManager::instance.Get()) bus->OnUpdateCashUI.Raise();
}

void CashManager::DeductCash(int amount) {
    // The amount is widened to 64 bits before it is negated, because the lowest int has no
    // positive int counterpart.
    Prefs::SetInt(pref_keys::kCash,
                  AddCashSaturating(Prefs::GetInt(pref_keys::kCash, 0), -static_cast<int64_t>(amount)));
    if (EventManager* bus = EventManager::instance.Get()) bus->OnUpdateCashUI.Raise();
}

void CashManager::SubscribeToEvents() {
    EventManager* bus = EventManager::instance.Get();
    if (!bus) return;
    bus->OnAddCash.Add(this, &CashManager::AddCash);
    bus->OnDeductCash.Add(this, &CashManager::DeductCash);
}

void CashManager::Describe(platform::Fields& f) {
    f.op("AddCash", &CashManager::AddCash);
    f.op("DeductCash", &CashManager::DeductCash);
}

}  // namespace game

GRIDLOCK_REGISTER_COMPONENT(game::CashManager)
