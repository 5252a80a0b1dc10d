/*
 * Turns scene and template JSON into detached object trees, recursing from objects to their
 * components and children and expanding templates where they are placed. Each document or template
 * copy has its own scope of ids and pending references; references are queued while the tree grows
 * and resolved once every object of that scope exists. Mistakes are added to a shared error list
 * and building mostly goes on, so one load can show many of them, and a returned tree is usable
 * only if that list stayed empty. Counters for objects, nesting and templates are kept in the
 * builder and span all scopes.
 */
#include "platform/scene/scene_builder.h"

#include "platform/math/rotation.h"
#include "platform/scene/asset_database.h"
#include "platform/scene/component.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/scene/json_number.h"
#include "platform/scene/layer_names.h"
#include "platform/scene/template.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace platform {

using nlohmann::json;

namespace {

// Counts template placements, not objects: depth is 0 in the outer document and grows by one for
// each template expanded inside another. Depths 0 to 15 may place a template; 16 is refused, which
// also bounds a template that contains itself.
constexpr int kMaxTemplateDepth = 16;
const std::vector<std::string> kObjectKeys = {"name",       "id",       "tag",      "layer",
                                              "active",     "position", "rotation", "scale",
                                              "components", "children", "template"};

// Needs exactly three elements that JsonFloat accepts. On false, out is left untouched, so callers
// may reuse one variable for several keys.
bool ReadVector3(const json& v, Vector3& out) {
    if (!v.is_array() || v.size() != 3 ||
        !std::all_of(v.begin(), v.end(), [](const json& e) { return JsonFloat(e).has_value(); }))
        return false;
    out = {*JsonFloat(v[0]), *JsonFloat(v[1]), *JsonFloat(v[2])};
    return true;
}

// Joins names outermost first: "a" and "b" give "a -> b", and an empty chain gives an empty
// string.
std::string JoinChain(const std::vector<std::string>& chain) {
    std::string text;
    for (const std::string& name : chain) text += (text.empty() ? "" : " -> ") + name;
    return text;
}

// Keeps the builder's object nesting depth for the duration of one object.
class DepthGuard {
  public:
    explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
    ~DepthGuard() { --depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

  private:
    int& depth_;
};

}  // namespace

// Readers given this context queue references in the scope, so the scope has to stay alive until
// Resolve has worked through them.
FieldReadContext SceneBuilder::Context(const std::string& file, Scope& scope) {
    return FieldReadContext{contentDir_, file, &errors_, &scope.references, {}};
}

std::vector<std::unique_ptr<GameObject>> SceneBuilder::BuildScene(const json& doc, const std::string& file) {
    std::vector<std::unique_ptr<GameObject>> roots;
    if (!doc.is_object()) {
        errors_.Add(file, "", "expected an object with \"objects\"");
        return roots;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        // An unknown key is an error but does not stop the build, so mistakes in the objects are
        // still found in the same load.
        if (it.key() != "objects") errors_.Add(file, "/" + it.key(), "unknown key \"" + it.key() + "\"");
    }
    auto objects = doc.find("objects");
    if (objects == doc.end() || !objects->is_array()) {
        errors_.Add(file, "/objects", "expected a list of objects");
        return roots;
    }
    Scope scope;
    for (size_t i = 0; i < objects->size(); ++i) {
        auto obj = BuildObject((*objects)[i], file, "/objects/" + std::to_string(i), scope, 0);
        if (obj) roots.push_back(std::move(obj));
    }
    // Runs after the last root is built, because an object may refer to one that stands later in
    // the list.
    Resolve(scope);
    // Comes after Resolve, so components are checked with their references already set and their
    // whole tree around them.
    for (const auto& root : roots) CheckSurroundings(*root, file);
    // The scope's raw pointers become Ref handles here, since this map outlives the build and a
    // handle reads as empty once its object is destroyed. Ids from inside placed templates are not
    // among them, as those live in scopes of their own.
    for (const auto& [id, obj] : scope.ids) sceneIds_.emplace(id, Ref<GameObject>(obj));
    return roots;
}

std::unique_ptr<GameObject> SceneBuilder::BuildTemplate(const Template& original) {
    if (!original.root) {
        errors_.Add(original.file, "", "empty template");
        return nullptr;
    }
    Scope scope;
    // Names the template in the message about too many objects, should the limit be reached while
    // it is being built.
    templateStack_.push_back(original.name);
    auto obj = BuildObject(*original.root, original.file, "", scope, 0);
    templateStack_.pop_back();
    Resolve(scope);
    if (obj) CheckSurroundings(*obj, original.file);
    return obj;
}

// A null result means that this object was not made; the reason is already in the error list. The
// path is the JSON path within the given file and becomes the location in error messages.
std::unique_ptr<GameObject> SceneBuilder::BuildObject(const json& o, const std::string& file,
                                                      const std::string& path, Scope& scope, int depth) {
    if (!o.is_object()) {
        errors_.Add(file, path, "expected an object");
        return nullptr;
    }
    // The limit was reported when it was first passed. Returning silently here keeps the remaining
    // objects from repeating that message.
    if (tooMany_) return nullptr;
    DepthGuard nesting(objectDepth_);
    // The guard has already counted this object, so a root is level 1 and level 64 is still
    // allowed; level 65 is refused.
    if (objectDepth_ > kMaxObjectDepth) {
        errors_.Add(file, path, "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        return nullptr;
    }
    // A placement is not counted as an object here, because the template's root becomes the object
    // and is counted when it is built.
    if (o.contains("template")) return BuildTemplateInstance(o, file, path, scope, depth);
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (std::find(kObjectKeys.begin(), kObjectKeys.end(), it.key()) == kObjectKeys.end())
            errors_.Add(file, path + "/" + it.key(), "unknown key \"" + it.key() + "\"");
    }
    // Tested before counting: with 49,999 made, one more is allowed, and the next one finds 50,000
    // and is refused.
    if (objectsBuilt_ >= kMaxObjects) {
        tooMany_ = true;
        errors_.Add(
            file, path,
            "more than " + std::to_string(kMaxObjects) + " objects" +
                (templateStack_.empty() ? std::string() : " (templates " + JoinChain(templateStack_) + ")"));
        return nullptr;
    }
    ++objectsBuilt_;
    auto obj = std::make_unique<GameObject>();
    ApplyObjectKeys(o, *obj, file, path, scope);
    if (auto c = o.find("components"); c != o.end())
        BuildComponents(*c, *obj, file, path + "/components", scope, false);
    // Children get the same depth, since only entering a template raises it; their object nesting
    // is counted by the guard instead.
    if (auto c = o.find("children"); c != o.end())
        BuildChildren(*c, *obj, file, path + "/children", scope, depth);
    return obj;
}

// Builds the template's tree in a scope of its own, then lays the placement's keys over its root.
// The order matters: settings written at the placement have to come last to win over those of the
// template.
std::unique_ptr<GameObject> SceneBuilder::BuildTemplateInstance(const json& o, const std::string& file,
                                                                const std::string& path, Scope& scope,
                                                                int depth) {
    const json& name = o["template"];
    if (!name.is_string()) {
        errors_.Add(file, path + "/template", "expected a template name");
        return nullptr;
    }
    if (depth >= kMaxTemplateDepth) {
        errors_.Add(file, path + "/template", "templates nest too deep (a template that contains itself?)");
        return nullptr;
    }
    std::vector<std::string> problems;
    auto original =
        AssetDatabase::Get().Load<Template>(contentDir_, "template", name.get<std::string>(), problems);
    if (!original) {
        // A template that failed before is skipped without a new message. The first placement
        // already put an error in the list, so the document is dropped anyway.
        if (!reportedTemplates_.insert(name.get<std::string>()).second) return nullptr;
        for (const std::string& p : problems) errors_.Add(file, path + "/template", p);
        if (problems.empty())
            errors_.Add(file, path + "/template", "no template \"" + name.get<std::string>() + "\"");
        return nullptr;
    }
    // Checked before the copy is made, so a scene that would hold millions of objects costs nothing.
    if (objectsBuilt_ + original->objectCount > kMaxObjects) {
        std::vector<std::string> chain = templateStack_;
        chain.insert(chain.end(), original->heaviestChain.begin(), original->heaviestChain.end());
        // With 49,990 objects made and a template of 20, the sum of 50,010 exceeds 50,000 and
        // nothing of this copy is built. A sum of exactly 50,000 still passes.
        tooMany_ = true;
        errors_.Add(file, path + "/template",
                    "more than " + std::to_string(kMaxObjects) + " objects: this copy of \"" +
                        original->name + "\" holds " + std::to_string(original->objectCount) + " after " +
                        std::to_string(objectsBuilt_) + " already made; templates " + JoinChain(chain));
        return nullptr;
    }
    // Only a strictly larger template replaces the record, so among equals the first one placed
    // stays.
    if (original->objectCount > heaviestCount_) {
        heaviestCount_ = original->objectCount;
        heaviestChain_ = original->heaviestChain;
    }
    // A fresh scope lets the same template be placed many times without its ids clashing with each
    // other or with those of the surrounding document.
    Scope inner;
    templateStack_.push_back(original->name);
    // For a placement at level 3 the counter goes from 3 to 2, and the guard of the template's
    // root raises it back to 3. Without this step each placement would use up two levels.
    --objectDepth_;  // the template's root is this same object, not a level below it
    auto obj = BuildObject(*original->root, original->file, "", inner, depth + 1);
    ++objectDepth_;
    templateStack_.pop_back();
    // Done before the placement's keys are applied, so the template's references cannot overwrite
    // a field that the placement sets.
    Resolve(inner);
    if (!obj) return nullptr;
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (std::find(kObjectKeys.begin(), kObjectKeys.end(), it.key()) == kObjectKeys.end())
            errors_.Add(file, path + "/" + it.key(), "unknown key \"" + it.key() + "\"");
    }
    ApplyObjectKeys(o, *obj, file, path, scope);
    // Components named here change the template's component of that type (or are added); children are added.
    if (auto c = o.find("components"); c != o.end())
        BuildComponents(*c, *obj, file, path + "/components", scope, true);
    if (auto c = o.find("children"); c != o.end())
        BuildChildren(*c, *obj, file, path + "/children", scope, depth);
    return obj;
}

// Changes only what the JSON names; absent keys leave the object as it is, which lets a placement
// keep the rest of its template's values. A bad value is reported and skipped, and the remaining
// keys are still applied.
void SceneBuilder::ApplyObjectKeys(const json& o, GameObject& obj, const std::string& file,
                                   const std::string& path, Scope& scope) {
    if (auto v = o.find("name"); v != o.end()) {
        if (v->is_string())
            obj.SetName(v->get<std::string>());
        else
            errors_.Add(file, path + "/name", "expected a string");
    }
    if (auto v = o.find("id"); v != o.end()) {
        if (!v->is_string() || v->get<std::string>().empty()) {
            errors_.Add(file, path + "/id", "expected a non-empty string");
        } else if (!scope.ids.emplace(v->get<std::string>(), &obj).second) {
            errors_.Add(file, path + "/id", "id \"" + v->get<std::string>() + "\" is used twice");
        }
    }
    if (auto v = o.find("tag"); v != o.end()) {
        if (v->is_string())
            obj.SetTag(v->get<std::string>());
        else
            errors_.Add(file, path + "/tag", "expected a string");
    }
    if (auto v = o.find("layer"); v != o.end()) {
        // Starts out invalid, so a value that is neither a whole number nor a string, such as true
        // or 3.0, ends in the range error below.
        int layer = -1;
        if (v->is_number_integer())
            layer = static_cast<int>(JsonWholeNumber(*v, 0, 31).value_or(-1));
        else if (v->is_string())
            layer = LayerIndexByName(contentDir_, v->get<std::string>());
        if (layer < 0 || layer > 31)
            errors_.Add(file, path + "/layer", "expected a layer name or 0..31");
        else
            obj.SetLayer(layer);
    }
    if (auto v = o.find("active"); v != o.end()) {
        if (v->is_boolean())
            obj.SetActive(v->get<bool>());
        else
            errors_.Add(file, path + "/active", "expected true or false");
    }
    Vector3 p;
    if (auto v = o.find("position"); v != o.end()) {
        if (ReadVector3(*v, p))
            obj.transform().SetLocalPosition(p);
        else
            errors_.Add(file, path + "/position", "expected [x, y, z]");
    }
    if (auto v = o.find("rotation"); v != o.end()) {
        if (ReadVector3(*v, p))
            obj.transform().SetLocalEulerAngles(p);
        else
            errors_.Add(file, path + "/rotation", "expected Euler degrees [x, y, z]");
    }
    if (auto v = o.find("scale"); v != o.end()) {
        if (ReadVector3(*v, p))
            obj.transform().SetLocalScale(p);
        else
            errors_.Add(file, path + "/scale", "expected [x, y, z]");
    }
}

// With mergeWithExisting, an entry changes the first component of its type and adds one only if
// there is none, so two entries of one type both land on the same component. Without it, each
// valid entry of a known type adds a new component.
void SceneBuilder::BuildComponents(const json& list, GameObject& obj, const std::string& file,
                                   const std::string& path, Scope& scope, bool mergeWithExisting) {
    if (!list.is_array()) {
        errors_.Add(file, path, "expected a list of components");
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const json& c = list[i];
        const std::string cpath = path + "/" + std::to_string(i);
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            errors_.Add(file, cpath, "expected a component with a \"type\"");
            continue;
        }
        const std::string type = c["type"].get<std::string>();
        Component* target = nullptr;
        if (mergeWithExisting) {
            for (const auto& existing : obj.components()) {
                if (existing->TypeName() == type) {
                    target = existing.get();
                    break;
                }
            }
        }
        if (!target) {
            auto made = ComponentRegistry::Get().Create(type);
            if (!made) {
                errors_.Add(file, cpath + "/type", "unknown component type \"" + type + "\"");
                continue;
            }
            target = &obj.AddComponentInstance(std::move(made));
        }
        FieldReadContext ctx = Context(file, scope);
        // The keys "type" and "enabled" are passed along because this method handles them itself
        // and they are not described fields.
        ReadDescribedFields(c, [target](Fields& f) { target->Describe(f); }, ctx, cpath, {"type", "enabled"});
        if (auto e = c.find("enabled"); e != c.end()) {
            if (e->is_boolean())
                target->SetEnabled(e->get<bool>());
            else
                errors_.Add(file, cpath + "/enabled", "expected true or false");
        }
        std::vector<std::string> problems;
        // References queued by this read are still unset at this point, so a check that depends on
        // them has to be made in CheckSurroundings, which runs after Resolve. A component that
        // fails without giving a reason gets a general message, so the failure still reaches the
        // error list.
        if (!target->Validate(problems) && problems.empty()) problems.push_back("invalid settings");
        for (const std::string& p : problems) errors_.Add(file, cpath, type + ": " + p);
    }
}

void SceneBuilder::BuildChildren(const json& list, GameObject& obj, const std::string& file,
                                 const std::string& path, Scope& scope, int depth) {
    if (!list.is_array()) {
        errors_.Add(file, path, "expected a list of objects");
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        auto child = BuildObject(list[i], file, path + "/" + std::to_string(i), scope, depth);
        // A null child already has its error recorded, so its siblings go on being built. The
        // index in the path is the place in the JSON list, which can then differ from the place
        // among the children.
        if (child) obj.AddChild(std::move(child));
    }
}

void SceneBuilder::CheckSurroundings(const GameObject& object, const std::string& file) {
    std::vector<std::string> problems;
    for (const auto& c : object.components()) c->CheckSurroundings(problems);
    // These problems belong to the built tree and not to one JSON value, so the object's path
    // stands in for the JSON path.
    for (const std::string& p : problems) errors_.Add(file, "", object.Path() + ": " + p);
    for (const auto& child : object.children()) CheckSurroundings(*child, file);
}

// Writes straight into the fields recorded while reading, so the components must still exist and
// their fields must not have moved. A reference that fails is reported and the others are still
// resolved.
void SceneBuilder::Resolve(Scope& scope) {
    for (const PendingReference& ref : scope.references) {
        // "#id", "#id/child/path", optionally ":TypeName" at the end.
        std::string text = ref.text.substr(1);
        std::string typeName;
        // For "#a/b:T" the type name is "T", the id is "a" and "b" is the path searched below that
        // object. Without a slash the whole remaining text is the id.
        if (const size_t colon = text.find(':'); colon != std::string::npos) {
            typeName = text.substr(colon + 1);
            text = text.substr(0, colon);
        }
        const size_t slash = text.find('/');
        const std::string id = text.substr(0, slash);
        auto it = scope.ids.find(id);
        GameObject* target = it == scope.ids.end() ? nullptr : it->second;
        if (target && slash != std::string::npos) target = target->Find(text.substr(slash + 1));
        if (!target) {
            errors_.Add(ref.file, ref.jsonPath, "reference \"" + ref.text + "\" names no object");
            continue;
        }
        if (ref.type->kind == FieldKind::ObjectRef) {
            if (!typeName.empty()) {
                errors_.Add(ref.file, ref.jsonPath,
                            "expected an object reference, not a component (\"" + ref.text + "\")");
                continue;
            }
            *static_cast<Ref<GameObject>*>(ref.field) = Ref<GameObject>(target);
            continue;
        }
        bool assigned = false;
        for (const auto& c : target->components()) {
            // Without a type name, the first component that refAssign accepts is taken, in the
            // order they sit on the object. With one, the name has to match and refAssign still
            // has to accept the component.
            if (!typeName.empty() && c->TypeName() != typeName) continue;
            if (ref.type->refAssign(ref.field, c.get())) {
                assigned = true;
                break;
            }
        }
        if (!assigned) {
            errors_.Add(ref.file, ref.jsonPath,
                        "reference \"" + ref.text + "\" names no component of the expected type on " +
                            target->Path());
        }
    }
    // The recorded field addresses are not needed again, while the ids stay for BuildScene to hand
    // on.
    scope.references.clear();
}

}  // namespace platform
