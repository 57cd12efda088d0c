// What a headless run does with the saves, seen from outside the process:
// where progress goes, what reaches stderr, and that the summary never claims
// a save that did not happen.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/Log.h"
#include "platform/store/SqlitePreferenceStore.h"
#include "support/LapoutRun.h"
#include "support/TestWorld.h"

namespace lapout::test {
namespace {

using Outcome = LapoutRun;

// Runs lapout with `arguments` as they are (no --data-dir added), with HOME
// and XDG_DATA_HOME inside `home` so the real saves are never touched.
Outcome RunIn(const TempDir& home, const std::string& arguments) {
    return LapoutRun::In(home, arguments,
                         "HOME='" + home.Path().string() + "' XDG_DATA_HOME='" +
                             (home.Path() / "xdg").string() + "' ");
}

std::string Quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

const char* kWin = "--headless --autoplay --scene 1";  // the player wins this one

TEST(HeadlessSaves, WithoutADataDirProgressStaysInMemoryAndTheSummarySaysSo) {
    TempDir home;
    const Outcome o = RunIn(home, kWin);
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_NE(o.out.find("Level: 1  next level: 2  progress: 0.5  (not saved: headless runs keep "
                         "progress in memory unless --data-dir is given)"),
              std::string::npos)
        << o.out;
    EXPECT_EQ(o.out.find("Saved level"), std::string::npos) << o.out;
    EXPECT_FALSE(std::filesystem::exists(home.Path() / "xdg" / "lapout"));
    EXPECT_FALSE(std::filesystem::exists(home.Path() / ".local"));
}

TEST(HeadlessSaves, WithADataDirTheWinIsSavedAndReadBack) {
    TempDir home;
    const auto data = home.Path() / "data";
    Outcome o = RunIn(home, std::string(kWin) + " --data-dir " + Quoted(data));
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_NE(o.out.find("Saved level: 1  next level: 2  progress: 0.5\n"), std::string::npos)
        << o.out;
    EXPECT_EQ(o.err, "");
    o = RunIn(home, "--data-dir " + Quoted(data) + " --get-pref Progress --get-pref 'Next Level'");
    EXPECT_EQ(o.exitCode, 1) << "Next Level was never written";
    EXPECT_EQ(o.out, "float:0.5\n");
    EXPECT_NE(o.err.find("\"Next Level\""), std::string::npos) << o.err;
}

// Store trouble reaches stderr in a headless run, and the summary does not
// say "Saved" for values that only live in memory.
TEST(HeadlessSaves, StoreTroubleIsReportedAndNothingClaimsASave) {
    struct Case {
        const char* name;
        std::function<std::filesystem::path(const TempDir&)> dataDir;
        const char* errNeedle;
        bool saved;
    };
    const Case cases[] = {
        {"not a folder", [](const TempDir&) { return std::filesystem::path("/dev/null"); },
         "Preferences cannot be saved (cannot create the folder /dev/null", false},
        {"a damaged file is moved aside",
         [](const TempDir& t) {
             std::filesystem::create_directories(t.Path() / "d");
             t.Write("d/prefs.sqlite3", "this is not a store");
             return t.Path() / "d";
         },
         "Preferences file ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir home;
        const Outcome o = RunIn(home, std::string(kWin) + " --data-dir " + Quoted(c.dataDir(home)));
        EXPECT_EQ(o.exitCode, 0) << o.err;
        EXPECT_NE(o.err.find(std::string("lapout: ") + c.errNeedle), std::string::npos) << o.err;
        EXPECT_EQ(o.out.find("Saved level: ") != std::string::npos, c.saved) << o.out;
        EXPECT_EQ(o.out.find("(not saved: ") != std::string::npos, !c.saved) << o.out;
    }
}

// The second copy on a folder plays, says why it saves nothing, and leaves
// the first copy's progress alone.
TEST(HeadlessSaves, ASecondCopyOnTheSameFolderSavesNothing) {
    TempDir home;
    const auto data = home.Path() / "data";
    Log log;
    auto first = SqlitePreferenceStore::Open(data, log);  // this process is the first copy
    first->SetFloat("Progress", 0.25f);

    const Outcome o = RunIn(home, std::string(kWin) + " --data-dir " + Quoted(data));
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_NE(o.err.find("lapout: Another Lapout is using " + data.string() +
                         "; this copy saves nothing"),
              std::string::npos)
        << o.err;
    EXPECT_NE(o.out.find("Level: 1  next level: 2  progress: 0.75  (not saved: another Lapout is "
                         "using "),
              std::string::npos)
        << "the second copy starts from the saved progress: " << o.out;
    const Outcome set = RunIn(home, "--data-dir " + Quoted(data) + " --set-pref Progress=float:0");
    EXPECT_EQ(set.exitCode, 1);
    EXPECT_NE(set.err.find("nothing was saved"), std::string::npos) << set.err;
    first.reset();

    Log reread;
    EXPECT_EQ(SqlitePreferenceStore::Open(data, reread)->GetFloat("Progress", -1.0f), 0.25f);
}

TEST(HeadlessSaves, SetPrefSeedsWhatTheGameReadsAndGetPrefPrintsItBack) {
    TempDir home;
    const std::string dir = " --data-dir " + Quoted(home.Path() / "data");
    // One more win at "Next Level" 4 levels up.
    Outcome o = RunIn(home, dir +
                                " --set-pref 'Next Level=int:4' --set-pref Progress=float:0.75"
                                " --set-pref 'PlayerName=string:Ada Lovelace: 1=1'");
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(o.out, "");
    o = RunIn(home, std::string(kWin) + dir);
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_NE(o.out.find("Saved level: 4  next level: 5  progress: 0\n"), std::string::npos)
        << o.out;
    // Seventeen characters: the runner races under the sixteen a name holds,
    // and the store keeps what was written.
    EXPECT_NE(o.out.find("1. Ada Lovelace: 1=\n"), std::string::npos) << o.out;
    o = RunIn(home, dir + " --get-pref 'Current Level' --get-pref Progress --get-pref PlayerName");
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(o.out, "int:4\nfloat:0\nstring:Ada Lovelace: 1=1\n");
    // A float comes back in the shortest text that reads back bit for bit.
    RunIn(home, dir + " --set-pref Progress=float:0.33333334");
    EXPECT_EQ(RunIn(home, dir + " --get-pref Progress").out, "float:0.33333334\n");
}

TEST(HeadlessSaves, AMalformedSetPrefIsABadOption) {
    for (const char* bad : {"Progress", "Progress=0.5", "=int:1", "Next Level=int:2147483648",
                            "Progress=float:abc", "Name=text:x", "Next Level=int:"}) {
        SCOPED_TRACE(bad);
        TempDir home;
        const Outcome o =
            RunIn(home, "--data-dir " + Quoted(home.Path() / "d") + " --set-pref '" + bad + "'");
        EXPECT_EQ(o.exitCode, 2);
        EXPECT_NE(o.err.find("lapout: --set-pref"), std::string::npos) << o.err;
        EXPECT_FALSE(std::filesystem::exists(home.Path() / "d"));
    }
}

}  // namespace
}  // namespace lapout::test
