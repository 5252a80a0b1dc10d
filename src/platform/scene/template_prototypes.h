#pragma once

#include "platform/scene/engine_service.h"
#include "platform/scene/template.h"

#include <memory>
#include <vector>

namespace platform {

class Engine;
class GameObject;

// Ready-built copies of the small templates that play copies again and again (characters, pickups, cars),
// kept detached and never woken, so that a copy is cloned from memory instead of being read from the
// template's content: a character spawned that way costs a fraction of the time and the heap. Each engine
// keeps its own, made at a template's first copy. Large templates (a whole city placed once) are built from
// their content every time, since keeping a second copy of them would cost more memory than it saves.
class TemplatePrototypes : public EngineService {
  public:
    // Templates of more objects than this are not kept.
    static constexpr size_t kMaxPrototypeObjects = 256;

    explicit TemplatePrototypes(Engine& engine) : engine_(engine) {}

    // A detached copy of `original`, or nullptr (reported) when there is nothing to copy.
    std::unique_ptr<GameObject> Copy(const AssetRef<Template>& original);

    size_t prototypeCount() const { return entries_.size(); }

  private:
    struct Entry {
        std::shared_ptr<const Template> original;  // held, so the address cannot name another template later
        std::unique_ptr<GameObject> prototype;     // empty: this template is built from its content each time
    };

    std::unique_ptr<GameObject> Build(const Template& original);
    Entry& EntryFor(const AssetRef<Template>& original);

    Engine& engine_;
    std::vector<Entry> entries_;
};

}  // namespace platform
