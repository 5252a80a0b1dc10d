/*
 * Duplicates a detached object tree in two passes, so that references inside the copy can be aimed
 * at the copy. The first pass creates the objects and components and records original-to-copy
 * pairs; the second describes both components of a pair, copies their slots by position and looks
 * references up in the recorded pairs. Both passes share the two pair lists, so fields may be
 * copied only once the whole tree has been built. A failure in either pass drops the whole copy.
 */
#include "platform/scene/object_cloner.h"

#include "platform/scene/component.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace platform {
namespace {

// Holds addresses only: value points into the described component or struct, and type must outlive
// the Describe call that passed it, because the slot is read afterwards.
struct FieldSlot {
    void* value;
    const FieldType* type;
};

// Lists the described fields of one component or record, in description order.
class FieldList : public Fields {
  public:
    explicit FieldList(std::vector<FieldSlot>& out) : out_(out) {}

  protected:
    void Field(const char*, void* value, const FieldType& type) override { out_.push_back({value, &type}); }
    void Operation(const char*, const void*, size_t, OpInvoker) override {}

  private:
    std::vector<FieldSlot>& out_;
};

// A list needs its own copy function and a copyable element type, checked down through nested
// lists. A struct is judged by its copy function alone.
bool Copyable(const FieldType& type) {
    if (!type.copy) return false;
    if (type.kind == FieldKind::List) return type.element && Copyable(*type.element);
    return true;
}

// Whether a value of this type can hold a reference that may need pointing at the copy.
bool MayHoldReference(const FieldType& type) {
    switch (type.kind) {
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
        // The kind alone does not tell what a struct contains, so it counts as a possible holder
        // and Reaim looks inside.
        case FieldKind::Struct:
            return true;
        case FieldKind::List:
            return type.element && MayHoldReference(*type.element);
        default:
            return false;
    }
}

class TreeCopy {
  public:
    bool Build(const GameObject& from, GameObject& to) {
        objects_.emplace_back(&from, &to);
        to.SetTag(from.tag());
        to.SetLayer(from.layer());
        to.SetActive(from.activeSelf());
        to.transform().CopyLocalPose(from.transform());
        for (const auto& original : from.components()) {
            std::unique_ptr<Component> made = ComponentRegistry::Get().Create(original->TypeName());
            // The registry could not make this type. The false travels up through the recursion
            // and Clone returns nullptr.
            if (!made) return false;
            Component& added = to.AddComponentInstance(std::move(made));
            added.SetEnabled(original->enabled());
            components_.emplace_back(original.get(), &added);
        }
        for (const auto& child : from.children()) {
            auto copy = std::make_unique<GameObject>(child->name());
            // Placed before its own subtree is built, so a failure further down needs no cleanup:
            // the root already owns everything made so far.
            GameObject& placed = to.AddChild(std::move(copy));
            if (!Build(*child, placed)) return false;
        }
        return true;
    }

    // Field values after every object and component of the copy exists, so references can be re-aimed.
    bool CopyFields() {
        std::vector<FieldSlot> from, to;
        for (auto [original, copy] : components_) {
            from.clear();
            to.clear();
            FieldList readFrom(from), readTo(to);
            // Description hands out writable addresses and so needs a non-const component; the
            // original's slots serve only as the source of the copy.
            const_cast<Component*>(original)->Describe(readFrom);
            copy->Describe(readTo);
            // Slots are paired by position, so descriptions of different length, say 4 fields
            // against 3, cannot be matched.
            if (from.size() != to.size()) return false;
            for (size_t i = 0; i < from.size(); ++i) {
                if (!Copyable(*to[i].type)) return false;
                // This brings the original's references along unchanged. Reaim has to follow it,
                // or the copy would overwrite the corrected ones.
                to[i].type->copy(to[i].value, from[i].value);
                Reaim(to[i].value, *to[i].type);
            }
        }
        return true;
    }

  private:
    template <class T>
    static T* Find(const std::vector<std::pair<const T*, T*>>& pairs, const T* original) {
        auto it =
            std::find_if(pairs.begin(), pairs.end(), [&](const auto& p) { return p.first == original; });
        return it == pairs.end() ? nullptr : it->second;
    }

    void Reaim(void* value, const FieldType& type) {
        if (!MayHoldReference(type)) return;
        switch (type.kind) {
            case FieldKind::ObjectRef: {
                auto& ref = *static_cast<Ref<GameObject>*>(value);
                // An empty Ref gives null, which matches no recorded original, so it stays as
                // copied, just like a reference to an object outside the tree.
                if (GameObject* mine = Find(objects_, static_cast<const GameObject*>(ref.get())))
                    ref = Ref<GameObject>(mine);
                return;
            }
            case FieldKind::ComponentRef:
                if (Component* mine = Find(components_, static_cast<const Component*>(type.refGet(value))))
                    type.refAssign(value, mine);
                return;
            case FieldKind::List:
                for (size_t i = 0; i < type.listSize(value); ++i) Reaim(type.listAt(value, i), *type.element);
                return;
            case FieldKind::Struct: {
                // Describing the already copied struct yields slots inside the copy, so nested
                // structs and lists are corrected in place.
                std::vector<FieldSlot> inner;
                FieldList list(inner);
                type.describe(value, list);
                for (const FieldSlot& slot : inner) Reaim(slot.value, *slot.type);
                return;
            }
            default:
                return;
        }
    }

    std::vector<std::pair<const GameObject*, GameObject*>> objects_;
    std::vector<std::pair<const Component*, Component*>> components_;
};

}  // namespace

std::unique_ptr<GameObject> ObjectCloner::Clone(const GameObject& prototype) {
    auto root = std::make_unique<GameObject>(prototype.name());
    TreeCopy copy;
    if (!copy.Build(prototype, *root) || !copy.CopyFields()) return nullptr;
    return root;
}

}  // namespace platform
