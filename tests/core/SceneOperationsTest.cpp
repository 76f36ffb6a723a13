// Scene operations that overlap or fail, and copies of templates.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "Probe.h"
#include "engine/assets/PrefabLibrary.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/HeadlessFixture.h"

using namespace engine;

namespace {

// Derived data that cannot be computed: game code throwing from OnValidate.
class BrokenValidate : public Component {
public:
    // Throws whatever its values are, so loading scenes/broken.json fails at this hook although
    // its JSON is well formed.
    void OnValidate() override { throw std::runtime_error("bricks do not fit"); }
};

// The EnumNames specialization at the end of the file lists these in the same order, so 0 to 2 are
// the valid numbers.
enum class Lane { Left, Middle, Right };
// Has no names, and its byte-wide type cannot hold more than 255.
enum class Raw : uint8_t { A, B };

class Counts : public Component {
public:
    int count = 0;
    unsigned limit = 0;
    Lane lane = Lane::Left;
    Raw raw = Raw::A;
    // Lists the members a scene file may set; load errors give them back as 'Counts.count' and so
    // on.
    ENGINE_FIELDS(Counts, count, limit, lane, raw)
};

class SceneOperationsTest : public testing_support::HeadlessFixture {
protected:
    // The files come first because LoadBuildList reports a listed scene whose file is missing. The
    // list fixes the build indices the tests use: main 0, level 1, broken 2. Main alone is loaded
    // here, so the broken scene causes no error until a test asks for it.
    SceneOperationsTest() {
        SetContentRoot(content.Path());
        content.Write("build.json", R"({"scenes": ["scenes/main.json", "scenes/level.json", "scenes/broken.json"]})");
        content.Write("scenes/main.json", R"({"objects": [{"id": "manager"}]})");
        content.Write("scenes/level.json", R"({"objects": [{"id": "ground"}]})");
        content.Write("scenes/broken.json",
                      R"({"objects": [{"id": "wall", "components": [{"type": "BrokenValidate"}]}]})");
        content.Write("prefabs/coin.json", R"({"objects": [
            {"id": "coin", "components": [{"type": "Probe", "label": "coin", "other": "spark"}]},
            {"id": "spark", "parent": "coin"}]})");
        Scenes().LoadBuildList();
        Scenes().LoadSceneNow(0);
        Probe::Journal().clear();
    }
    testing_support::TempDir content;
};

TEST_F(SceneOperationsTest, UnloadAskedWhileTheLoadOfThatSceneIsPendingUnloadsIt) {
    // Both requests are made before a frame runs, so scene 1 does not exist yet when its unload is
    // asked. The unload has to let the load finish and then find its scene, within the one step.
    auto load = Scenes().LoadSceneAsync(1, LoadSceneMode::Additive);
    auto unload = Scenes().UnloadSceneAsync(1);
    Step(1);
    EXPECT_TRUE(load->Succeeded());
    EXPECT_TRUE(unload->Succeeded()) << unload->Error();
    EXPECT_EQ(Scenes().SceneCount(), 1);
    EXPECT_EQ(Scenes().FindByBuildIndex(1), nullptr);
}

TEST_F(SceneOperationsTest, AThrowingValidateIsALoadErrorThatLeavesTheScenesAsTheyWere) {
    // Single mode replaces main on success, so finding the same address afterwards shows that the
    // old scene was kept.
    Scene* main = &Scenes().GetSceneAt(0);
    auto op = Scenes().LoadSceneAsync(2, LoadSceneMode::Single);
    // The asynchronous path keeps the exception on the operation; the direct LoadSceneNow at the
    // end of the test throws a ContentError instead.
    ASSERT_NO_THROW(Step(1));
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Succeeded());
    EXPECT_NE(op->Error().find("scenes/broken.json"), std::string::npos) << op->Error();
    EXPECT_NE(op->Error().find("'wall'"), std::string::npos) << op->Error();
    EXPECT_NE(op->Error().find("bricks do not fit"), std::string::npos) << op->Error();
    ASSERT_EQ(Scenes().SceneCount(), 1);
    EXPECT_EQ(&Scenes().GetSceneAt(0), main);
    EXPECT_NE(Find("manager"), nullptr);
    EXPECT_THROW(Scenes().LoadSceneNow(2), ContentError);
}

TEST_F(SceneOperationsTest, InstantiatingAPrefabTemplateGivesALiveCopyWithItsReferencesRemapped) {
    SceneObject& tpl = Runtime().GetSystem<PrefabLibrary>().Get("prefabs/coin.json");
    // Cleared once the library has the template, so the journal below holds the copy's hooks
    // alone.
    Probe::Journal().clear();
    SceneObject* copy = Instantiate(tpl);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->ActiveInHierarchy());
    EXPECT_EQ(&copy->GetScene(), Scenes().ActiveScene());
    Probe* probe = copy->GetComponent<Probe>();
    // The prefab says 'spark'; the copy must point at its own child and not at the template's.
    EXPECT_EQ(probe->other.Get(), &copy->GetTransform().Child(0).Owner());
    EXPECT_EQ(Probe::Journal(), (std::vector<std::string>{"coin.Awake", "coin.OnEnable"}));
    EXPECT_FALSE(tpl.GetComponent<Probe>()->HasStarted());
    Step(1);
    EXPECT_EQ(probe->updates, 1);
    EXPECT_EQ(tpl.GetComponent<Probe>()->updates, 0);
}

TEST_F(SceneOperationsTest, InstantiatingAComponentReturnsTheCopyOfThatComponent) {
    Scene& scene = LoadScene(R"({"objects": [
        {"id": "pair", "components": [{"type": "Probe", "label": "first"}, {"type": "Probe", "label": "second"}]}]})");
    std::vector<Probe*> probes;
    scene.Find("pair")->GetComponents(probes);
    ASSERT_EQ(probes.size(), 2u);
    // Two components of one type share the object, so a lookup by type would find the first. The
    // label shows that the second was returned.
    Probe* copy = Instantiate(*probes[1]);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, probes[1]);
    EXPECT_EQ(copy->label, "second");
}

TEST_F(SceneOperationsTest, APrefabTemplateCannotBeDestroyed) {
    SceneObject& tpl = Runtime().GetSystem<PrefabLibrary>().Get("prefabs/coin.json");
    Ref<SceneObject> ref(&tpl);
    Destroy(&tpl);
    Destroy(tpl.GetComponent<Probe>());
    // Destruction is deferred, so the template's survival means nothing until a step has run.
    Step(1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "prefab"));
    ASSERT_TRUE(ref);
    EXPECT_NE(ref->GetComponent<Probe>(), nullptr);
    SceneObject& again = Runtime().GetSystem<PrefabLibrary>().Get("prefabs/coin.json");
    EXPECT_EQ(&again, &tpl);
    EXPECT_NE(Instantiate(again), nullptr);
}

TEST_F(SceneOperationsTest, InstantiatingAnInactiveTemplateWakesTheCopyOnActivation) {
    Scene& scene = LoadScene(R"({"objects": [
        {"id": "row", "active": false, "components": [{"type": "Probe", "label": "row"}]}]})");
    Probe::Journal().clear();
    SceneObject* copy = Instantiate(*scene.Find("row"));
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_TRUE(Probe::Journal().empty());
    // The inactive copy has had no Awake yet; this first activation runs it, followed by OnEnable.
    copy->SetActive(true);
    EXPECT_EQ(Probe::Journal(), (std::vector<std::string>{"row.Awake", "row.OnEnable"}));
}

TEST_F(SceneOperationsTest, InstantiateKeepsARectTransformAndItsLayout) {
    Scene& scene = LoadScene(R"({"objects": [
        {"id": "panel", "transform": {"type": "RectTransform", "anchoredPosition": [10, 20], "sizeDelta": [30, 40]}},
        {"id": "label", "parent": "panel", "transform": {"type": "RectTransform", "anchoredPosition": [1, 2]}}]})");
    SceneObject* panel = scene.Find("panel");
    Transform* parent = &Scenes().GetSceneAt(0).Find("manager")->GetTransform();
    SceneObject* copy = Instantiate(*panel, parent);
    ASSERT_NE(copy, nullptr);
    auto* rect = dynamic_cast<RectTransform*>(&copy->GetTransform());
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->AnchoredPosition(), Vector2(10, 20));
    EXPECT_EQ(rect->SizeDelta(), Vector2(30, 40));
    EXPECT_EQ(rect->Parent(), parent);
    auto* child = dynamic_cast<RectTransform*>(&rect->Child(0));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->AnchoredPosition(), Vector2(1, 2));
    EXPECT_EQ(child->Parent(), rect);
}

TEST_F(SceneOperationsTest, SetParentAcrossScenesMovesTheSubtreeAndFollowsTheNewParentsActivation) {
    Scene& level = Scenes().LoadSceneNow(1, LoadSceneMode::Additive);
    Scene& main = Scenes().GetSceneAt(0);
    SceneObject* ground = level.Find("ground");
    SceneObject* manager = main.Find("manager");
    SceneObject* child = level.CreateObject("child", &ground->GetTransform());
    child->AddComponent<Probe>()->label = "child";
    // Switched off before the move, so the active subtree is deactivated by its new parent: one
    // OnDisable, with no second Awake.
    manager->SetActive(false);
    Probe::Journal().clear();
    ASSERT_TRUE(ground->GetTransform().SetParent(&manager->GetTransform()));
    EXPECT_EQ(&ground->GetScene(), &main);
    EXPECT_EQ(&child->GetScene(), &main);
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_EQ(Probe::Journal(), std::vector<std::string>{"child.OnDisable"});
    auto unload = Scenes().UnloadSceneAsync(level);
    Step(1);
    Ref<SceneObject> childRef(child);
    EXPECT_TRUE(childRef);  // moved away before the unload
    manager->SetActive(true);
    EXPECT_TRUE(child->ActiveInHierarchy());
}

TEST_F(SceneOperationsTest, AWeakReferenceStaysNullWhenItsSlotIsReused) {
    SceneObject* first = SceneObject::Create("first");
    Ref<SceneObject> ref(first);
    uint32_t slot = first->Slot();
    Destroy(first);
    Step(1);
    SceneObject* second = SceneObject::Create("second");
    // Without the reuse the checks below would prove nothing, hence the assert. The old reference
    // must tell the two objects apart by more than the slot number.
    ASSERT_EQ(second->Slot(), slot);
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(SceneOperationsTest, WholeNumbersOutOfTheFieldsRangeAreLoadErrors) {
    struct Case {
        const char* fields;
        const char* field;
    };
    // Values that a plain cast would let through: 4294967297 is 2^32 + 1 and becomes 1 in 32 bits,
    // -1 becomes 4294967295 when unsigned, and 256 becomes 0 in a byte. Lane 7 fits the enum's int
    // but lies past its last enumerator.
    const Case cases[] = {
        {R"("count": 4294967297)", "count"}, {R"("limit": -1)", "limit"}, {R"("lane": 7)", "lane"},
        {R"("lane": -1)", "lane"},           {R"("raw": 256)", "raw"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        std::string text =
            std::string(R"({"objects": [{"id": "o", "components": [{"type": "Counts", )") + c.fields + "}]}]}";
        // A try block instead of EXPECT_THROW, because the message is searched for the file, the
        // object and the field.
        try {
            Scenes().LoadSceneFromTextNow(text, "counts.json");
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("counts.json"), std::string::npos) << what;
            EXPECT_NE(what.find("'o'"), std::string::npos) << what;
            EXPECT_NE(what.find(std::string("Counts.") + c.field), std::string::npos) << what;
        }
    }
    // The limit of 4000000000 is above the largest 32-bit int, 2147483647, so it must not be read
    // through a signed int on the way.
    Scene& fine = Scenes().LoadSceneFromTextNow(
        R"({"objects": [{"id": "o", "layer": 2, "components": [{"type": "Counts", "count": -5, "limit": 4000000000, "lane": 2, "raw": 1}]}]})",
        "fine.json");
    Counts* counts = fine.Find("o")->GetComponent<Counts>();
    EXPECT_EQ(counts->count, -5);
    EXPECT_EQ(counts->limit, 4000000000u);
    EXPECT_EQ(counts->lane, Lane::Right);
    EXPECT_EQ(counts->raw, Raw::B);
    // Cut to 32 bits, 2^32 + 2 would turn into layer 2, which the load above accepts.
    EXPECT_THROW(Scenes().LoadSceneFromTextNow(R"({"objects": [{"id": "o", "layer": 4294967298}]})", "layer.json"),
                 ContentError);
}

}  // namespace

// A specialization has to be declared in a namespace that encloses its template, so this one
// stands outside the anonymous namespace.
template <>
struct engine::EnumNames<Lane> {
    static constexpr std::array names{"Left", "Middle", "Right"};
};

// Registration lets a scene file name the type; an unknown type is a load error.
ENGINE_REGISTER_COMPONENT(BrokenValidate);
ENGINE_REGISTER_COMPONENT(Counts);
