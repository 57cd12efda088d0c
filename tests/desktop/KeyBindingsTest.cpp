/*
 * Checks how desktop key presses turn into jump and pause actions, built only when
 * LAPOUT_HAS_DESKTOP is defined. Each test starts from default bindings, changes them through Bind
 * or a preference store, then looks at the resulting keys or at what For answers.
 */
#ifdef LAPOUT_HAS_DESKTOP

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include "desktop/KeyBindings.h"
#include "platform/store/MemoryPreferenceStore.h"

namespace lapout {
namespace {

using Action = KeyBindings::Action;

TEST(KeyBindings, ChosenKeysWinOverTheFixedOnesAndEscAlwaysPauses) {
    KeyBindings keys;
    struct Case {
        KeyBindings::Key key;
        Action action;
    };
    for (const Case c : {Case{SDLK_SPACE, Action::Jump}, Case{SDLK_UP, Action::Jump},
                         Case{SDLK_w, Action::Jump}, Case{SDLK_p, Action::Pause},
                         Case{SDLK_ESCAPE, Action::Pause}, Case{SDLK_x, Action::None}}) {
        EXPECT_EQ(keys.For(c.key), c.action) << KeyBindings::KeyName(c.key);
    }
    // W jumps by default, so binding it to pause shows that a chosen key is looked up before the
    // fixed ones. P, no longer chosen, then does nothing.
    ASSERT_TRUE(keys.Bind(Action::Pause, SDLK_w));
    EXPECT_EQ(keys.For(SDLK_w), Action::Pause);
    EXPECT_EQ(keys.For(SDLK_p), Action::None);
    EXPECT_EQ(keys.For(SDLK_ESCAPE), Action::Pause);
}

TEST(KeyBindings, TakingTheOtherActionsKeySwapsThemAndReservedKeysAreRefused) {
    KeyBindings keys;
    ASSERT_TRUE(keys.Bind(Action::Jump, SDLK_p));
    EXPECT_EQ(keys.jump, SDLK_p);
    EXPECT_EQ(keys.pause, SDLK_SPACE) << "pause keeps a key: the one jump gave up";
    // A refused Bind must leave the old key in place, so pause still holds the Space it got from
    // the swap.
    for (const KeyBindings::Key reserved : {SDLK_ESCAPE, SDLK_F11, SDLK_UNKNOWN}) {
        EXPECT_FALSE(keys.Bind(Action::Pause, reserved));
        EXPECT_EQ(keys.pause, SDLK_SPACE);
    }
}

TEST(KeyBindings, SavedKeysComeBackAndADamagedPairFallsBackToTheDefaults) {
    MemoryPreferenceStore store;
    KeyBindings keys;
    keys.Bind(Action::Jump, SDLK_j);
    keys.Bind(Action::Pause, SDLK_BACKSPACE);
    keys.Save(store);
    const KeyBindings back = KeyBindings::Load(store);
    EXPECT_EQ(back.jump, SDLK_j);
    EXPECT_EQ(back.pause, SDLK_BACKSPACE);

    const KeyBindings defaults;
    // One key for both actions, or a reserved key for either, rejects the whole pair: in the
    // second case J alone would be a valid pause key, yet pause returns to its default too.
    for (const auto& [jump, pause] : {std::pair{SDLK_j, SDLK_j}, std::pair{SDLK_ESCAPE, SDLK_j}}) {
        MemoryPreferenceStore damaged;
        damaged.SetInt(KeyBindings::kJumpKey, jump);
        damaged.SetInt(KeyBindings::kPauseKey, pause);
        const KeyBindings loaded = KeyBindings::Load(damaged);
        EXPECT_EQ(loaded.jump, defaults.jump);
        EXPECT_EQ(loaded.pause, defaults.pause);
    }
}

}  // namespace
}  // namespace lapout

#endif
