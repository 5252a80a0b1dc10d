/*
 * Hands out detached copies of templates, cloning a kept prototype where there is one and building
 * from content otherwise. Copy asks EntryFor for the template's entry, which is made on first use
 * and matched by address, not by name.
 */
#include "platform/scene/template_prototypes.h"

#include "platform/log/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/load_errors.h"
#include "platform/scene/object_cloner.h"
#include "platform/scene/scene_builder.h"

#include <algorithm>

namespace platform {

std::unique_ptr<GameObject> TemplatePrototypes::Build(const Template& original) {
    LoadErrors problems;
    std::unique_ptr<GameObject> copy =
        SceneBuilder(engine_.config().contentDir, problems).BuildTemplate(original);
    // A copy that came with problems is dropped as well, so no partly built object gets out.
    if (!copy || !problems.empty()) {
        problems.Report();
        return nullptr;
    }
    return copy;
}

TemplatePrototypes::Entry& TemplatePrototypes::EntryFor(const AssetRef<Template>& original) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.original.get() == original.get(); });
    if (it != entries_.end()) return *it;
    Entry entry{original.shared(), nullptr};
    // A template of 256 objects still gets a prototype, one of 257 does not. A failed build also
    // leaves it empty.
    if (original->objectCount <= kMaxPrototypeObjects) entry.prototype = Build(*original);
    entries_.push_back(std::move(entry));
    return entries_.back();
}

std::unique_ptr<GameObject> TemplatePrototypes::Copy(const AssetRef<Template>& original) {
    if (!original) {
        Log::Error("Instantiate: the template is empty");
        return nullptr;
    }
    const Entry& entry = EntryFor(original);
    if (entry.prototype) {
        if (std::unique_ptr<GameObject> copy = ObjectCloner::Clone(*entry.prototype)) return copy;
    }
    // Reached without a prototype or when cloning yields nothing.
    return Build(*original);
}

}  // namespace platform
