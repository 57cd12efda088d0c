/*
 * These tests drive operation bindings, the part of a scene or of code that says which operation
 * to call on which component of which object. A binding is read and checked while its scene loads,
 * so a bad one ends in a SceneError that carries a JSON path; a good one runs when its button is
 * pressed. The CallRecorder component keeps the calls that reach it as text such as "Count 3", and
 * the world's trace holds the presses. The last tests cover targets that go away and a binding
 * filled in by hand.
 */
#include <string>
#include <vector>

#include "ComponentFixture.h"
#include "platform/ui/UIButton.h"

namespace lapout::test {
namespace {

using Calls = std::vector<std::string>;
using OperationBindingTest = ComponentFixture;

// A scene with a recorder "rec", a bare object "plain" and a button whose
// onClick is `binding`.
std::string ButtonScene(const std::string& binding) {
    // The binding is pasted in as raw JSON, without quotes, so it must be a complete JSON value.
    // The order of the objects matters too: the button is at index 2, and the error paths expected
    // below count on that.
    return R"([
        {"id": "rec", "name": "rec", "components": [{"type": "CallRecorder"}]},
        {"id": "plain", "name": "plain"},
        {"id": "button", "name": "button", "components": [
            {"type": "UIButton", "label": "Play", "onClick": )" +
           binding + R"(}]}
    ])";
}

TEST_F(OperationBindingTest, BadBindingIsASceneErrorNamingItsPathAndKeepsTheScene) {
    struct Case {
        const char* what;
        const char* binding;
        const char* path;
    };
    // Indices count from 0, so this is the third object of ButtonScene and its first component.
    // Each case adds its suffix: the missing target id gives
    // "/objects/2/components/0/onClick/target".
    const std::string at = "/objects/2/components/0/onClick";
    // Where a key has a bad value the path ends in that key. An argument left out for an operation
    // that takes a string is still reported at "/argument", while a missing operation is reported
    // at the binding itself, hence the empty suffix in the last case.
    const std::vector<Case> cases = {
        {"missing target id",
         R"({"target": "nobody", "component": "CallRecorder", "operation": "Ping"})", "/target"},
        {"target without the component",
         R"({"target": "plain", "component": "CallRecorder", "operation": "Ping"})", "/component"},
        {"own object without the component",
         R"({"component": "CallRecorder", "operation": "Ping"})", "/component"},
        {"unknown component type",
         R"({"target": "rec", "component": "Recorder", "operation": "Ping"})", "/component"},
        {"unknown operation",
         R"({"target": "rec", "component": "CallRecorder", "operation": "Pong"})", "/operation"},
        {"string for an int",
         R"({"target": "rec", "component": "CallRecorder", "operation": "Count", "argument": "3"})",
         "/argument"},
        {"int for none",
         R"({"target": "rec", "component": "CallRecorder", "operation": "Ping", "argument": 3})",
         "/argument"},
        {"none for a string",
         R"({"target": "rec", "component": "CallRecorder", "operation": "Say"})", "/argument"},
        {"fraction argument",
         R"({"target": "rec", "component": "CallRecorder", "operation": "Count", "argument": 1.5})",
         "/argument"},
        {"unknown key",
         R"({"target": "rec", "component": "CallRecorder", "operation": "Ping", "when": 1})",
         "/when"},
        {"no operation", R"({"target": "rec", "component": "CallRecorder"})", ""},
    };
    // This scene has to load first, so that there is something a failed load could wrongly throw
    // away.
    LoadObjects(R"([{"name": "previous"}])");
    for (const Case& c : cases) {
        try {
            LoadObjects(ButtonScene(c.binding));
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const SceneError& e) {
            // The path is checked twice: as a field for code that wants to find the place, and
            // inside the message for whoever reads only that.
            EXPECT_EQ(e.JsonPath(), at + c.path) << c.what << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(at + c.path), std::string::npos) << e.what();
        }
        // A failed load changes nothing: the old object stays and no part of the new scene
        // appears. This also gives each case the same starting world without loading "previous"
        // again.
        EXPECT_NE(world.FindByName("previous"), nullptr) << c.what;
        EXPECT_EQ(world.FindByName("button"), nullptr) << c.what;
    }
}

TEST_F(OperationBindingTest, BindingInAnAnimatorEventIsCheckedAtItsPath) {
    try {
        LoadObjects(R"([{"name": "a", "components": [{"type": "Animator", "events": [
            {"parameter": "Air", "value": false,
             "call": {"target": "ghost", "component": "CallRecorder", "operation": "Ping"}}]}]}])");
        ADD_FAILURE() << "loaded";
    } catch (const SceneError& e) {
        // The path goes through the component's own event list down to the call, so a nested
        // binding is located as exactly as a button's onClick.
        EXPECT_EQ(e.JsonPath(), "/objects/0/components/0/events/0/call/target");
    }
}

TEST_F(OperationBindingTest, ButtonPressCallsItsOperationAndTracesItsLabel) {
    LoadObjects(ButtonScene(
        R"({"target": "rec", "component": "CallRecorder", "operation": "Count", "argument": 3})"));
    On<UIButton>("button").Press();
    EXPECT_EQ(On<CallRecorder>("rec").calls, Calls{"Count 3"});
    const auto presses = world.trace().EventsNamed("button");
    // This has to be an ASSERT, because the next line reads element 0 and must not run on an empty
    // list.
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0]["label"], "Play");
}

TEST_F(OperationBindingTest, BindingWithoutTargetCallsOnItsOwnObject) {
    LoadObjects(R"([{"name": "button", "components": [
        {"type": "CallRecorder"},
        {"type": "UIButton", "onClick": {"component": "CallRecorder", "operation": "Say", "argument": "hi"}}]}])");
    // With no "target" key the component is looked up on the button's own object, which is why the
    // recorder sits beside the UIButton there.
    On<UIButton>("button").Press();
    EXPECT_EQ(On<CallRecorder>("button").calls, Calls{"Say hi"});
}

// The binding names the type: the call goes to the first component of that
// type on the target, not to another component that happens to be first.
TEST_F(OperationBindingTest, CallReachesTheFirstComponentOfTheNamedType) {
    LoadObjects(R"([{"id": "rec", "name": "rec", "components": [
        {"type": "UIButton", "label": "first"},
        {"type": "CallRecorder"}]},
        {"name": "button", "components": [
        {"type": "UIButton", "onClick": {"target": "rec", "component": "UIButton", "operation": "Press"}}]}])");
    On<UIButton>("button").Press();
    const auto presses = world.trace().EventsNamed("button");
    // One press gives two events, since the outer button's operation is itself a Press. The outer
    // button is traced before it makes its call, so the inner one, labelled "first", comes at
    // index 1.
    ASSERT_EQ(presses.size(), 2u);
    EXPECT_EQ(presses[1]["label"], "first");
}

TEST_F(OperationBindingTest, CallToADestroyedTargetIsLoggedAndSkipped) {
    LoadObjects(
        ButtonScene(R"({"target": "rec", "component": "CallRecorder", "operation": "Ping"})"));
    // Destroy alone leaves the object alive until the frame ends, so one frame has to run before
    // the press finds its target gone.
    world.Destroy(*world.FindByName("rec"));
    Frames(1);
    ASSERT_EQ(world.FindByName("rec"), nullptr);
    On<UIButton>("button").Press();
    EXPECT_TRUE(
        world.diagnostics().Contains("Call of CallRecorder.Ping skipped: its target is gone"));
}

TEST_F(OperationBindingTest, BindingBuiltInCodeCallsItsTarget) {
    GameObject& rec = world.CreateObject("rec");
    auto& recorder = rec.AddComponent<CallRecorder>();
    OperationBinding binding;
    // The binding holds a handle and not a pointer, and names the component and operation as text,
    // just as the scene form does.
    binding.target = rec.Handle();
    binding.component = "CallRecorder";
    binding.operation = "Count";
    binding.argument = OperationArgument(7);
    EXPECT_TRUE(binding.Call(world));
    EXPECT_EQ(recorder.calls, Calls{"Count 7"});

    binding.target = ObjectRef();  // no target and no owner given: nobody to call
    EXPECT_FALSE(binding.Call(world));
    // The journal still has its single entry, so the call that returned false reached no recorder.
    EXPECT_EQ(recorder.calls, Calls{"Count 7"});
}

}  // namespace
}  // namespace lapout::test
