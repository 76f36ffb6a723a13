// The frame runs the engine systems in one order, whichever of the two shipped games' scenes a
// runtime loads first: the earlier prototype's scene creates the animators' system before the
// tweens', the main game the other way round.
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/AnimatorSystem.h"
#include "engine/tween/TweenManager.h"
#include "tests/support/HeadlessFixture.h"

namespace {

class SystemOrderAcrossScenesTest : public testing_support::HeadlessFixture {
protected:
    // The frame order after playing `first` and then `second` for a second each.
    std::vector<std::string> OrderAfter(const char* first, const char* second) {
        RestartRuntime();
        Scenes().LoadBuildList();
        for (const char* scene : {first, second}) {
            Scenes().LoadSceneNow(scene);
            StepSeconds(1.0f);
        }
        std::vector<std::string> names;
        for (const std::type_info* type : Runtime().SystemsInFrameOrder()) names.push_back(type->name());
        return names;
    }
};

TEST_F(SystemOrderAcrossScenesTest, TheMainGameAndTheLegacySceneGiveOneOrderWhicheverLoadsFirst) {
    const std::vector<std::string> mainFirst = OrderAfter("scenes/main.json", "scenes/legacy.json");
    const std::vector<std::string> legacyFirst = OrderAfter("scenes/legacy.json", "scenes/main.json");
    EXPECT_EQ(mainFirst, legacyFirst);

    // The tweens move transforms before the animators pose them, as in the main game.
    const auto at = [&](const std::type_info& type) {
        for (size_t i = 0; i < legacyFirst.size(); ++i)
            if (legacyFirst[i] == type.name()) return static_cast<int>(i);
        return -1;
    };
    ASSERT_GE(at(typeid(engine::TweenManager)), 0);
    EXPECT_LT(at(typeid(engine::TweenManager)), at(typeid(engine::AnimatorSystem)));
}

}  // namespace
