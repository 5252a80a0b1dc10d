/*
 * Keeps the managers in an unordered array, each storing its own slot, so leaving needs no search.
 */
#include "characters/alert_roster.h"

#include "characters/alert_manager.h"

namespace game {

void AlertRoster::Join(AlertManager& manager) {
    if (manager.rosterIndex_ != AlertManager::kNotOnRoster) return;
    manager.rosterIndex_ = members_.size();
    members_.push_back(&manager);
}

void AlertRoster::Leave(AlertManager& manager) {
    const size_t i = manager.rosterIndex_;
    if (i >= members_.size() || members_[i] != &manager) return;
    members_[i] = members_.back();
    members_[i]->rosterIndex_ = i;
    members_.pop_back();
    // Comes last because, when the leaving manager is the final member, the line that renumbers
    // the moved one writes to it.
    manager.rosterIndex_ = AlertManager::kNotOnRoster;
}

}  // namespace game
