// The lapout binary's command line: what goes to stdout or stderr, and the
// exit codes 0 (done), 1 (a bad file or a failure), 2 (a bad command line)
// and 3 (stopped by --max-seconds).
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/LapoutRun.h"
#include "support/TestWorld.h"
#include "support/TraceEvents.h"

namespace lapout::test {
namespace {

using Outcome = LapoutRun;

// A run with a data folder of its own, so nothing it saves outlives the test.
Outcome RunLapout(const std::string& arguments) {
    TempDir dir;
    return LapoutRun::In(dir, arguments + " --data-dir '" + (dir.Path() / "data").string() + "'");
}

struct InfoCase {
    const char* option;
    const char* expected;
};

class InfoOption : public ::testing::TestWithParam<InfoCase> {};

TEST_P(InfoOption, PrintsToStdoutAndSucceeds) {
    const Outcome o = RunLapout(GetParam().option);
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_NE(o.out.find(GetParam().expected), std::string::npos) << o.out;
    EXPECT_EQ(o.err, "");
}

INSTANTIATE_TEST_SUITE_P(Cli, InfoOption,
                         ::testing::Values(InfoCase{"--help", "usage: lapout"},
                                           InfoCase{"--version", "lapout "}));

class BadCommandLine : public ::testing::TestWithParam<const char*> {};

TEST_P(BadCommandLine, ExitsTwoWithUsageOnStderr) {
    const Outcome o = RunLapout(GetParam());
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_NE(o.err.find("usage: lapout"), std::string::npos) << o.err;
    EXPECT_EQ(o.out, "");
}

INSTANTIATE_TEST_SUITE_P(Cli, BadCommandLine,
                         ::testing::Values("--no-such-option", "--headless --fps 0",
                                           "--headless --races zero", "--headless --seed -3",
                                           "--headless --scene", "--scene 1 --scene-file x.json",
                                           "--serve --port 65536", "--serve --port -1",
                                           "--serve --port", "--port 47800", "--serve --headless",
                                           "--serve --websocket-port 70000",
                                           "--serve --websocket-port on",
                                           "--websocket-port 47800"));

TEST(BadSceneFile, ExitsOneNamingTheFileAndThePlaceInIt) {
    TempDir dir;
    const std::string scene = dir.Write(
        "broken_course.json",
        R"({"objects": [{"name": "Wall", "components": [{"type": "BoxCollider", "sise": [1, 1, 1]}]}]})");
    const Outcome o = RunLapout("--headless --scene-file '" + scene + "'");
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_NE(o.err.find("broken_course.json"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("/objects/0/components/0/sise"), std::string::npos) << o.err;
}

TEST(BadSceneFile, NotJsonAtAllIsNamedToo) {
    TempDir dir;
    const std::string scene = dir.Write("half_written.json", "{\"objects\": [");
    const Outcome o = RunLapout("--headless --scene-file '" + scene + "'");
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_NE(o.err.find("half_written.json"), std::string::npos) << o.err;
}

// A path that names no regular file is refused at once, whichever option
// names it: never read forever (/dev/zero), never taken as an empty file.
struct BadPathCase {
    const char* option;
    const char* path;
    const char* expected;
};

class BadPath : public ::testing::TestWithParam<BadPathCase> {};

TEST_P(BadPath, ExitsOneNamingTheFile) {
    const BadPathCase& c = GetParam();
    TempDir dir;
    const std::string path = std::string(c.path) == "FOLDER" ? dir.Path().string() : c.path;
    const Outcome o = RunLapout(std::string("--headless ") + c.option + " '" + path + "'");
    EXPECT_EQ(o.exitCode, 1) << o.err;
    EXPECT_NE(o.err.find(path + ": "), std::string::npos) << o.err;
    EXPECT_NE(o.err.find(c.expected), std::string::npos) << o.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cli, BadPath,
    ::testing::Values(BadPathCase{"--scene-file", "/dev/zero", "not a regular file"},
                      BadPathCase{"--build", "/dev/zero", "not a regular file"},
                      BadPathCase{"--input", "/dev/zero", "not a regular file"},
                      BadPathCase{"--input", "FOLDER", "is a folder"},
                      BadPathCase{"--scene-file", "FOLDER", "is a folder"}),
    [](const auto& info) {
        std::string name = std::string(info.param.option + 2) + "_" + info.param.path;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

TEST(Headless, RacesEndWithTheSummary) {
    const Outcome o =
        RunLapout("--headless --autoplay --scene 1 --races 2 --max-seconds 900 --seed 4");
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_NE(o.out.find("Races: 2"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("Saved level: "), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("Leaderboard:\n  1. "), std::string::npos) << o.out;
}

// --max-seconds bounds each race from its scene's load, not the run: three
// races of about 53, 53 and 58 s on this seed all fit under 70 s apiece,
// while a limit below one race's length stops the run in that race.
struct RaceLimitCase {
    const char* name;
    const char* limit;
    const char* races;
    const char* errNeedle;  // nullptr: nothing on stderr
    int exitCode;           // 3: stopped by the limit before the races were done
};

class RaceLimit : public ::testing::TestWithParam<RaceLimitCase> {};

TEST_P(RaceLimit, AppliesToEachRace) {
    const RaceLimitCase& c = GetParam();
    const Outcome o = RunLapout(
        std::string("--headless --autoplay --scene 1 --races 3 --seed 4 --max-seconds ") + c.limit);
    EXPECT_EQ(o.exitCode, c.exitCode) << o.err;
    EXPECT_NE(o.out.find(std::string("Races: ") + c.races + " "), std::string::npos) << o.out;
    if (c.errNeedle == nullptr) {
        EXPECT_EQ(o.err, "");
    } else {
        EXPECT_NE(o.err.find(c.errNeedle), std::string::npos) << o.err;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cli, RaceLimit,
    ::testing::Values(RaceLimitCase{"SeriesLongerThanTheLimit", "70", "3", nullptr, 0},
                      RaceLimitCase{"RaceLongerThanTheLimit", "20", "0",
                                    "(--max-seconds); stopped after 0 of 3 races", 3}),
    [](const ::testing::TestParamInfo<RaceLimitCase>& param) {
        return std::string(param.param.name);
    });

// The exit codes are part of the interface: --help and the README list them.
TEST(ExitStatus, TheHelpListsEveryExitCode) {
    const Outcome o = RunLapout("--help");
    EXPECT_NE(o.out.find("3 stopped by --max-seconds"), std::string::npos) << o.out;
}

// A trace cut short is no trace: the run fails and names the file.
TEST(ExitStatus, ATraceThatCannotBeWrittenInFullIsAFailure) {
    const Outcome o = RunLapout("--headless --scene-file '" + std::string(LAPOUT_TEST_DATA) +
                                "/race_small.json' --seed 7 --trace /dev/full");
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_NE(o.err.find("lapout: the trace file /dev/full could not be written in full"),
              std::string::npos)
        << o.err;
}

// A headless run from the menu (scene 0) that plays `inputText` as its input
// file and keeps its trace, with more `options` before them.
struct MenuRun {
    TempDir dir;
    std::filesystem::path trace = dir.Path() / "trace.jsonl";

    Outcome Run(const std::string& inputText, const std::string& options) {
        const std::string input = dir.Write("input.txt", inputText);
        return RunLapout("--headless --scene 0 " + options + " --input '" + input + "' --trace '" +
                         trace.string() + "'");
    }
    std::vector<nlohmann::json> Events(const std::string& name) const {
        return TraceEventsOfFile(trace, name);
    }
};

// The input file types a name on the menu and presses Enter: the menu saves
// it and the human runner carries it into the race.
TEST(InputFile, TypesIntoAFieldAndPressesEnter) {
    MenuRun run;
    const Outcome o = run.Run("# on the menu\n30 type NameField Ada Lovelace\n", "--autoplay");
    ASSERT_EQ(o.exitCode, 0) << o.err;
    const auto submitted = run.Events("end_edit");
    ASSERT_EQ(submitted.size(), 1u);
    EXPECT_EQ(submitted[0]["text"], "Ada Lovelace");
    bool runnerNamed = false;
    for (const auto& e : run.Events("player_named")) {
        runnerNamed = runnerNamed || (e["by"] == "runner" && e["name"] == "Ada Lovelace");
    }
    EXPECT_TRUE(runnerNamed) << "the race's human runner carries the saved name";
}

TEST(InputFile, ATypingWithoutItsObjectIsAnErrorNamingTheLine) {
    MenuRun run;
    const Outcome o = run.Run("10\n20 type\n", "");
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_NE(o.err.find("input.txt:2: "), std::string::npos) << o.err;
}

// A button clicked from the input file: the consent dialog's privacy link
// opens (here: records) the address, and the trace shows it.
TEST(InputFile, PressesAButtonByItsLabel) {
    MenuRun run;
    const Outcome o =
        run.Run("20 press Privacy policy\n30 press Nothing like it\n", "--max-seconds 2");
    EXPECT_EQ(o.exitCode, 3) << "nobody pressed Play: " << o.err;
    const auto opens = run.Events("url_open");
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0]["opened"], true);
    EXPECT_EQ(opens[0]["url"].get<std::string>().rfind("https://", 0), 0u);
    EXPECT_NE(o.err.find("input.txt: frame 30: no button labelled \"Nothing like it\""),
              std::string::npos)
        << o.err;
}

// The menu's Play asks for a rewarded video; how the headless viewer ends it
// is settable, so the "Completed False" path can be checked. Play is pressed
// from the input file once the video has had time to load, and its intro
// accepted; --no-ad-caps keeps
// the service's frequency caps from holding this first video back.
TEST(RewardedVideo, TheViewerCanCloseItEarly) {
    for (const bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "watched" : "closed early");
        MenuRun run;
        const Outcome o =
            run.Run("240 press Play\n241 press Watch\n", std::string("--autoplay --no-ad-caps --rewarded-video ") +
                                            (watched ? "watched" : "closed-early"));
        ASSERT_EQ(o.exitCode, 0) << o.err;
        std::vector<std::string> rewarded;
        for (const auto& e : run.Events("log")) {
            const std::string line = e["line"];
            if (line.rfind("Closed rewarded from: ", 0) == 0) rewarded.push_back(line);
        }
        ASSERT_EQ(rewarded.size(), 1u);
        EXPECT_NE(rewarded[0].find(watched ? " -> Completed True" : " -> Completed False"),
                  std::string::npos)
            << rewarded[0];
    }
}

}  // namespace
}  // namespace lapout::test
