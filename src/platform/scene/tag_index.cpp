/*
 * Keeps one vector of objects per tag, and each object remembers its own slot in it, so leaving
 * needs no search through the list. Remove finds the list through the object's current tag, so a
 * re-tag has to call Remove before tag_ changes and Add afterwards.
 */
#include "platform/scene/tag_index.h"

#include "platform/scene/game_object.h"

namespace platform {
namespace {
constexpr std::string_view kUntagged = "Untagged";
}

const std::vector<GameObject*>& TagIndex::Tagged(std::string_view tag) const {
    auto it = byTag_.find(tag);
    return it == byTag_.end() ? kNone : it->second;
}

void TagIndex::Add(GameObject& object) {
    if (object.tag_ == kUntagged || object.tagSlot_ != GameObject::kNoTagSlot) return;
    auto it = byTag_.find(object.tag_);
    if (it == byTag_.end()) it = byTag_.emplace(object.tag_, std::vector<GameObject*>{}).first;
    object.tagSlot_ = it->second.size();
    it->second.push_back(&object);
}

// Swaps the last object of the tag into the leaver's slot: a crowd's bones come and go by the hundred.
void TagIndex::Remove(GameObject& object) {
    if (object.tagSlot_ == GameObject::kNoTagSlot) return;
    auto it = byTag_.find(object.tag_);
    if (it != byTag_.end()) {
        std::vector<GameObject*>& list = it->second;
        if (object.tagSlot_ < list.size() && list[object.tagSlot_] == &object) {
            list[object.tagSlot_] = list.back();
            // With slots 0 to 2 and slot 0 leaving, the object from 2 now records 0.
            list[object.tagSlot_]->tagSlot_ = object.tagSlot_;
            list.pop_back();
        }
    }
    object.tagSlot_ = GameObject::kNoTagSlot;
}

}  // namespace platform
