/*
 * Turns a content list into pools: Read parses one entry, OnValidate relabels the entries from
 * their templates, and Start passes each template and count to the PoolManager.
 */
#include "track/PoolGenerator.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "track/PoolManager.h"

void engine::FieldTraits<PoolGenerator::PoolData>::Read(const Json& j, PoolGenerator::PoolData& v, LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected a pool entry {\"name\": ..., \"template\": ..., \"count\": n}");
    // Parsed into a fresh entry and moved to v at the end, so a member absent from the content
    // gets its default, such as count 0, instead of v's earlier value.
    PoolGenerator::PoolData entry;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "name")
            FieldTraits<std::string>::Read(*it, entry.name, ctx);
        else if (it.key() == "template")
            FieldTraits<Ref<PoolObject>>::Read(*it, entry.template_, ctx);
        else if (it.key() == "count")
            FieldTraits<int32_t>::Read(*it, entry.count, ctx);
        else
            ctx.Fail("unknown pool entry member '" + it.key() + "' (name, template, count)");
    }
    v = std::move(entry);
}

void PoolGenerator::OnValidate() {
    // This overwrites a name given in the content, and an entry without a template ends up with an
    // empty label.
    for (PoolData& entry : pools) entry.name = entry.template_ ? entry.template_->Owner().Name() : std::string();
}

void PoolGenerator::Start() { CreatePools(); }

void PoolGenerator::CreatePools() {
    PoolManager* manager = PoolManager::Instance();
    if (!manager) return;
    for (const PoolData& entry : pools) {
        if (!entry.template_) {
            engine::Log::Error(
                "PoolGenerator on '" + Owner().Name() + "': the entry '" + entry.name + "' has no template", this);
            continue;
        }
        // Two entries with the same template do not add up: counts 5 and then 10 leave a pool of
        // 5.
        manager->CreatePool(entry.template_->Owner(), entry.count);
    }
}
