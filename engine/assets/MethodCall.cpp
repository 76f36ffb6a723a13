/*
 * Reads a method call from content, checks it, and makes it later on. Read resolves the target,
 * the component type and the method once and keeps them, so a wrong name is a content error at
 * load time. Invoke then looks up only the component, which may have gone since.
 */
#include "engine/assets/MethodCall.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonExcerpt.h"

namespace engine {

void MethodCall::Invoke() const {
    SceneObject* object = target.Get();
    // Read sets `type` and `method` together, so a method that is set means `type` can be used
    // below. A default MethodCall has neither and does nothing.
    if (!object || !method) return;
    if (Component* c = type->FirstOn(*object)) method->call(*c, argument.Get());
}

void FieldTraits<MethodCall>::Read(const Json& j, MethodCall& v, LoadContext& ctx) {
    if (!j.is_object() || !j.contains("target") || !j.contains("method") || !j["method"].is_string())
        ctx.Fail("expected a call {\"target\": id, \"method\": \"Type.Method\", \"argument\": id}, got " +
                 JsonExcerpt(j));
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "target" && it.key() != "method" && it.key() != "argument")
            ctx.Fail("unknown call member '" + it.key() + "' (target, method, argument)");
    // Filled apart from `v`, which is assigned only after the last check, so a failed read leaves
    // `v` as it was.
    MethodCall call;
    FieldTraits<Ref<SceneObject>>::Read(j["target"], call.target, ctx);
    if (!call.target) ctx.Fail("a call needs a target object");
    const std::string name = j["method"].get<std::string>();
    // Split at the last dot: "GameManager.BossFight" gives the type "GameManager" and the method
    // "BossFight".
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) ctx.Fail("the method '" + name + "' is not written \"Type.Method\"");
    const std::string typeName = name.substr(0, dot);
    call.type = ComponentRegistry::Instance().Find(typeName);
    if (!call.type) ctx.Fail("unknown component type '" + typeName + "'");
    call.method = call.type->FindMethod(name.substr(dot + 1));
    if (!call.method) ctx.Fail("'" + name + "' is not a method that content may call");
    if (!call.type->FirstOn(*call.target))
        ctx.Fail("object '" + call.target->Name() + "' has no " + typeName + " to call " + name + " on");
    if (call.method->argument) {
        if (!j.contains("argument")) ctx.Fail(name + " takes an argument object");
        FieldTraits<Ref<SceneObject>>::Read(j["argument"], call.argument, ctx);
        if (!call.argument || !call.method->accepts(*call.argument)) {
            const ComponentType* wanted = ComponentRegistry::Instance().Find(*call.method->argument);
            ctx.Fail("the argument of " + name + " needs a " +
                     (wanted ? wanted->name : std::string("component of its type")));
        }
    } else if (j.contains("argument") && !j["argument"].is_null()) {
        ctx.Fail(name + " takes no argument");
    }
    v = call;
}

}  // namespace engine
