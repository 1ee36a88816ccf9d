#include "app/GameApp.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>

#include "app/AppearanceFeed.h"
#include "app/CommandLine.h"
#include "app/DataDir.h"
#include "app/GameAssets.h"
#include "app/GameScene.h"
#include "app/InstanceLock.h"
#include "app/RaiseDoor.h"
#include "app/ScriptRunner.h"
#include "data/RecordJson.h"
#include "engine/AppearanceOverrides.h"
#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/backend/sdl/FontFile.h"
#include "engine/backend/sdl/SdlApp.h"
#include "engine/prefs/PreferenceStore.h"
#include "platform/DesktopActivity.h"

namespace fs = std::filesystem;

namespace {

// Writes "kinrow: MESSAGE" on stderr. A message quotes what came from outside (a path, an
// option's value), whose control characters are escaped as the log escapes them.
void SayOnStderr(const std::string& message) {
    std::cerr << "kinrow: " << eng::log::EscapeControls(message) << "\n";
}

// Tells the player on stderr and records it in the log, once: when the console already shows
// lines of that level, the log line is what the player sees.
void Tell(eng::log::Level level, const std::string& message) {
    if (int(eng::log::ConsoleLevel()) > int(level)) SayOnStderr(message);
    if (level == eng::log::Level::error)
        eng::log::Error(message);
    else
        eng::log::Warning(message);
}

void SetUpLog(const fs::path& dir, const std::string& consoleLevelName) {
    eng::log::Level console = eng::log::Level::warn;
    eng::log::ParseLevel(consoleLevelName, console);
    std::string error;
    if (!eng::log::Configure(dir, eng::log::Level::info, console, &error))
        SayOnStderr("the log file cannot be written (" + error +
                    "); the log goes to the console only");
}

// Installs the saved progress of `dir`; says so when it will not outlive the run.
void OpenStore(const fs::path& dir) {
    auto opened = eng::PreferenceStore::OpenInDataDir(dir);
    if (opened.mode != eng::PreferenceStore::Mode::persistent || !opened.message.empty()) {
        Tell(eng::log::Level::warn, opened.message);
    }
    // A record set while another program held the database joins the stored one when it is
    // read: what was stored is kept, with this run's changes added.
    opened.store->SetMerge(&RecordJson::MergeChanges);
    eng::PreferenceStore::SetCurrent(std::move(opened.store));
}

// A save the game could not finish (another process held the database) is tried once more,
// with more patience than a frame allows: after the run there is no later save to carry it.
void SaveBeforeExit() {
    eng::PreferenceStore& store = eng::PreferenceStore::Current();
    if (store.StoreMode() != eng::PreferenceStore::Mode::persistent || store.SaveBeforeExit())
        return;
    Tell(eng::log::Level::error,
         "[PreferenceStore] Changes of this run could not be saved before the end: " +
             store.LastError());
}

void SeedRandom(const GameOptions& options) {
    const std::uint64_t seed =
        options.seed ? *options.seed
                     : (std::uint64_t(std::random_device{}()) << 32) ^ std::random_device{}();
    eng::random::Seed(seed);
    eng::log::Info("Random seed ", seed);
}

int RunHeadless(eng::Scene& scene, const std::string& script) {
    ScriptRunner runner(scene, std::cout, std::cerr, script);
    if (script == "-") return runner.Run(std::cin);
    std::ifstream in(script);
    if (!in) {
        SayOnStderr("cannot read the script '" + script + "'");
        return CommandLine::kBadUsage;
    }
    return runner.Run(in);
}

int RunWindow(eng::Scene& scene, const GameOptions& options, const fs::path& dir,
              AppearanceFeed& appearance) {
    eng::SdlApp app;
    eng::WindowOptions window;
    window.width = options.windowWidth;
    window.height = options.windowHeight;
    window.fullscreen = options.fullscreen;
    window.canvas = scene.CanvasSize();
    window.title = "Kinrow";
    // The way frames reach the window can be forced for a machine the automatic choice gets
    // wrong: KINROW_RENDERER=software or accelerated (auto is the automatic choice).
    if (const char* renderer = std::getenv("KINROW_RENDERER"); renderer && *renderer) {
        const std::string named = renderer;
        if (named == "software" || named == "accelerated" || named == "auto")
            window.renderer = named;
        else
            Tell(eng::log::Level::warn, "KINROW_RENDERER='" + named +
                                            "' names no renderer (software, accelerated or auto); "
                                            "the renderer is chosen as without it");
    }
    std::string error;
    if (!app.Open(window, &error)) {
        Tell(eng::log::Level::error, "cannot open the game window: " + error);
        return GameApp::kCannotRun;
    }
    // A second launch on this data dir brings this window to the front instead of a second game.
    RaiseDoor door;
    if (!door.Open(
            dir, [] { eng::SdlApp::RequestRaise(); }, &error))
        eng::log::Info("A second launch cannot raise this window: ", error);
    // The portal was asked before the window opened and has almost always answered by now.
    appearance.WaitForDesktop(AppearanceFeed::kFirstFrameBudget);
    return app.Run(scene);
}

}  // namespace

int GameApp::Run(int argc, char** argv) {
    const CommandLine::Result parsed = CommandLine::Parse(argc, argv);
    if (parsed.exitCode) {
        if (parsed.toStderr)
            std::cerr << eng::log::EscapeControlsInLines(parsed.output) << std::flush;
        else
            std::cout << parsed.output << std::flush;
        return *parsed.exitCode;
    }
    const GameOptions& options = parsed.options;

    // Before the data dir is touched: a game without its art and sounds is refused, not played.
    const GameAssets::Located assets = GameAssets::Locate(eng::Assets::ExecutablePath());
    if (assets.dir.empty()) {
        SayOnStderr(assets.error);
        return kCannotRun;
    }
    // A file that is there but cannot be drawn (cut short, not art at all) is refused as a
    // missing one is: its pieces would be invisible.
    if (const auto undrawable = GameAssets::Undrawable(assets.dir); !undrawable.empty()) {
        SayOnStderr("the game's files in " + assets.dir.string() + " are damaged: " +
                    GameAssets::Listed(undrawable) + (undrawable.size() == 1 ? " is" : " are") +
                    " not art the game can draw; reinstall the game");
        return kCannotRun;
    }

    std::string error;
    const fs::path dir = DataDir::Resolve(options.dataDir, &error);
    if (dir.empty()) {
        SayOnStderr(error);
        return kCannotRun;
    }
    if (!DataDir::Ensure(dir, &error)) SayOnStderr("the data dir is unusable: " + error);

    // Before anything of the dir is opened: a second game on it would overwrite the first one's
    // progress and interleave its log.
    InstanceLock lock;
    std::string lockMessage;
    const auto locked = lock.Acquire(dir, lockMessage);
    if (locked == InstanceLock::Outcome::heldElsewhere) {
        SayOnStderr(lockMessage);
        // A game in a window is asked to come to the front, so the player finds it.
        std::string unanswered;
        if (RaiseDoor::AskToRaise(dir, 1000, &unanswered))
            SayOnStderr("the running game's window was brought to the front");
        return kCannotRun;
    }

    SetUpLog(dir, options.logLevel);
    eng::log::Info("Kinrow ", KINROW_VERSION, " starting, data dir ", dir.string());
    if (locked == InstanceLock::Outcome::failed) {
        Tell(eng::log::Level::warn, lockMessage + "; going on without the one-game guard");
    }
    eng::Assets::SetRoot(assets.dir.string());
    // A sound that does not decode is told, and the game plays on without it.
    for (const std::string& sound : GameAssets::Undecodable(assets.dir))
        Tell(eng::log::Level::error, "the sound file " + sound + " does not decode");
    // Without a font no text can be drawn: the game is refused, as it is without its art.
    for (bool bold : {false, true}) {
        if (!eng::sdl::FontFile::For(bold).path.empty()) continue;
        Tell(eng::log::Level::error, std::string("no usable ") + (bold ? "bold " : "") +
                                         "font: " + eng::Assets::FontSearchDescription(bold) +
                                         "; install fonts-dejavu-core");
        eng::log::Info("Kinrow ends with exit code ", kCannotRun);
        eng::log::Flush();
        return kCannotRun;
    }
    OpenStore(dir);
    SeedRandom(options);
    DesktopActivity::Configure(dir);
    eng::log::Info("Assets from ", assets.dir.string());

    int code = 0;
    {
        eng::Scene scene;
        // The window follows the desktop's look; a headless run, which a script drives, only the
        // environment's overrides.
        AppearanceFeed appearance(scene.GetAppearance(),
                                  eng::AppearanceOverrides::FromEnvironment());
        if (options.headless)
            appearance.UseOverridesOnly();
        else
            appearance.StartDesktop();
        GameScene::Build(scene);
        // Headless, the game is laid out for the window it is told of (by default one pixel a
        // unit of the portrait canvas); a window reports its own size once it is open.
        if (options.headless && options.windowWidth > 0)
            scene.SetWindowSize(options.windowWidth, options.windowHeight);
        // A window tells the scene itself whether it covers the screen.
        if (options.headless) scene.SetFullscreen(options.fullscreen);
        code = options.headless ? RunHeadless(scene, options.script)
                                : RunWindow(scene, options, dir, appearance);
    }
    eng::Platform::EndOpeners();
    SaveBeforeExit();
    eng::log::Info("Kinrow ends with exit code ", code);
    eng::log::Flush();
    return code;
}
