// The web page's program: the game wired to the browser (saves in
// localStorage, links in a new tab, the log on the console) and one frame per
// animation frame. The page's script calls the exported functions below.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/GameRuntime.h"
#include "platform/core/Log.h"
#include "platform/memory/WorldArena.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/TextPreferenceStore.h"
#include "web/BrowserUrlOpener.h"
#include "web/LocalStorageTextStorage.h"
#include "web/WebApp.h"

// clang-format off
EM_JS(void, lapout_console, (const char* line), {
    console.info("lapout: " + UTF8ToString(line));
});
EM_JS(void, lapout_fatal, (const char* line), {
    if (window.LapoutUi) window.LapoutUi.fatal(UTF8ToString(line));
    else console.error("lapout: " + UTF8ToString(line));
});
// The seed of this page's races: ?seed=N for a race to repeat, else the clock.
EM_JS(double, lapout_page_seed, (), {
    const asked = new URLSearchParams(window.location.search).get("seed");
    if (asked !== null && /^[0-9]{1,15}$/.test(asked)) return Number(asked);
    return Date.now() % 1000000007;
});
// ?scene=scenes/NAME.json opens that scene file of the assets in place of
// the menu (a level being made, a race to look at); "" when not asked.
EM_JS(char*, lapout_page_scene, (), {
    const asked = new URLSearchParams(window.location.search).get("scene") || "";
    const plain = asked.split("/").every((p) => /^[A-Za-z0-9_.-]+$/.test(p) && !p.startsWith("."));
    const text = plain && asked.endsWith(".json") ? asked : "";
    const size = lengthBytesUTF8(text) + 1;
    const copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});
// clang-format on

namespace {

std::unique_ptr<lapout::WebApp> app;

std::unique_ptr<lapout::PreferenceStore> OpenSaves(lapout::Log& log) {
    if (!lapout::LocalStorageTextStorage::Available()) {
        log.Info(
            "Preferences cannot be saved (this browser keeps no localStorage for the page); "
            "this run keeps them in memory only.");
        return std::make_unique<lapout::MemoryPreferenceStore>();
    }
    return std::make_unique<lapout::TextPreferenceStore>(
        std::make_unique<lapout::LocalStorageTextStorage>(), log);
}

void Frame() {
    app->Frame(emscripten_get_now());
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void lapout_click(const char* id) {
    if (app) app->Ui().Click(id);
}
EMSCRIPTEN_KEEPALIVE void lapout_type(const char* id, const char* text) {
    if (app) app->Ui().Type(id, text);
}
EMSCRIPTEN_KEEPALIVE void lapout_end_edit(const char* id) {
    if (app) app->Ui().EndEdit(id);
}
EMSCRIPTEN_KEEPALIVE void lapout_pause_choice(const char* choice) {
    if (app) app->ChoosePause(choice);
}
EMSCRIPTEN_KEEPALIVE void lapout_toggle_pause() {
    if (app) app->TogglePause();
}
EMSCRIPTEN_KEEPALIVE void lapout_levels(float master, float effects, float ambience, float music) {
    if (app) app->SetLevels(master, effects, ambience, music);
}
EMSCRIPTEN_KEEPALIVE void lapout_screen_shake(int on) {
    if (app) app->SetScreenShake(on != 0);
}
EMSCRIPTEN_KEEPALIVE void lapout_close_ad() {
    if (app) app->CloseAd();
}
EMSCRIPTEN_KEEPALIVE void lapout_answer_intro(int watch) {
    if (app) app->AnswerIntro(watch != 0);
}
EMSCRIPTEN_KEEPALIVE void lapout_watch(const char* label) {
    if (app) app->PressWatch(label);
}
EMSCRIPTEN_KEEPALIVE void lapout_watch_seek(double frame) {
    if (app) app->SeekWatch(frame);
}
// Race friends (web/WebOnline.h).
EMSCRIPTEN_KEEPALIVE void lapout_friends_open() {
    if (app) app->Online().OpenForm();
}
EMSCRIPTEN_KEEPALIVE void lapout_friends_close() {
    if (app) app->Online().CloseForm();
}
EMSCRIPTEN_KEEPALIVE void lapout_friends_submit(const char* action, const char* name,
                                                const char* server, int players,
                                                const char* code) {
    if (app) app->Online().Submit(action, name, server, players, code);
}
EMSCRIPTEN_KEEPALIVE void lapout_friends_leave() {
    if (app) app->Online().PressLeave();
}
EMSCRIPTEN_KEEPALIVE void lapout_friends_stay() {
    if (app) app->Online().Stay();
}
EMSCRIPTEN_KEEPALIVE void lapout_friends_invite(const char* fragment) {
    if (app) app->Online().TakeInvite(fragment);
}

}  // extern "C"

int main() {
    EM_ASM(performance.mark("lapout-main"));
    lapout::GameRuntime::Config config;
    config.assetsDir = "/assets";
    config.seed = static_cast<std::uint64_t>(lapout_page_seed());
    config.ads.autoClose = false;  // the player closes full-screen ads
    config.ads.introAutoAnswer = std::nullopt;  // and answers the rewarded video's intro
    config.openPreferences = OpenSaves;
    // Race friends rolls the race back and runs it again when the others'
    // presses arrive, which needs the world in an arena of its own.
    config.worldArenaBytes = lapout::WorldArena::kDefaultCapacity;
    config.makeUrlOpener = [](lapout::Log& log) {
        return std::make_unique<lapout::BrowserUrlOpener>(log);
    };
    std::unique_ptr<lapout::GameRuntime> runtime;
    try {
        runtime = std::make_unique<lapout::GameRuntime>(config);
        lapout::Log& log = runtime->world().log();
        // What went wrong while starting (a damaged save) is worth a line too.
        for (const std::string& line : log.Lines()) lapout_console(line.c_str());
        log.AddSink([](const std::string& line) { lapout_console(line.c_str()); });
        char* asked = lapout_page_scene();
        const std::string scene = asked;
        std::free(asked);
        if (scene.empty())
            runtime->world().LoadSceneNow(0);
        else
            runtime->world().LoadSceneFileNow(config.assetsDir.string() + "/" + scene);
    } catch (const std::exception& e) {
        lapout_fatal(e.what());
        return 1;
    }
    EM_ASM(performance.mark("lapout-menu-loaded"));
    // Watch mode and the ghost run replays in runtimes of their own, from the same assets.
    lapout::Options replays;
    replays.assetsDir = config.assetsDir.string();
    app = std::make_unique<lapout::WebApp>(std::move(runtime), replays);
    std::string error;
    if (!app->Start(error)) {
        lapout_fatal(error.c_str());
        return 1;
    }
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}
