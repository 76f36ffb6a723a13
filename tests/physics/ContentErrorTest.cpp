/*
 * Checks that bad physics content is refused with a message that leads back to its source. The
 * scene tests wrap a snippet of component JSON in a scene with a single object, take the error
 * text of the load from the fixture and search it. One test sets a bad size from code instead,
 * where the error goes to the log. The last writes settings files to a temporary directory and
 * loads them into a new set of layers, then checks one valid file.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/assets/ContentError.h"
#include "engine/physics/PhysicsSettings.h"
#include "tests/physics/PhysicsFixture.h"

namespace {
class ContentErrorTest : public PhysicsFixture {};
}  // namespace

TEST_F(ContentErrorTest, BadSizesMassesAndJointsNameTheObject) {
    struct Case {
        const char* components;
        const char* message;
    } const cases[] = {
        {R"([{"type": "BoxCollider", "size": [1, 0, 1]}])", "size must be positive"},
        {R"([{"type": "SphereCollider", "radius": -1}])", "radius must be positive"},
        {R"([{"type": "CapsuleCollider", "height": 0}])", "height must be positive"},
        {R"([{"type": "CharacterController", "radius": 0}])", "radius must be positive"},
        {R"([{"type": "RigidBody", "mass": 0}])", "mass must be positive"},
        {R"([{"type": "FixedJoint"}])", "needs a RigidBody"},
        {R"([{"type": "ConeTwistJoint"}])", "needs a RigidBody"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.components);
        // The closing "}]}" ends the object, the objects array and the root, so each case has to
        // supply a whole JSON array of components.
        const std::string scene =
            std::string(R"({"objects": [{"id": "brick7", "name": "Brick7", "components": )") + c.components + "}]}";
        const std::string message = ContentErrorOf(scene, "bad.json");
        EXPECT_NE(message.find("Brick7"), std::string::npos) << message;
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        // A refused scene must not leave its object behind half built.
        EXPECT_EQ(Find("Brick7"), nullptr);
    }
}

// Errors found once a scene's fields are in name the file, the object and the field, as the
// errors found while reading them do.
TEST_F(ContentErrorTest, ValidationErrorsNameTheFileTheObjectAndTheField) {
    struct Case {
        const char* components;
        const char* place;
    } const cases[] = {
        {R"([{"type": "BoxCollider", "size": [1, 0, 1]}])", "field 'BoxCollider.size'"},
        {R"([{"type": "CapsuleCollider", "height": 0}])", "field 'CapsuleCollider.height'"},
        {R"([{"type": "RigidBody", "mass": 0}])", "field 'RigidBody.mass'"},
        {R"([{"type": "RigidBody", "angularDrag": -1}])", "field 'RigidBody.angularDrag'"},
        {R"([{"type": "FixedJoint"}])", "field 'components'"},
        {R"([{"type": "RigidBody"}, {"type": "ConeTwistJoint", "axis": [0, 0, 0]}])", "field 'ConeTwistJoint.axis'"},
        {R"([{"type": "CharacterController", "radius": 0}])", "field 'CharacterController.radius'"},
        {R"([{"type": "CharacterController", "slopeLimit": 200}])", "field 'CharacterController.slopeLimit'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.components);
        const std::string scene =
            std::string(R"({"objects": [{"id": "brick7", "name": "Brick7", "components": )") + c.components + "}]}";
        const std::string message = ContentErrorOf(scene, "scenes/bad.json");
        // The field differs by case: a joint without a body is reported against 'components',
        // since no field of the joint itself holds the bad value.
        const std::string expected = std::string("scenes/bad.json: object 'brick7' named 'Brick7': ") + c.place + ": ";
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test; the wording after the field is left free.
        EXPECT_EQ(message.rfind(expected, 0), 0u) << message;
    }
}

TEST_F(ContentErrorTest, ColliderGivenBadSizeInCodeStaysOutOfWorld) {
    engine::SceneObject* o = Make("Thing", {0, 0, 0});
    engine::BoxCollider* box = Box(o, {1, 1, 1});
    EXPECT_TRUE(box->InWorld());
    // The setter reports through the log and takes the collider out of the world; an exception
    // here would fail the test.
    box->SetSize({0, 1, 1});
    EXPECT_FALSE(box->InWorld());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "size must be positive"));
    // No check follows: the steps only have to complete with the collider gone.
    StepPhysics(3);
}

TEST_F(ContentErrorTest, PhysicsSettingsFileErrorsNameTheField) {
    struct Case {
        const char* text;
        const char* field;
    } const cases[] = {
        {R"({"gravity": [0, -9.81]})", "gravity"},
        {R"({"layers": {"Bones": 40}})", "layers.Bones"},
        {R"({"layers": {"Bones": 9}, "ignore": [["Bones", "Nope"]]})", "ignore[0]"},
        {R"({"gravity": [0, -9.81, 0], "friction": 1})", "friction"},
        {R"({"layers": )", "not valid JSON"},
    };
    testing_support::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto file = dir.Write("physics.json", c.text);
        try {
            // New layers for each case keep a name added by one file, such as Bones at 9, from
            // affecting the next.
            engine::Layers layers;
            engine::PhysicsSettings::Load(file, layers);
            // Reached only when Load returns normally, which means the bad file was accepted.
            ADD_FAILURE() << "accepted";
        } catch (const engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find("physics.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
    }
    const auto file = dir.Write("physics.json", R"({"layers": {"Bones": 9}, "ignore": [["Bones", "Default"]]})");
    engine::Layers layers;
    const engine::PhysicsSettings s = engine::PhysicsSettings::Load(file, layers);
    EXPECT_EQ(layers.NameToLayer("Bones"), 9);
    // The pair is listed once but must hold in both orders, and layer 9 still collides with itself
    // because only the named pair is switched off.
    EXPECT_FALSE(s.LayersCollide(9, 0));
    EXPECT_FALSE(s.LayersCollide(0, 9));
    EXPECT_TRUE(s.LayersCollide(9, 9));
}
