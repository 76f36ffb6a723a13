#include "engine/assets/SceneLoader.h"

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
    std::string place = file_;
    if (!objectId_.empty()) place += ": object '" + objectId_ + "'";
    if (!field_.empty()) place += ": field '" + field_ + "'";
    return place;
}

void LoadContext::Fail(std::string_view message) const { throw ContentError(Place() + ": " + std::string(message)); }

SceneObject& LoadContext::ResolveObject(const std::string& id) const {
    auto it = objects_.find(id);
    if (it == objects_.end()) Fail("no object with id '" + id + "' in this file");
    return *it->second;
}

SceneObject& LoadContext::ResolvePrefab(const std::string& path) const {
    if (!prefabs_) Fail("prefab references are not available here");
    try {
        return prefabs_->Get(path);
    } catch (const ContentError& e) {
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
        throw ContentError(label + ": invalid JSON: " + e.what());
    }
}

// ---- building ---------------------------------------------------------------------------

namespace {
const std::unordered_set<std::string> kObjectKeys = {"id",     "name",      "tag",        "layer",
                                                     "active", "parent",    "transform",  "components",
                                                     "prefab", "overrides", "comment"};

struct PendingComponent {
    const Json* fields;
    Component* component;
    const ComponentType* type;
};

struct PendingObject {
    const Json* json;
    std::string label;  // the id, or "#index" when it has none
    SceneObject* object;
    std::vector<PendingComponent> components;
    const ComponentType* transformType = nullptr;
    bool overridable = true;  // the prefab was placed, so its overrides have objects to apply to
};

// Runs one step of a build. Without an error list a ContentError goes on up and stops the load;
// with one it is recorded and the step reports failure, so a check can go on past it.
template <class Fn>
bool Step(std::vector<std::string>* errors, Fn&& fn) {
    if (!errors) {
        fn();
        return true;
    }
    try {
        fn();
        return true;
    } catch (const ContentError& e) {
        errors->push_back(e.what());
        return false;
    }
}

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

void ApplyTransformField(Json::const_iterator it, Transform& t, const ComponentType* type, LoadContext& ctx,
                         const std::string& label) {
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
    for (auto it = j.begin(); it != j.end(); ++it)
        Step(errors, [&] { ApplyTransformField(it, t, type, ctx, label); });
}

// Where a validation error is: the file, the object (by its label in the file, an id or
// "#index", and its name when that differs; children of a prefab by name) and the field.
std::string ValidationPlace(const SceneObject& object, const std::string& field, const std::string& file,
                            const std::unordered_map<const SceneObject*, std::string>& labels) {
    auto it = labels.find(&object);
    std::string place = file + ": object '" + (it == labels.end() ? object.Name() : it->second) + "'";
    if (it != labels.end() && it->second != object.Name()) place += " named '" + object.Name() + "'";
    return place + ": field '" + field + "'";
}

void ValidateComponent(SceneObject& object, Component& c, const std::string& file,
                       const std::unordered_map<const SceneObject*, std::string>& labels) {
    try {
        c.OnValidate();
    } catch (const InvalidFieldError& e) {
        throw ContentError(ValidationPlace(object, e.Field(), file, labels) + ": " + e.Problem());
    } catch (const std::exception& e) {
        throw ContentError(ValidationPlace(object, std::string(c.TypeName()), file, labels) +
                           ": OnValidate failed: " + e.what());
    }
}

void Validate(SceneObject& object, const std::string& file,
              const std::unordered_map<const SceneObject*, std::string>& labels, std::vector<std::string>* errors) {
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
    std::unordered_map<std::string, SceneObject*> ids;
    LoadContext ctx(label, ids, &prefabs);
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

    // 1. Objects and their (default) components.
    for (size_t i = 0; i < objects->size(); ++i) {
        const Json& j = (*objects)[i];
        std::string objectLabel = "#" + std::to_string(i);
        ctx.SetPlace(objectLabel, "");
        if (!Step(errors, [&] {
                if (!j.is_object()) ctx.Fail("expected an object");
            }))
            continue;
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
        const bool placed = Step(errors, [&] {
            if (prefab) {
                ctx.SetPlace(objectLabel, "prefab");
                SceneObject& tpl = ctx.ResolvePrefab(ReadString(*prefab, ctx));
                RemapTable map;
                p.object = &CopySubtree(tpl, scene, map);
            } else {
                std::string name = objectLabel[0] == '#' ? "Object" : objectLabel;
                if (const Json* n = Member(j, "name")) {
                    ctx.SetPlace(objectLabel, "name");
                    name = ReadString(*n, ctx);
                }
                p.object = scene.CreateObject(std::move(name));
                if (const Json* t = Member(j, "transform"); t && t->is_object() && t->contains("type")) {
                    ctx.SetPlace(objectLabel, "transform.type");
                    std::string typeName = ReadString((*t)["type"], ctx);
                    const ComponentType* type = registry.Find(typeName);
                    if (!type) ctx.Fail("unknown transform type '" + typeName + "'");
                    std::unique_ptr<Component> made = type->create();
                    auto* asTransform = dynamic_cast<Transform*>(made.get());
                    if (!asTransform) ctx.Fail("'" + typeName + "' is not a transform type");
                    made.release();
                    p.object->ReplaceTransform(std::unique_ptr<Transform>(asTransform), *type->info);
                    p.transformType = type;
                }
            }
        });
        if (!p.object) p.object = scene.CreateObject(objectLabel);
        // A prefab that could not be placed has nothing for its overrides to apply to.
        p.overridable = placed && prefab;
        SceneObject& o = *p.object;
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
                        Component* made = type->AddTo(o);
                        p.components.push_back({&cj, made, type});
                    });
        }
        if (objectLabel[0] != '#') ids[objectLabel] = &o;
        pending.push_back(std::move(p));
    }

    // 2. Parents, in file order so children keep the order they are written in.
    for (PendingObject& p : pending) {
        const Json* parent = Member(*p.json, "parent");
        if (!parent || parent->is_null()) continue;
        Step(errors, [&] {
            ctx.SetPlace(p.label, "parent");
            SceneObject& target = ctx.ResolveObject(ReadString(*parent, ctx));
            if (target.GetTransform().IsChildOf(p.object->GetTransform()))
                ctx.Fail("parent cycle: '" + ReadString(*parent, ctx) + "' is this object or one of its children");
            p.object->GetTransform().SetParent(&target.GetTransform(), false);
        });
    }

    // 3. Transforms and fields (references resolve now that every object exists).
    for (PendingObject& p : pending) {
        if (const Json* t = Member(*p.json, "transform"))
            Step(errors, [&] { ApplyTransform(*t, p.object->GetTransform(), p.transformType, ctx, p.label, errors); });
        for (PendingComponent& c : p.components)
            ApplyFields(*c.fields, *c.component, *c.type, ctx, p.label, {"type", "enabled"}, errors);
        for (PendingComponent& c : p.components) {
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
        if (!Step(errors, [&] {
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
                    component = nullptr;
                    ctx.Fail("expected an object of fields");
                }
            });
            if (component) ApplyFields(*it, *component, *type, ctx, p.label, {}, errors);
        }
    }

    // 4. Derived data, once the fields are in.
    std::vector<SceneObject*> roots;
    for (PendingObject& p : pending)
        if (!p.object->GetTransform().Parent()) roots.push_back(p.object);
    std::unordered_map<const SceneObject*, std::string> labels;
    for (const PendingObject& p : pending) labels.emplace(p.object, p.label);
    for (SceneObject* root : roots) Validate(*root, label, labels, errors);
    return roots;
}

}  // namespace

std::vector<SceneObject*> SceneLoader::Build(Scene& scene, const Json& document, const std::string& label,
                                             PrefabLibrary& prefabs) {
    return BuildObjects(scene, document, label, prefabs, nullptr);
}

std::vector<std::string> SceneLoader::Check(Scene& scene, const Json& document, const std::string& label,
                                            PrefabLibrary& prefabs) {
    std::vector<std::string> errors;
    Step(&errors, [&] { BuildObjects(scene, document, label, prefabs, &errors); });
    return errors;
}

// ---- prefabs ----------------------------------------------------------------------------

PrefabLibrary::PrefabLibrary(Runtime& runtime) : runtime_(runtime) {}
PrefabLibrary::~PrefabLibrary() = default;

SceneObject& PrefabLibrary::Get(const std::string& path) {
    auto found = prefabs_.find(path);
    if (found != prefabs_.end()) return found->second->Root(0);
    if (loading_.count(path)) throw ContentError(path + ": the prefab places itself (a prefab cycle)");
    if (std::string problem = ContentPathProblem(runtime_.ContentRoot(), path); !problem.empty())
        throw ContentError(path + ": " + problem);
    loading_.insert(path);
    struct Done {
        std::set<std::string>& set;
        const std::string& key;
        ~Done() { set.erase(key); }
    } done{loading_, path};
    auto holder = std::make_unique<Scene>(path, -1);
    holder->template_ = true;
    Json document = SceneLoader::ParseFile(runtime_.ContentRoot() / path, path);
    std::vector<SceneObject*> roots = SceneLoader::Build(*holder, document, path, *this);
    if (roots.size() != 1) throw ContentError(path + ": a prefab has exactly one root object, this one has " + std::to_string(roots.size()));
    SceneObject& root = *roots[0];
    prefabs_[path] = std::move(holder);
    return root;
}

}  // namespace engine
