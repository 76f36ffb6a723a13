/*
 * Builds scene objects from JSON and keeps prefab templates that are built the same way.
 * BuildObjects makes four passes: objects with default components, parents, fields, validation;
 * each needs what the one before it made. Build and Check share it and differ only in the error
 * list, which decides whether Step lets a ContentError end the load or records it. A placed prefab
 * leads through ResolvePrefab to PrefabLibrary::Get, which calls Build again, so nested prefabs
 * recurse through this code. Error messages take their place from the LoadContext, so SetPlace has
 * to come before the code that may fail.
 */
#include "engine/assets/SceneLoader.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ContentError.h"
#include "engine/assets/ContentPath.h"
#include "engine/assets/JsonExcerpt.h"
#include "engine/assets/LoadContext.h"
#include "engine/assets/ObjectCopier.h"
#include "engine/assets/PrefabLibrary.h"
#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {

// ---- LoadContext ------------------------------------------------------------------------

std::string LoadContext::Place() const {
    // Empty parts are left out. File "level.json", object "boss" and field "Enemy.speed" give
    // "level.json: object 'boss': field 'Enemy.speed'"; before the first SetPlace it is the file
    // alone.
    std::string place = file_;
    if (!objectId_.empty()) place += ": object '" + objectId_ + "'";
    if (!field_.empty()) place += ": field '" + field_ + "'";
    return place;
}

void LoadContext::Fail(std::string_view message) const { throw ContentError(Place() + ": " + std::string(message)); }

SceneObject& LoadContext::ResolveObject(const std::string& id) const {
    // `objects_` refers to the map that BuildObjects fills during its first pass, so an id can be
    // resolved only after that pass. From then on the order of objects in the file does not
    // matter.
    auto it = objects_.find(id);
    if (it == objects_.end()) Fail("no object with id '" + id + "' in this file");
    return *it->second;
}

SceneObject& LoadContext::ResolvePrefab(const std::string& path) const {
    if (!prefabs_) Fail("prefab references are not available here");
    try {
        return prefabs_->Get(path);
    } catch (const ContentError& e) {
        // The new message puts the place of the placement in front of the prefab's own error, so a
        // failure several prefabs down reads as a chain from the outer file to the inner one.
        Fail(std::string("prefab '") + path + "' could not be loaded: " + e.what());
    }
}

// ---- parsing ----------------------------------------------------------------------------

nlohmann::json SceneLoader::ParseFile(const std::filesystem::path& file, const std::string& label) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(label + ": cannot open file " + file.string());
    std::stringstream buffer;
    buffer << in.rdbuf();
    return ParseText(buffer.str(), label);
}

nlohmann::json SceneLoader::ParseText(std::string_view text, const std::string& label) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // Step and PrefabLibrary::Get handle ContentError only, so the parser's exception is
        // turned into one here.
        throw ContentError(label + ": invalid JSON: " + e.what());
    }
}

// ---- building ---------------------------------------------------------------------------

namespace {
// A new object key has to be added here as well as read in BuildObjects, or the load refuses it.
// "comment" is accepted and read nowhere.
const std::unordered_set<std::string> kObjectKeys = {
    "id", "name", "tag", "layer", "active", "parent", "transform", "components", "prefab", "overrides", "comment"};

// `fields` points into the JSON document, which therefore has to outlive the build.
struct PendingComponent {
    const Json* fields;
    Component* component;
    const ComponentType* type;
};

// What the first pass leaves for the later ones. `object` is set in every entry that reaches the
// list, since an empty object fills in where making the real one failed.
struct PendingObject {
    const Json* json;
    std::string label;  // the id, or "#index" when it has none
    SceneObject* object;
    std::vector<PendingComponent> components;
    const ComponentType* transformType = nullptr;
    bool overridable = true;  // the prefab was placed, so its overrides have objects to apply to
    size_t height = 1;        // levels of nesting it brings: a placed prefab's template height
};

// Two values no index or depth reaches. kNoParent has two uses: in `parentOf` it marks a root, in
// `depth` an object not visited yet. kOnPath marks an object on the walk in progress.
constexpr size_t kNoParent = static_cast<size_t>(-1);
constexpr size_t kOnPath = static_cast<size_t>(-2);

// The nesting depth of every object (1 for a root) from the index of its parent, in one pass
// over the objects: each walk up stops at the first object whose depth is known. The objects of
// a parent cycle get depth 0 (the cycle stays unparented, so those below count from 1).
std::vector<size_t> NestingDepths(const std::vector<size_t>& parentOf) {
    std::vector<size_t> depth(parentOf.size(), kNoParent);
    std::vector<size_t> path;
    for (size_t start = 0; start < parentOf.size(); ++start) {
        size_t i = start;
        // Walks up and keeps the path, which is numbered from the top down afterwards. With
        // parents {1, 2, none} the walk from 0 collects 0, 1, 2 and stops at the root; unwinding
        // gives object 2 depth 1, object 1 depth 2 and object 0 depth 3.
        while (depth[i] == kNoParent) {
            depth[i] = kOnPath;
            path.push_back(i);
            if (parentOf[i] == kNoParent) break;
            i = parentOf[i];
        }
        size_t above = 0;
        // A walk that stops at kOnPath has either reached a root, which has no parent, or met
        // itself. With parents {1, 2, 1} the walk from 0 returns to 1: objects 2 and 1 are popped
        // with depth 0, and object 0 gets 2, because a cycle member counts as a root at level 1.
        if (depth[i] == kOnPath && parentOf[i] != kNoParent) {
            // The walk came back to `i`: from it to the end of the path is a cycle.
            size_t member;
            do {
                member = path.back();
                path.pop_back();
                depth[member] = 0;
            } while (member != i);
            above = 1;
        } else if (depth[i] != kOnPath) {
            // The walk met an object numbered by an earlier walk. A depth of 0 there is a cycle
            // member, raised to 1 so that the result is the same whichever object the walk started
            // from.
            above = std::max<size_t>(depth[i], 1);
        }
        while (!path.empty()) {
            depth[path.back()] = ++above;
            path.pop_back();
        }
    }
    return depth;
}

// Runs one step of a build. Without an error list a ContentError goes on up and stops the load;
// with one it is recorded and the step reports failure, so a check can go on past it.
template <class Fn>
bool Step(std::vector<std::string>* errors, Fn&& fn) {
    if (!errors) {
        fn();
        return true;
    }
    // Only a ContentError is recorded; other exceptions go on up even with a list. What `fn` did
    // before it threw is not undone, so callers have to cope with a half-done step.
    try {
        fn();
        return true;
    } catch (const ContentError& e) {
        errors->push_back(e.what());
        return false;
    }
}

// Null means that the key is missing. A key whose value is JSON null gives a pointer to that null,
// which the caller has to test for itself.
const Json* Member(const Json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// The layer a name refers to in the current runtime (whose content named its layers); -1 for
// an unknown name or a value that is not a name.
int LayerNamed(const Json& j) {
    const Runtime* runtime = Runtime::Current();
    if (!j.is_string() || !runtime) return -1;
    return runtime->LayerNames().NameToLayer(j.get<std::string>());
}

std::string ReadString(const Json& j, LoadContext& ctx) {
    if (!j.is_string()) ctx.Fail("expected a string, got " + JsonExcerpt(j));
    return j.get<std::string>();
}

void ApplyFields(const Json& fields, Component& component, const ComponentType& type, LoadContext& ctx,
                 const std::string& objectLabel, std::initializer_list<const char*> skip,
                 std::vector<std::string>* errors) {
    // `skip` names the keys that other code handles. Every field gets its own Step, so with an
    // error list one bad field does not hide the next. Overrides pass an empty `skip`, so "type"
    // and "enabled" are looked up there like any other field.
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        bool skipped = false;
        for (const char* s : skip) skipped = skipped || it.key() == s;
        if (skipped) continue;
        Step(errors, [&] {
            ctx.SetPlace(objectLabel, type.name + "." + it.key());
            const FieldInfo* field = type.FindField(it.key());
            if (!field) ctx.Fail("unknown field of component " + type.name);
            field->read(*it, component, ctx);
        });
    }
}

void ApplyTransformField(const Json::const_iterator& it, Transform& t, const ComponentType* type, LoadContext& ctx,
                         const std::string& label) {
    // The built-in names are tested first, and only other keys reach the fields of the transform's
    // own type. `type` is null unless the object's JSON chose a transform type, and then an
    // unknown key is an error.
    ctx.SetPlace(label, "transform." + it.key());
    if (it.key() == "position") {
        Vector3 v;
        FieldTraits<Vector3>::Read(*it, v, ctx);
        t.SetLocalPosition(v);
    } else if (it.key() == "rotation") {
        Quaternion q;
        FieldTraits<Quaternion>::Read(*it, q, ctx);
        t.SetLocalRotation(q);
    } else if (it.key() == "scale") {
        Vector3 v;
        // A single number scales all axes alike: 2 becomes (2, 2, 2).
        if (it->is_number())
            v = Vector3::One() * detail::ReadNumber(*it, ctx);
        else
            FieldTraits<Vector3>::Read(*it, v, ctx);
        t.SetLocalScale(v);
    } else if (it.key() == "type") {
        return;
    } else if (type) {
        const FieldInfo* field = type->FindField(it.key());
        if (!field) ctx.Fail("unknown field of " + type->name);
        field->read(*it, t, ctx);
    } else {
        ctx.Fail("unknown transform field (position, rotation, scale)");
    }
}

void ApplyTransform(const Json& j, Transform& t, const ComponentType* type, LoadContext& ctx, const std::string& label,
                    std::vector<std::string>* errors) {
    if (!j.is_object()) {
        ctx.SetPlace(label, "transform");
        ctx.Fail("expected an object with position, rotation and scale");
    }
    for (auto it = j.begin(); it != j.end(); ++it) Step(errors, [&] { ApplyTransformField(it, t, type, ctx, label); });
}

// Where a validation error is: the file, the object (by its label in the file, an id or
// "#index", and its name when that differs; children of a prefab by name) and the field.
std::string ValidationPlace(const SceneObject& object, const std::string& field, const std::string& file,
                            const std::vector<PendingObject>& labels) {
    // Looked up only for an error, so a load that passes builds no map of its objects' labels.
    auto it = std::find_if(labels.begin(), labels.end(), [&](const PendingObject& p) { return p.object == &object; });
    // An object labelled "#3" and named "Door" reads as "object '#3' named 'Door'". The children
    // of a placed prefab are not in `labels`, which holds the file's own entries only.
    std::string place = file + ": object '" + (it == labels.end() ? object.Name() : it->label) + "'";
    if (it != labels.end() && it->label != object.Name()) place += " named '" + object.Name() + "'";
    return place + ": field '" + field + "'";
}

void ValidateComponent(SceneObject& object, Component& c, const std::string& file,
                       const std::vector<PendingObject>& labels) {
    // Both handlers end in a ContentError, the kind Step can record. InvalidFieldError knows which
    // field is wrong; for other exceptions the component's type name stands in the field's place.
    try {
        c.OnValidate();
    } catch (const InvalidFieldError& e) {
        throw ContentError(ValidationPlace(object, e.Field(), file, labels) + ": " + e.Problem());
    } catch (const std::exception& e) {
        throw ContentError(ValidationPlace(object, std::string(c.TypeName()), file, labels) +
                           ": OnValidate failed: " + e.what());
    }
}

void Validate(SceneObject& object, const std::string& file, const std::vector<PendingObject>& labels,
              std::vector<std::string>* errors) {
    // Goes through the object's own components before its children. The recursion is bounded
    // because the parent pass refuses cycles and nesting beyond the limit.
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& c = object.ComponentAt(i);
        Step(errors, [&] { ValidateComponent(object, c, file, labels); });
    }
    Transform& t = object.GetTransform();
    for (size_t i = 0; i < t.ChildCount(); ++i) Validate(t.Child(i).Owner(), file, labels, errors);
}

}  // namespace

namespace {

// Builds the document's objects into `scene`. With `errors` every problem that can be passed by
// is recorded there and the build goes on (a failed field keeps its default, an unknown
// component is left out, a prefab that cannot be placed leaves an empty object), so one pass
// names them all; the scene is then only good for discarding.
std::vector<SceneObject*> BuildObjects(Scene& scene, const Json& document, const std::string& label,
                                       PrefabLibrary& prefabs, std::vector<std::string>* errors) {
    // Declared before `ctx`, which keeps a reference to it, and filled as the objects are made.
    std::unordered_map<std::string, SceneObject*> ids;
    LoadContext ctx(label, ids, &prefabs);
    // This check and the one for "objects" stand outside Step, because without an object list
    // there is nothing to go on with. In a check the outer Step in Check records the error.
    if (!document.is_object()) ctx.Fail("expected an object with an \"objects\" array");
    for (auto it = document.begin(); it != document.end(); ++it)
        Step(errors, [&] {
            if (it.key() != "objects" && it.key() != "comment") ctx.Fail("unknown top-level field '" + it.key() + "'");
        });
    const Json* objects = Member(document, "objects");
    if (!objects || !objects->is_array()) ctx.Fail("expected an \"objects\" array");

    const ComponentRegistry& registry = ComponentRegistry::Instance();
    std::vector<PendingObject> pending;
    pending.reserve(objects->size());
    size_t made = 0;
    bool tooMany = false;

    // 1. Objects and their (default) components.
    for (size_t i = 0; i < objects->size(); ++i) {
        const Json& j = (*objects)[i];
        std::string objectLabel = "#" + std::to_string(i);
        ctx.SetPlace(objectLabel, "");
        if (!Step(errors, [&] {
                if (!j.is_object()) ctx.Fail("expected an object");
            }))
            continue;
        // The label changes only after all id checks have passed. If the object at index 4 repeats
        // the id "boss", a check goes on with it as "#4", and "boss" still means the first one.
        if (const Json* id = Member(j, "id")) {
            Step(errors, [&] {
                ctx.SetPlace(objectLabel, "id");
                std::string read = ReadString(*id, ctx);
                if (read.empty()) ctx.Fail("an id may not be empty");
                if (ids.count(read)) ctx.Fail("duplicate id '" + read + "'");
                objectLabel = std::move(read);
            });
        }
        for (auto it = j.begin(); it != j.end(); ++it)
            Step(errors, [&] {
                ctx.SetPlace(objectLabel, it.key());
                if (!kObjectKeys.count(it.key())) ctx.Fail("unknown object field");
            });
        PendingObject p{&j, objectLabel, nullptr, {}};
        const Json* prefab = Member(j, "prefab");
        // Counted before anything is made, so that prefabs placing each other many times over
        // are refused before they fill the memory.
        auto count = [&](size_t added) {
            // `made` runs over the whole file: three placements of a prefab with 40 objects add
            // 120. `tooMany` is needed besides the exception, because with an error list Step
            // catches it and the loop would go on.
            made += added;
            if (made > SceneLoader::kMaxObjects) {
                tooMany = true;
                ctx.Fail("this file makes more than " + std::to_string(SceneLoader::kMaxObjects) +
                         " objects (its prefabs' objects included)");
            }
        };
        const bool placed = Step(errors, [&] {
            if (prefab) {
                ctx.SetPlace(objectLabel, "prefab");
                const std::string path = ReadString(*prefab, ctx);
                // Has to come before ExtentOf, which looks the path up with at() and finds it only
                // once the prefab is loaded.
                SceneObject& tpl = ctx.ResolvePrefab(path);
                const PrefabLibrary::Extent& extent = prefabs.ExtentOf(path);
                count(extent.objects);
                p.height = extent.height;
                RemapTable map;
                p.object = &CopySubtree(tpl, scene, map);
            } else {
                ctx.SetPlace(objectLabel, "");
                count(1);
                // A plain object without a "name" is called after its id, or "Object" when it has
                // none.
                std::string name = objectLabel[0] == '#' ? "Object" : objectLabel;
                if (const Json* n = Member(j, "name")) {
                    ctx.SetPlace(objectLabel, "name");
                    name = ReadString(*n, ctx);
                }
                p.object = scene.CreateObject(std::move(name));
                // The transform is replaced before the parent and field passes, as these work on
                // the transform the object has by then.
                if (const Json* t = Member(j, "transform"); t && t->is_object() && t->contains("type")) {
                    ctx.SetPlace(objectLabel, "transform.type");
                    std::string typeName = ReadString((*t)["type"], ctx);
                    const ComponentType* type = registry.Find(typeName);
                    if (!type) ctx.Fail("unknown transform type '" + typeName + "'");
                    std::unique_ptr<Component> created = type->create();
                    // `created` still owns the component here, so a wrong type is freed when Fail
                    // throws. Ownership is released only once the cast is known to hold.
                    if (!dynamic_cast<Transform*>(created.get()))
                        ctx.Fail("'" + typeName + "' is not a transform type");
                    std::unique_ptr<Transform> transform(static_cast<Transform*>(created.release()));
                    p.object->ReplaceTransform(std::move(transform), *type->info);
                    p.transformType = type;
                }
            }
        });
        // Nothing more is made once the limit is passed; the objects so far are still checked.
        if (tooMany) break;
        // Reached without an object only in a check. The empty one keeps the id resolvable, so
        // parents and references that name it do not add errors of their own.
        if (!p.object) p.object = scene.CreateObject(objectLabel);
        // A prefab that could not be placed has nothing for its overrides to apply to.
        p.overridable = placed && prefab;
        SceneObject& o = *p.object;
        // A plain object has had its name read when it was made, and a second read would report a
        // bad name twice. A placed prefab without a "name" keeps the template's.
        if (const Json* n = Member(j, "name"); n && prefab)
            Step(errors, [&] {
                ctx.SetPlace(objectLabel, "name");
                o.SetName(ReadString(*n, ctx));
            });
        if (const Json* tag = Member(j, "tag"))
            Step(errors, [&] {
                ctx.SetPlace(objectLabel, "tag");
                o.SetTag(ReadString(*tag, ctx));
            });
        if (const Json* layer = Member(j, "layer"))
            Step(errors, [&] {
                ctx.SetPlace(objectLabel, "layer");
                // FitsIn comes before get<int>, so an integer too large for int is not narrowed
                // into a valid layer. A number outside the range falls through to LayerNamed,
                // which gives -1 for anything but a string, and so ends in the error.
                if (layer->is_number_integer() && detail::FitsIn<int>(*layer) && layer->get<int>() >= 0 &&
                    layer->get<int>() < Layers::kCount)
                    o.SetLayer(layer->get<int>());
                else if (const int named = LayerNamed(*layer); named >= 0)
                    o.SetLayer(named);
                else
                    ctx.Fail("unknown layer " + JsonExcerpt(*layer));
            });
        if (const Json* active = Member(j, "active"))
            Step(errors, [&] {
                ctx.SetPlace(objectLabel, "active");
                if (!active->is_boolean()) ctx.Fail("expected true or false");
                o.SetActive(active->get<bool>());
            });
        if (const Json* components = Member(j, "components")) {
            ctx.SetPlace(objectLabel, "components");
            if (Step(errors, [&] {
                    if (!components->is_array()) ctx.Fail("expected an array of components");
                }))
                for (size_t c = 0; c < components->size(); ++c)
                    Step(errors, [&] {
                        const Json& cj = (*components)[c];
                        ctx.SetPlace(objectLabel, "components[" + std::to_string(c) + "]");
                        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
                            ctx.Fail("expected an object with a \"type\"");
                        std::string typeName = cj["type"].get<std::string>();
                        const ComponentType* type = registry.Find(typeName);
                        if (!type) ctx.Fail("unknown component type '" + typeName + "'");
                        // Added only after all checks, so a faulty entry leaves no component
                        // behind. The fields wait for the third pass, since they may refer to
                        // objects further down the file.
                        Component* component = type->AddTo(o);
                        p.components.push_back({&cj, component, type});
                    });
        }
        if (objectLabel[0] != '#') ids[objectLabel] = &o;
        pending.push_back(std::move(p));
    }

    // 2. Parents, in file order so children keep the order they are written in. Cycles and
    // nesting beyond the limit are found first, in one pass, so that no deep or cyclic
    // hierarchy is ever made (or walked).
    std::unordered_map<const SceneObject*, size_t> indexOf;
    // Turns a resolved object back into its index. Ids and `pending` are filled together at the
    // end of the first pass, so the at() below finds each object that an id resolves to.
    for (size_t i = 0; i < pending.size(); ++i) indexOf.emplace(pending[i].object, i);
    std::vector<size_t> parentOf(pending.size(), kNoParent);
    for (size_t i = 0; i < pending.size(); ++i) {
        const Json* parent = Member(*pending[i].json, "parent");
        if (!parent || parent->is_null()) continue;
        Step(errors, [&] {
            ctx.SetPlace(pending[i].label, "parent");
            parentOf[i] = indexOf.at(&ctx.ResolveObject(ReadString(*parent, ctx)));
        });
    }
    const std::vector<size_t> depth = NestingDepths(parentOf);
    // The deepest level an object reaches with what it brings along. A prefab of height 4 placed
    // at depth 3 reaches 3 + 4 - 1 = 6, as its root is itself on level 3. Cycle members count as
    // depth 1.
    auto nesting = [&](size_t i) { return std::max<size_t>(depth[i], 1) + pending[i].height - 1; };
    for (size_t i = 0; i < pending.size(); ++i) {
        if (parentOf[i] == kNoParent) continue;
        PendingObject& p = pending[i];
        Step(errors, [&] {
            ctx.SetPlace(p.label, "parent");
            const std::string& parentLabel = pending[parentOf[i]].label;
            // Only members of a cycle have depth 0. If two objects name each other as parent, a
            // check reports both, and both stay roots.
            if (depth[i] == 0) ctx.Fail("parent cycle: '" + parentLabel + "' is this object or one of its children");
            // Named once, where the limit is crossed; what lies deeper is left unparented.
            if (nesting(i) > SceneLoader::kMaxNestingDepth) {
                // If the limit were 100, a chain of 103 plain objects would be reported at the
                // 101st only; the 102nd and 103rd return here because their parents are already
                // beyond it.
                if (nesting(parentOf[i]) > SceneLoader::kMaxNestingDepth) return;
                ctx.Fail("objects nest " + std::to_string(nesting(i)) + " deep here; the limit is " +
                         std::to_string(SceneLoader::kMaxNestingDepth));
            }
            p.object->GetTransform().SetParent(&pending[parentOf[i]].object->GetTransform(), false);
        });
    }

    // 3. Transforms and fields (references resolve now that every object exists).
    for (PendingObject& p : pending) {
        if (const Json* t = Member(*p.json, "transform"))
            Step(errors, [&] { ApplyTransform(*t, p.object->GetTransform(), p.transformType, ctx, p.label, errors); });
        for (PendingComponent& c : p.components)
            ApplyFields(*c.fields, *c.component, *c.type, ctx, p.label, {"type", "enabled"}, errors);
        for (PendingComponent& c : p.components) {
            // "enabled" is not a component field, so ApplyFields skips it, and it is set once all
            // the object's own components have their fields.
            if (const Json* enabled = Member(*c.fields, "enabled"))
                Step(errors, [&] {
                    ctx.SetPlace(p.label, c.type->name + ".enabled");
                    if (!enabled->is_boolean()) ctx.Fail("expected true or false");
                    c.component->SetEnabled(enabled->get<bool>());
                });
        }
        const Json* overrides = Member(*p.json, "overrides");
        if (!overrides) continue;
        ctx.SetPlace(p.label, "overrides");
        if (!Step(errors,
                  [&] {
                      if (!Member(*p.json, "prefab")) ctx.Fail("overrides apply to prefab instances only");
                      if (!overrides->is_object())
                          ctx.Fail("expected {\"Component\": {fields}} or {\"Child/Path:Component\": {...}}");
                  }) ||
            !p.overridable)
            continue;
        for (auto it = overrides->begin(); it != overrides->end(); ++it) {
            Component* component = nullptr;
            const ComponentType* type = nullptr;
            Step(errors, [&] {
                const std::string& key = it.key();
                // "Body/Arm:Collider" splits into the child path "Body/Arm" and the type
                // "Collider". A key without a colon means a component on the prefab's root.
                size_t colon = key.rfind(':');
                std::string path = colon == std::string::npos ? "" : key.substr(0, colon);
                std::string typeName = colon == std::string::npos ? key : key.substr(colon + 1);
                ctx.SetPlace(p.label, "overrides." + key);
                SceneObject* target = p.object;
                if (!path.empty()) {
                    Transform* found = p.object->GetTransform().Find(path);
                    if (!found) ctx.Fail("the prefab has no child '" + path + "'");
                    target = &found->Owner();
                }
                type = registry.Find(typeName);
                if (!type) ctx.Fail("unknown component type '" + typeName + "'");
                component = type->FirstOn(*target);
                if (!component) ctx.Fail("the prefab object has no " + typeName);
                if (!it->is_object()) {
                    // With an error list the code after this Step still runs, and a component left
                    // set would have its fields read from a value that is not an object.
                    component = nullptr;
                    ctx.Fail("expected an object of fields");
                }
            });
            // Outside the Step above because ApplyFields makes one for each field.
            if (component) ApplyFields(*it, *component, *type, ctx, p.label, {}, errors);
        }
    }

    // 4. Derived data, once the fields are in.
    std::vector<SceneObject*> roots;
    // Roots keep the file's order. Validation starts from them and reaches the rest through their
    // children, so a component's OnValidate runs after the fields and overrides of the whole file
    // are in.
    for (PendingObject& p : pending)
        if (!p.object->GetTransform().Parent()) roots.push_back(p.object);
    for (SceneObject* root : roots) Validate(*root, label, pending, errors);
    return roots;
}

}  // namespace

// The first ContentError ends the build, and the objects made up to then stay in `scene`; the
// caller has to deal with them.
std::vector<SceneObject*> SceneLoader::Build(Scene& scene, const Json& document, const std::string& label,
                                             PrefabLibrary& prefabs) {
    return BuildObjects(scene, document, label, prefabs, nullptr);
}

std::vector<std::string> SceneLoader::Check(Scene& scene, const Json& document, const std::string& label,
                                            PrefabLibrary& prefabs) {
    std::vector<std::string> errors;
    // The outer Step catches what BuildObjects cannot pass by, such as a document that is not an
    // object. A prefab is still loaded through Build, so a faulty one gives its first error only.
    // An empty result means that no ContentError was found.
    Step(&errors, [&] { BuildObjects(scene, document, label, prefabs, &errors); });
    return errors;
}

// ---- prefabs ----------------------------------------------------------------------------

PrefabLibrary::PrefabLibrary(Runtime& runtime) : runtime_(runtime) {}
// Defined here because the header only declares Scene, and destroying a unique_ptr to it needs the
// complete type.
PrefabLibrary::~PrefabLibrary() = default;

namespace {
// Counted without recursion: a template is at most kMaxNestingDepth deep, but cheap either way.
PrefabLibrary::Extent Measure(const SceneObject& root) {
    PrefabLibrary::Extent extent;
    std::vector<std::pair<const Transform*, size_t>> stack{{&root.GetTransform(), 1}};
    while (!stack.empty()) {
        // Copied out before pop_back, which would leave a reference dangling. For a root with two
        // children, one of which has a child, the loop counts 4 objects and a height of 3.
        auto [t, level] = stack.back();
        stack.pop_back();
        ++extent.objects;
        extent.height = std::max(extent.height, level);
        for (size_t i = 0; i < t->ChildCount(); ++i) stack.emplace_back(&t->Child(i), level + 1);
    }
    return extent;
}
}  // namespace

SceneObject& PrefabLibrary::Get(const std::string& path) {
    auto found = prefabs_.find(path);
    // Only a template with exactly one root is stored, so Root(0) is the whole prefab.
    if (found != prefabs_.end()) return found->second.holder->Root(0);
    if (auto failed = failed_.find(path); failed != failed_.end()) throw ContentError(failed->second);
    // `loading_` holds the paths whose Get is still running further up the stack. If a.json places
    // b.json and that places a.json, the inner call for a.json throws here; the error then fails
    // b.json and a.json in turn, and both are kept in `failed_`.
    if (loading_.count(path)) throw ContentError(path + ": the prefab places itself (a prefab cycle)");
    if (std::string problem = ContentPathProblem(path); !problem.empty()) throw ContentError(path + ": " + problem);
    loading_.insert(path);
    // Takes the path out of `loading_` on return and on a throw alike; left in, it would make a
    // later call look like a cycle. `key` refers to the parameter, so this must not outlive the
    // call.
    struct Done {
        std::set<std::string>& set;
        const std::string& key;
        ~Done() { set.erase(key); }
    } done{loading_, path};
    auto holder = std::make_unique<Scene>(path, -1);
    holder->template_ = true;
    try {
        Json document = SceneLoader::ParseFile(runtime_.ContentRoot() / path, path);
        std::vector<SceneObject*> roots = SceneLoader::Build(*holder, document, path, *this);
        if (roots.size() != 1)
            throw ContentError(path + ": a prefab has exactly one root object, this one has " +
                               std::to_string(roots.size()));
        SceneObject& root = *roots[0];
        // Stored only once it is complete, so a failed load leaves no entry. Moving `holder`
        // passes on the pointer and leaves the Scene where it is, so `root` stays valid for
        // Measure and for the caller.
        prefabs_[path] = Template{std::move(holder), Measure(root)};
        return root;
    } catch (const ContentError& e) {
        // Content does not change under a runtime: every later placement fails the same way.
        failed_.emplace(path, e.what());
        throw;
    }
}

}  // namespace engine
