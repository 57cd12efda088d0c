// Where a clip named by a scene is stored, and how long it plays.
#include <gtest/gtest.h>

#include <string>

#include "platform/scene/SceneError.h"
#include "platform/scene/SoundFile.h"
#include "support/TestWorld.h"

namespace lapout {
namespace {

// The shipped clips: scenes name them by their WAV names whichever way they
// are stored, and a clip's length is the one it was rendered at.
TEST(SoundFile, ShippedClipsLoadUnderTheirSceneNamesAtTheirRenderedLength) {
    struct Case {
        const char* clip;
        float seconds;
    };
    test::TestWorld game;
    for (const Case c : {Case{"sounds/ambience1.wav", 6.0f}, Case{"music/race.ogg", 12.8f},
                         Case{"music/menu.ogg", 9.6f}, Case{"sounds/jump1.wav", 0.22f}}) {
        const SoundClip* clip = game.assets().LoadClip(c.clip);
        ASSERT_NE(clip, nullptr) << c.clip;
        EXPECT_NEAR(clip->lengthSeconds, c.seconds, 0.01f) << c.clip;
        EXPECT_EQ(clip->path, c.clip);
    }
}

TEST(SoundFile, TheNamedFileComesFirstThenTheOggBesideIt) {
    test::TempDir dir;
    dir.Write("assets/a.wav", "RIFF");
    dir.Write("assets/a.ogg", "OggS");
    dir.Write("assets/b.ogg", "OggS");
    const auto root = dir.Path() / "assets";
    EXPECT_EQ(SoundFile::Stored(root, "a.wav"), "a.wav");
    EXPECT_EQ(SoundFile::Stored(root, "b.wav"), "b.ogg");
    EXPECT_EQ(SoundFile::Stored(root, "c.wav"), "c.wav");  // missing: the load names it
}

TEST(SoundFile, WhatIsNeitherWavNorOggVorbisIsAnErrorNamingTheClip) {
    struct Case {
        const char* bytes;
        const char* error;
    };
    for (const Case c : {Case{"ID3 not a clip", "neither a WAV nor an Ogg file"},
                         Case{"OggS", "Ogg file too short"},
                         Case{"RIFF\x04\x01\x01\x01WAVE", "WAV file without a format and data chunk"}}) {
        test::TempDir dir;
        dir.Write("assets/sounds/bad.ogg", c.bytes);
        test::TestWorld game;
        AssetLibrary assets(dir.Path() / "assets", game.registry());
        try {
            assets.LoadClip("sounds/bad.wav");
            ADD_FAILURE() << "loaded " << c.bytes;
        } catch (const AssetError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("sounds/bad.wav: ") + c.error);
        }
    }
}

}  // namespace
}  // namespace lapout
