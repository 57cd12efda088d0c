/*
 * Checks an animator that holds named parameters, triggers and timed clips, and calls operations
 * on components when a parameter changes or a clip passes a mark. Scenes are loaded from JSON, and
 * CallRecorder lists the calls in the order they arrive. Parameter events fire inside the setter
 * itself, while a trigger starts its clip only when a frame runs, so clip tests must call Frames
 * between setting and checking.
 */
#include <map>
#include <string>
#include <vector>

#include "ComponentFixture.h"
#include "platform/animation/Animator.h"

namespace lapout::test {
namespace {

using Calls = std::vector<std::string>;

class AnimatorTest : public ComponentFixture {
  protected:
    // One object "runner" with an Animator (these events) and a CallRecorder;
    // calls without a target land on the recorder of the same object.
    void LoadRunner(const std::string& clips, const std::string& events) {
        // The recorder is component 0 and the animator component 1. The error paths expected in
        // BadClipsAndEventsAreSceneErrorsAtTheirPath depend on this order.
        LoadObjects(R"([{"name": "runner", "components": [
            {"type": "CallRecorder"},
            {"type": "Animator", "clips": )" +
                    clips + R"(, "events": )" + events + R"(}]}])");
    }
    Animator& animator() { return On<Animator>("runner"); }
    // This is the recorder's own list and nothing here clears it, so each later expectation in a
    // test repeats the earlier calls.
    Calls& calls() { return On<CallRecorder>("runner").calls; }
};

TEST_F(AnimatorTest, ParameterEventsCallOncePerChangeToTheirValue) {
    LoadRunner("[]", R"([
        {"parameter": "Air", "value": false, "call": {"component": "CallRecorder", "operation": "Ping"}},
        {"parameter": "Slide", "value": true, "call": {"component": "CallRecorder", "operation": "Say", "argument": "slide"}},
        {"parameter": "Lane", "value": 2, "call": {"component": "CallRecorder", "operation": "Count", "argument": 2}},
        {"parameter": "Speed", "value": 1.5, "call": {"component": "CallRecorder", "operation": "Say", "argument": "fast"}}
    ])");
    Animator& a = animator();

    a.SetBool("Air", false);  // already false: no change
    // This is a change, but the event waits for false, so nothing is called until the flag goes
    // back.
    a.SetBool("Air", true);
    a.SetBool("Air", true);
    EXPECT_EQ(calls(), Calls{});
    a.SetBool("Air", false);
    a.SetBool("Air", false);
    EXPECT_EQ(calls(), Calls{"Ping"});

    a.SetBool("Slide", true);
    a.SetBool("Slide", true);
    // The values 2, 2, 3, 2 give two calls: the repeated 2 is no change, 3 matches no event, and
    // coming back to 2 counts as a new change.
    a.SetInteger("Lane", 2);
    a.SetInteger("Lane", 2);
    a.SetInteger("Lane", 3);
    a.SetInteger("Lane", 2);
    // 1.5 has an exact binary form, so the float set here equals the number read from the scene
    // without any tolerance.
    a.SetFloat("Speed", 1.5f);
    a.SetFloat("Speed", 1.5f);
    EXPECT_EQ(calls(), (Calls{"Ping", "Say slide", "Count 2", "Count 2", "Say fast"}));
    EXPECT_TRUE(a.GetBool("Slide"));
    EXPECT_EQ(a.GetInteger("Lane"), 2);
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 1.5f);
}

// The interned setter is a shortcut for the name-based one: two animators with
// the same events, one set only by name and one through interned parameters
// (mixed with names on the same flag), must call and hold exactly the same.
TEST_F(AnimatorTest, InternedBoolSetterBehavesExactlyLikeTheNameBasedOne) {
    // The Slide event names no value, so it is called on a change in either direction.
    const std::string events = R"([
        {"parameter": "Air", "value": true, "call": {"component": "CallRecorder", "operation": "Say", "argument": "air"}},
        {"parameter": "Air", "value": false, "call": {"component": "CallRecorder", "operation": "Say", "argument": "landed"}},
        {"parameter": "Slide", "call": {"component": "CallRecorder", "operation": "Ping"}}
    ])";
    LoadObjects(R"([
        {"name": "byName", "components": [{"type": "CallRecorder"}, {"type": "Animator", "events": )" +
                events + R"(}]},
        {"name": "interned", "components": [{"type": "CallRecorder"}, {"type": "Animator", "events": )" +
                events + R"(}]}])");
    Animator& byName = On<Animator>("byName");
    Animator& interned = On<Animator>("interned");
    const Animator::Parameter air = Animator::Intern("Air");
    const Animator::Parameter slide = Animator::Intern("Slide");
    const Animator::Parameter dive = Animator::Intern("Dive");  // no events
    // Past the animator's own copies of interned flags, which only the first
    // few names get: the same answers, through the name.
    for (const char* name : {"Spare1", "Spare2", "Spare3", "Spare4"}) Animator::Intern(name);
    const Animator::Parameter far = Animator::Intern("Far");
    // Seven other names are interned above. Intern is static and earlier tests in the same process
    // may have added names too, so only a lower bound is checked, not an exact id.
    EXPECT_GE(far.id, 5u);
    EXPECT_EQ(Animator::Intern("Air").id, air.id);
    EXPECT_NE(air.id, slide.id);

    struct Step {
        const char* name;
        Animator::Parameter parameter;
        bool value;
        bool setByName;  // on the interned animator too, to mix both paths
    };
    // The order matters, since each step depends on the value the earlier ones left. Air, for
    // example, is set through its parameter, changed by name, then set to the same false through
    // its parameter, which must see the change and call nothing.
    const std::vector<Step> steps = {
        {"Air", air, false, false},  // absent and false: no entry, no call
        {"Dive", dive, false, false},   {"Slide", slide, false, false},
        {"Slide", slide, true, false},  {"Slide", slide, true, false},
        {"Air", air, true, false},      {"Air", air, true, true},
        {"Air", air, false, true},  // changed by name, then read through the slot
        {"Air", air, false, false},     {"Air", air, true, false},
        {"Dive", dive, false, false},  // still absent after other flags were added
        {"Dive", dive, true, true},    // added by name after being found absent
        {"Dive", dive, false, false},   {"Dive", dive, true, false},
        {"Slide", slide, false, false}, {"Slide", slide, false, true},
        {"Far", far, false, false},     {"Far", far, true, false},
        {"Far", far, true, false},      {"Far", far, false, true},
        {"Far", far, false, false},     {"Far", far, true, false},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        byName.SetBool(s.name, s.value);
        if (s.setByName) {
            interned.SetBool(s.name, s.value);
        } else {
            interned.SetBool(s.parameter, s.value);
        }
        SCOPED_TRACE("step " + std::to_string(i) + ": " + s.name + " = " +
                     (s.value ? "true" : "false"));
        // Comparing after each step makes the trace name the first step where the two part ways.
        // The flags are compared as whole maps, so an entry created by only one of the setters
        // also shows.
        EXPECT_EQ(On<CallRecorder>("interned").calls, On<CallRecorder>("byName").calls);
        EXPECT_EQ(interned.Bools(), byName.Bools());
    }
    // The literal result catches a mistake that both setters share. Slide going true and later
    // false gives the two Pings, and Air going true, false, true gives the three Says.
    EXPECT_EQ(On<CallRecorder>("byName").calls,
              (Calls{"Ping", "Say air", "Say landed", "Say air", "Ping"}));
    // Slide stays in the map as false because it was once true; only a flag that was never true
    // has no entry.
    EXPECT_EQ(byName.Bools(), (std::map<std::string, bool>{
                                  {"Air", true}, {"Dive", true}, {"Far", true}, {"Slide", false}}));
}

TEST_F(AnimatorTest, EverySetTriggerIsAChangeAndIsCounted) {
    LoadRunner("[]", R"([
        {"parameter": "Jump", "call": {"component": "CallRecorder", "operation": "Ping"}}
    ])");
    animator().SetTrigger("Jump");
    // No clip consumes the trigger, so it is still set here, yet setting it again must call and
    // count once more.
    animator().SetTrigger("Jump");
    EXPECT_EQ(calls(), (Calls{"Ping", "Ping"}));
    EXPECT_EQ(animator().TriggerCount("Jump"), 2u);
    EXPECT_EQ(animator().TriggerCount("Wave"), 0u);
}

TEST_F(AnimatorTest, TriggerStaysSetUntilAClipConsumesIt) {
    LoadRunner(R"([{"name": "jump", "length": 0.5, "startTrigger": "Jump"}])", "[]");
    Animator& a = animator();
    a.SetTrigger("Jump");
    a.SetTrigger("Wave");  // no clip starts on it
    EXPECT_TRUE(a.IsTriggerSet("Jump"));
    EXPECT_FALSE(a.IsPlaying("jump"));

    // The frame that consumes the trigger starts the clip at 0 and does not advance it; the next
    // frame adds the first 1/60 s.
    Frames(1);
    EXPECT_FALSE(a.IsTriggerSet("Jump"));
    EXPECT_TRUE(a.IsPlaying("jump"));
    EXPECT_FLOAT_EQ(a.ClipTime("jump"), 0.0f);
    Frames(1);
    EXPECT_NEAR(a.ClipTime("jump"), 1.0f / 60.0f, 1e-6f);

    Frames(60);
    EXPECT_TRUE(a.IsTriggerSet("Wave"));
    EXPECT_FALSE(a.IsPlaying("jump"));
    // A clip that is not playing reports a negative time, which keeps it apart from one that has
    // just started at 0.
    EXPECT_LT(a.ClipTime("jump"), 0.0f);

    a.ResetTrigger("Wave");
    EXPECT_FALSE(a.IsTriggerSet("Wave"));
}

// An idle animator is left out of the frame loop; a trigger set or a clip
// played after any number of idle frames starts the clip exactly as it would
// have on an animator that never went idle.
TEST_F(AnimatorTest, IdleAnimatorStartsClipsOnTimeWhenTriggeredOrPlayed) {
    LoadRunner(R"([{"name": "jump", "length": 0.5, "startTrigger": "Jump"}])", R"([
        {"clip": "jump", "time": 0, "call": {"component": "CallRecorder", "operation": "Say", "argument": "up"}},
        {"clip": "jump", "time": 0.25, "call": {"component": "CallRecorder", "operation": "Say", "argument": "top"}}
    ])");
    Animator& a = animator();
    Frames(30);
    a.SetTrigger("Jump");
    Frames(1);
    EXPECT_TRUE(a.IsPlaying("jump"));
    EXPECT_FLOAT_EQ(a.ClipTime("jump"), 0.0f);
    // 20 frames are about 0.33 s, past the mark at 0.25 but before the end at 0.5.
    Frames(20);
    EXPECT_EQ(calls(), (Calls{"Say up", "Say top"}));
    Frames(60);
    EXPECT_FALSE(a.IsPlaying("jump"));
    a.Play("jump");
    Frames(20);
    EXPECT_EQ(calls(), (Calls{"Say up", "Say top", "Say up", "Say top"}));
}

// The countdown: a 4 s clip whose marks call another object's operation with
// 1..4. Marks are declared out of order on purpose: they fire in time order.
TEST_F(AnimatorTest, ClipMarksFireOnceEachInTimeOrderAndNotAgainAfterTheEnd) {
    LoadObjects(R"([
        {"id": "sounds", "name": "sounds", "components": [{"type": "CallRecorder"}]},
        {"name": "countdown", "components": [{"type": "Animator",
            "clips": [{"name": "count", "length": 4, "playOnStart": true}],
            "events": [
                {"clip": "count", "time": 3, "call": {"target": "sounds", "component": "CallRecorder", "operation": "Count", "argument": 4}},
                {"clip": "count", "time": 1, "call": {"target": "sounds", "component": "CallRecorder", "operation": "Count", "argument": 2}},
                {"clip": "count", "time": 0, "call": {"target": "sounds", "component": "CallRecorder", "operation": "Count", "argument": 1}},
                {"clip": "count", "time": 2, "call": {"target": "sounds", "component": "CallRecorder", "operation": "Count", "argument": 3}}
            ]}]}
    ])");
    Calls& heard = On<CallRecorder>("sounds").calls;
    EXPECT_EQ(heard, Calls{"Count 1"});  // the mark at 0 fires as the clip starts

    // 59 frames are just short of 1 s, so the second mark must not fire yet.
    Frames(59);
    EXPECT_EQ(heard, Calls{"Count 1"});
    Frames(1);  // the clip's time reaches 1 s in this frame
    EXPECT_EQ(heard, (Calls{"Count 1", "Count 2"}));

    // Together with the 60 frames above this makes 5 s, one second past the end, so a mark firing
    // again would be noticed.
    Frames(60 * 4);
    EXPECT_EQ(heard, (Calls{"Count 1", "Count 2", "Count 3", "Count 4"}));
    EXPECT_FALSE(On<Animator>("countdown").IsPlaying("count"));
}

TEST_F(AnimatorTest, MarksPassedInOneLongFrameFireInTimeOrder) {
    LoadRunner(R"([{"name": "c", "length": 4}])", R"([
        {"clip": "c", "time": 3, "call": {"component": "CallRecorder", "operation": "Count", "argument": 3}},
        {"clip": "c", "time": 1, "call": {"component": "CallRecorder", "operation": "Count", "argument": 1}},
        {"clip": "c", "time": 2, "call": {"component": "CallRecorder", "operation": "Count", "argument": 2}}
    ])");
    animator().Play("c");
    // Play has already put the clip at 0, so this single 10 s frame passes all three marks and the
    // end at 4 s. The marks must still fire, although the clip finishes in the same frame.
    Frames(1, 10.0);
    EXPECT_EQ(calls(), (Calls{"Count 1", "Count 2", "Count 3"}));
}

TEST_F(AnimatorTest, LoopingClipFiresItsMarksOnEveryLap) {
    LoadRunner(R"([{"name": "run", "length": 1, "loop": true, "playOnStart": true}])", R"([
        {"clip": "run", "time": 0, "call": {"component": "CallRecorder", "operation": "Say", "argument": "step"}},
        {"clip": "run", "time": 0.5, "call": {"component": "CallRecorder", "operation": "Say", "argument": "half"}}
    ])");
    Frames(25, 0.1);  // 2.5 s: laps start at 0, 1 and 2
    EXPECT_EQ(calls(),
              (Calls{"Say step", "Say half", "Say step", "Say half", "Say step", "Say half"}));
    EXPECT_TRUE(animator().IsPlaying("run"));
    // The time within the lap is reported, 2.5 - 2 = 0.5, with a tolerance for the rounding of 25
    // added steps.
    EXPECT_NEAR(animator().ClipTime("run"), 0.5f, 1e-4f);
}

TEST_F(AnimatorTest, RestartingAFinishedClipFiresItsMarksAgain) {
    LoadRunner(R"([{"name": "hit", "length": 0.5, "startTrigger": "Hit"}])", R"([
        {"clip": "hit", "time": 0.25, "call": {"component": "CallRecorder", "operation": "Ping"}}
    ])");
    animator().SetTrigger("Hit");
    // One second outlasts the 0.5 s clip, so the second trigger meets a finished clip, not one
    // still running.
    Frames(60);
    EXPECT_EQ(calls(), Calls{"Ping"});
    animator().SetTrigger("Hit");
    Frames(60);
    EXPECT_EQ(calls(), (Calls{"Ping", "Ping"}));
}

TEST_F(AnimatorTest, PlayingAnUnknownClipIsLoggedAndIgnored) {
    LoadRunner("[]", "[]");
    animator().Play("nothing");
    EXPECT_FALSE(animator().IsPlaying("nothing"));
    EXPECT_TRUE(world.diagnostics().Contains("Animator on \"runner\" has no clip \"nothing\""));
}

TEST_F(AnimatorTest, BadClipsAndEventsAreSceneErrorsAtTheirPath) {
    struct Case {
        const char* clips;
        const char* events;
        const char* path;
    };
    const char* call = R"("call": {"component": "CallRecorder", "operation": "Ping"})";
    // A wrong value or an unknown key is reported at that key. When something is absent, or a
    // parameter and a clip are both given, there is no single key to blame and the path ends at
    // the clip or event itself.
    const std::vector<Case> cases = {
        {R"([{"length": 1}])", "[]", "/objects/0/components/1/clips/0"},
        {R"([{"name": "a", "length": 0}])", "[]", "/objects/0/components/1/clips/0/length"},
        {R"([{"name": "a", "speed": 2}])", "[]", "/objects/0/components/1/clips/0/speed"},
        {"[]", R"([{"parameter": "Air", "clip": "a", CALL}])", "/objects/0/components/1/events/0"},
        {"[]", R"([{"parameter": "Air"}])", "/objects/0/components/1/events/0"},
        {"[]", R"([{"parameter": "Air", "value": "yes", CALL}])",
         "/objects/0/components/1/events/0/value"},
        {"[]", R"([{"clip": "a", "time": -1, CALL}])", "/objects/0/components/1/events/0/time"},
        {R"([{"name": "a"}])", R"([{"clip": "b", "time": 0.5, CALL}])",
         "/objects/0/components/1/events/0/clip"},
    };
    for (const Case& c : cases) {
        std::string events = c.events;
        // CALL stands for the valid call above, so that only the intended mistake is left in each
        // case. The event without CALL stays as it is, because its mistake is having no call.
        if (auto at = events.find("CALL"); at != std::string::npos) events.replace(at, 4, call);
        try {
            LoadRunner(c.clips, events);
            // Reached only when loading throws nothing, which would otherwise let the case pass
            // unnoticed.
            ADD_FAILURE() << "loaded: " << c.clips << " " << events;
        } catch (const SceneError& e) {
            EXPECT_EQ(e.JsonPath(), c.path) << e.what();
        }
    }
}

}  // namespace
}  // namespace lapout::test
