/*
 * Runs small hand-built scenes through the physics world and checks which trigger entries a
 * collection reports. An entry is due when an enabled character overlaps an enabled trigger that
 * it did not overlap at the previous collection. The fixture's helpers or the world itself place
 * the bodies, a test then moves, resizes, disables or removes some of them, and Collect() returns
 * the new pairs. Collecting also updates what counts as already inside, so adding or dropping a
 * Collect() call in a test changes what the next one returns.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "PhysicsCourseFixture.h"

namespace lapout::test {
namespace {

using TriggerEntryTest = PhysicsCourseFixture;

// (character owner, trigger owner) pairs, to compare entry lists at a glance.
std::vector<std::pair<std::uint64_t, std::uint64_t>> Pairs(const std::vector<TriggerEntry>& es) {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> out;
    for (const TriggerEntry& e : es) out.emplace_back(e.characterOwner, e.triggerOwner);
    return out;
}

TEST_F(TriggerEntryTest, PassingThroughGivesOneEntryAndComingBackGivesAnother) {
    Floor(-10.0f, 10.0f, 0.0f);
    const BodyId trigger = Trigger(2.0f, 4.0f, 0.0f, 3.0f);
    const BodyId runner = RunnerOn(0.0f, 0.0f);
    // At speed 3 a frame moves the runner 3 / 30 = 0.1 across, so 30 frames cover 3 units. The -dt
    // in y pushes it down onto the floor in every frame.
    const float dt = 1.0f / 30.0f;
    // Collects after every single move and adds up the entries, so an entry repeated while the
    // runner stays inside would raise the count above 1.
    auto entriesWhileRunning = [&](float speed, int frames) {
        int entries = 0;
        for (int frame = 0; frame < frames; ++frame) {
            world.MoveCharacter(runner, {speed * dt, -dt, 0.0f});
            for (const TriggerEntry& e : Collect()) {
                EXPECT_EQ(e.character, runner);
                EXPECT_EQ(e.trigger, trigger);
                EXPECT_EQ(e.characterOwner, world.OwnerOf(runner));
                EXPECT_EQ(e.triggerOwner, world.OwnerOf(trigger));
                ++entries;
            }
        }
        return entries;
    };
    // The runs share one runner: each starts where the run before it ended, so their order
    // matters.
    EXPECT_EQ(entriesWhileRunning(3.0f, 30), 1);   // 0 -> 3: enters and stays inside
    EXPECT_EQ(entriesWhileRunning(3.0f, 60), 0);   // 3 -> 9: leaves
    EXPECT_EQ(entriesWhileRunning(-3.0f, 60), 1);  // 9 -> 3: back in
    EXPECT_EQ(entriesWhileRunning(0.0f, 30), 0);   // standing inside
}

TEST_F(TriggerEntryTest, RunnerCreatedInsideATriggerEntersItAtTheFirstCollection) {
    Trigger(-1.0f, 1.0f, -1.0f, 1.0f);
    Runner(0.0f, 0.0f);
    EXPECT_EQ(Collect().size(), 1u);
    EXPECT_TRUE(Collect().empty());
}

TEST_F(TriggerEntryTest, TouchingATriggerIsNotEnteringIt) {
    Trigger(0.0f, 1.0f, 0.0f, 1.0f);
    const BodyId runner = Runner(-kHalfWidth, 0.5f);  // right face on the trigger's left face
    EXPECT_TRUE(Collect().empty());
    // The right face goes from x = 0 to x = 0.01, past the trigger's left face at 0, so the boxes
    // now share volume and not just a face.
    world.MoveCharacter(runner, {0.01f, 0.0f, 0.0f});
    EXPECT_EQ(Collect().size(), 1u);
}

TEST_F(TriggerEntryTest, DisabledTriggerGivesNoEntryAndReEnablingItWhileInsideGivesOne) {
    const BodyId trigger = Trigger(-1.0f, 1.0f, -1.0f, 1.0f);
    world.SetEnabled(trigger, false);
    Runner(0.0f, 0.0f);
    EXPECT_TRUE(Collect().empty());
    // Collections made while the trigger is disabled must not mark the runner as inside it, or the
    // entry due after enabling would be missing.
    EXPECT_TRUE(Collect().empty());
    world.SetEnabled(trigger, true);
    EXPECT_EQ(Collect().size(), 1u);
    EXPECT_TRUE(Collect().empty());
    // Disabled while inside, the trigger is left; enabled again, entered again.
    world.SetEnabled(trigger, false);
    EXPECT_TRUE(Collect().empty());
    world.SetEnabled(trigger, true);
    EXPECT_EQ(Collect().size(), 1u);
}

TEST_F(TriggerEntryTest, DisabledRunnerEntersNothingAndReEntersWhenEnabledInside) {
    Trigger(-1.0f, 1.0f, -1.0f, 1.0f);
    const BodyId runner = Runner(0.0f, 0.0f);
    EXPECT_EQ(Collect().size(), 1u);
    world.SetEnabled(runner, false);
    EXPECT_TRUE(Collect().empty());
    world.SetEnabled(runner, true);
    EXPECT_EQ(Collect().size(), 1u);
}

TEST_F(TriggerEntryTest, EntriesComeInCreationOrderOfRunnersThenTriggers) {
    // Remove early bodies first so that later ones reuse lower slots: the
    // order must follow creation, not slots.
    const BodyId spareA = world.AddCollider({{50, 50, 0}, {51, 51, 1}}, 1);
    const BodyId spareB = world.AddCollider({{50, 50, 0}, {51, 51, 1}}, 2);
    world.Remove(spareA);
    world.Remove(spareB);
    world.AddTrigger({{-1, -1, -1}, {1, 1, 1}}, 10);  // takes spareB's slot
    world.AddCharacter({0, 0, 0}, kRunnerSize, 20);   // takes spareA's slot
    world.AddTrigger({{-2, -2, -1}, {2, 2, 1}}, 11);
    world.AddCharacter({0.5f, 0, 0}, kRunnerSize, 21);
    world.AddTrigger({{-3, -3, -1}, {3, 3, 1}}, 12);
    using P = std::pair<std::uint64_t, std::uint64_t>;
    // The three trigger boxes are nested around the origin and both runners, at x = 0 and x = 0.5,
    // overlap them all, which gives 2 x 3 = 6 pairs. The runner changes slowest: all of runner
    // 20's entries come before the first of runner 21.
    EXPECT_EQ(Pairs(Collect()),
              (std::vector<P>{{20, 10}, {20, 11}, {20, 12}, {21, 10}, {21, 11}, {21, 12}}));
}

// More triggers around one runner than it usually meets at once.
TEST_F(TriggerEntryTest, RunnerInsideManyTriggersEntersEachOnceInCreationOrder) {
    std::vector<std::uint64_t> owners;
    for (int i = 0; i < 9; ++i) {
        // Half sizes grow from 1.0 to 1.8 in steps of 0.1, so moving the runner sideways leaves
        // the triggers one by one, smallest first.
        const float r = 1.0f + 0.1f * static_cast<float>(i);
        Trigger(-r, r, -r, r);
        owners.push_back(lastOwner);
    }
    const BodyId runner = Runner(0.0f, 0.0f);
    auto entered = [&] {
        std::vector<std::uint64_t> out;
        for (const TriggerEntry& e : Collect()) out.push_back(e.triggerOwner);
        return out;
    };
    EXPECT_EQ(entered(), owners);
    EXPECT_TRUE(entered().empty());
    // Out of the four smallest only, then back in.
    world.SetCharacterPosition(runner, {1.6f, 0.0f, 0.0f});
    // This collection records the leaving; without it the jump out and back would go unnoticed. At
    // x = 1.6 the triggers of half size 1.0 to 1.3 are left and those from 1.4 up still overlap,
    // so the expected four depend on the runner's width.
    EXPECT_TRUE(entered().empty());
    world.SetCharacterPosition(runner, {0.0f, 0.0f, 0.0f});
    EXPECT_EQ(entered(), std::vector<std::uint64_t>(owners.begin(), owners.begin() + 4));
}

// Runners are eliminated from the middle of the field: the others keep their
// place in the order, their triggers, positions and grounded flags, and a
// runner added later comes after them even in the freed slot.
TEST_F(TriggerEntryTest, RemovingAMiddleRunnerKeepsTheOthersStateAndOrder) {
    Floor(-10.0f, 10.0f, 0.0f);
    Trigger(-10.0f, 10.0f, 0.0f, 3.0f);
    // Read before the runners are added, while lastOwner still belongs to the trigger.
    const std::uint64_t trigger = lastOwner;
    const BodyId a = RunnerOn(-1.0f, 0.0f);
    const BodyId b = RunnerOn(0.0f, 0.0f);
    const BodyId c = RunnerOn(1.0f, 0.0f);
    const std::uint64_t ownerA = world.OwnerOf(a), ownerC = world.OwnerOf(c);
    using P = std::pair<std::uint64_t, std::uint64_t>;
    EXPECT_EQ(Collect().size(), 3u);
    const Vec3 atC = world.CharacterPosition(c);
    ASSERT_TRUE(world.Remove(b));
    // Runners a and c were already inside, so taking b out must not make them enter again.
    EXPECT_TRUE(Collect().empty());
    EXPECT_EQ(world.CharacterPosition(c), atC);
    EXPECT_TRUE(world.IsGrounded(a));
    EXPECT_TRUE(world.IsGrounded(c));
    const BodyId d = RunnerOn(2.0f, 0.0f);
    // With b's slot reused, state or order tied to the slot would show here: d could pass for
    // already inside, or be listed before c.
    EXPECT_EQ(d.slot, b.slot);
    EXPECT_EQ(Pairs(Collect()), (std::vector<P>{{world.OwnerOf(d), trigger}}));
    // At y = 5 the runners are above the trigger, whose top is at 3. They return in the order d,
    // c, a, yet the entries must still come as a, c, d.
    for (BodyId id : {a, c, d}) world.SetCharacterPosition(id, {0.0f, 5.0f, 0.0f});
    EXPECT_TRUE(Collect().empty());
    for (BodyId id : {d, c, a}) world.SetCharacterPosition(id, {0.0f, 0.5f, 0.0f});
    EXPECT_EQ(Pairs(Collect()),
              (std::vector<P>{{ownerA, trigger}, {ownerC, trigger}, {world.OwnerOf(d), trigger}}));
}

TEST_F(TriggerEntryTest, RemovingBodiesWhileDispatchingACopyIsSafeAndFinal) {
    const BodyId finish = world.AddTrigger({{-1, -1, -1}, {1, 1, 1}}, 10);
    const BodyId pad = world.AddTrigger({{-1, -1, -1}, {1, 1, 1}}, 11);
    const BodyId a = world.AddCharacter({0, 0, 0}, kRunnerSize, 20);
    const BodyId b = world.AddCharacter({0, 0, 0}, kRunnerSize, 21);
    // The entries are held in a vector of the test's own, so removing bodies in the loop cannot
    // disturb the iteration. Two runners inside two triggers give the 4 entries.
    const std::vector<TriggerEntry> entries = Collect();
    ASSERT_EQ(entries.size(), 4u);
    for (const TriggerEntry& e : entries) {
        // The first entry eliminates runner a and uses up the pad.
        world.Remove(a);
        // The loop body runs for all four entries, so from the second pass on both removals are
        // given ids that are already gone.
        world.Remove(pad);
        EXPECT_TRUE(world.Contains(e.trigger) || e.trigger == pad);
    }
    EXPECT_TRUE(Collect().empty());
    // Runner b leaves and comes back: only the finish is entered again.
    world.SetCharacterPosition(b, {5, 0, 0});
    EXPECT_TRUE(Collect().empty());
    world.SetCharacterPosition(b, {0, 0, 0});
    using P = std::pair<std::uint64_t, std::uint64_t>;
    EXPECT_EQ(Pairs(Collect()), (std::vector<P>{{21, 10}}));
    (void)finish;
}

TEST_F(TriggerEntryTest, NewTriggerInARemovedTriggersSlotIsEnteredAfresh) {
    const BodyId old = world.AddTrigger({{-1, -1, -1}, {1, 1, 1}}, 10);
    world.AddCharacter({0, 0, 0}, kRunnerSize, 20);
    EXPECT_EQ(Collect().size(), 1u);
    world.Remove(old);
    const BodyId fresh = world.AddTrigger({{-1, -1, -1}, {1, 1, 1}}, 11);
    // The check below proves something only if the slot is really reused, hence the ASSERT.
    ASSERT_EQ(fresh.slot, old.slot);
    using P = std::pair<std::uint64_t, std::uint64_t>;
    // The runner never moved and nothing was collected between the removal and the addition, so a
    // flag left over from trigger 10 would hide this entry.
    EXPECT_EQ(Pairs(Collect()), (std::vector<P>{{20, 11}}));
}

TEST_F(TriggerEntryTest, TriggerMovedOntoARunnerIsEntered) {
    const BodyId trigger = Trigger(5.0f, 6.0f, 0.0f, 1.0f);
    Runner(0.0f, 0.5f);
    EXPECT_TRUE(Collect().empty());
    // Only the trigger changes here. The runner stands still, so its overlap has to be noticed
    // without any move of its own.
    world.SetBox(trigger, {{-1.0f, 0.0f, -1.0f}, {1.0f, 1.0f, 1.0f}});
    EXPECT_EQ(Collect().size(), 1u);
}

}  // namespace
}  // namespace lapout::test
