#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldTraits.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "track/PoolObject.h"

// The designer's list of effect templates and copy counts; builds their pools in the
// PoolManager on its first frame, in list order.
class PoolGenerator : public engine::Component {
public:
    // One entry of the list. In content: {"name": "...", "template": ref, "count": n}.
    struct PoolData {
        std::string name;                   // label, filled in from the template's name
        engine::Ref<PoolObject> template_;  // the template to copy ("template" in content)
        int32_t count = 0;                  // number of copies
    };

    std::vector<PoolData> pools;

    ENGINE_FIELDS(PoolGenerator, pools)

    void OnValidate() override;
    void Start() override;

private:
    void CreatePools();
};

namespace engine {
template <>
struct FieldTraits<PoolGenerator::PoolData> {
    static void Read(const Json& j, PoolGenerator::PoolData& v, LoadContext& ctx);
    static void Remap(PoolGenerator::PoolData& v, const RemapTable& map) {
        FieldTraits<Ref<PoolObject>>::Remap(v.template_, map);
    }
};
}  // namespace engine
