// kinrow_window_check: opens the SDL window on a menu-like scene (title, four large buttons,
// a drop-down and a toggle) and idles, so the window's cost can be measured on a machine
// without the whole game: first frame time (logged at info), idle CPU and resident memory.
//
//   kinrow_window_check [--window WxH] [--quit-after SECONDS] [--animate]
//
// --animate keeps a show animation (scale and fade of the whole menu) playing back and forth
// without pause and prints the frame rate reached when the window closes.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/WindowSize.h"
#include "engine/backend/sdl/SdlApp.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/Toggle.h"
#include "engine/widgets/TweenPlayer.h"

namespace {

eng::Node& LabelledBox(eng::Node& parent, const char* name, eng::Vec2 at, eng::Vec2 size,
                       eng::Color fill, eng::Color ink) {
    eng::Node& node = parent.CreateChild(name);
    node.sizeDelta = size;
    node.anchoredPosition = at;
    auto& face = node.AddComponent<eng::Image>();
    face.color = fill;
    face.cornerRadius = 28;
    eng::Node& label = node.CreateChild("Label");
    label.Stretch();
    auto& text = label.AddComponent<eng::Text>();
    text.text = name;
    text.color = ink;
    return node;
}

// Plays its node's tween forward and back again, for ever.
class Seesaw : public eng::Component {
  protected:
    void OnTick() override {
        auto* tween = GetNode().GetComponent<eng::TweenPlayer>();
        if (!tween || tween->IsRunning()) return;
        if (tween->Factor() >= 1.0f)
            tween->PlayReverse();
        else
            tween->PlayForward();
    }
};

void BuildMenu(eng::Scene& scene, bool animate) {
    eng::EventSystem::Install(scene);
    eng::Node& menu = scene.CreateNode("UIMenu");
    menu.Stretch();
    eng::Node& title = menu.CreateChild("Title");
    title.sizeDelta = {600, 150};
    title.anchoredPosition = {0, 480};
    auto& heading = title.AddComponent<eng::Text>();
    heading.text = "Window check";
    heading.fontSize = 96;
    heading.bold = true;
    const char* names[] = {"Levels", "One player", "Two players", "Options"};
    for (int i = 0; i < 4; ++i) {
        eng::Node& b = LabelledBox(menu, names[i], {0, 250.0f - float(i) * 150.0f}, {460, 110},
                                   {70, 110, 170, 255}, {255, 255, 255, 255});
        b.AddComponent<eng::Button>().AddListener(
            [name = std::string(names[i])] { eng::log::Info("Clicked ", name); });
    }
    eng::Node& size =
        LabelledBox(menu, "Size", {0, -400}, {400, 80}, {255, 255, 255, 255}, {40, 44, 52, 255});
    auto& dropdown = size.AddComponent<eng::Dropdown>();
    for (int n = 3; n <= 9; ++n)
        dropdown.Options().push_back({std::to_string(n) + " x " + std::to_string(n), ""});
    dropdown.RefreshShownValue();
    eng::Node& music =
        LabelledBox(menu, "Music", {0, -520}, {400, 80}, {255, 255, 255, 255}, {40, 44, 52, 255});
    eng::Node& mark = music.CreateChild("Checkmark");
    mark.SetAnchors({0.9f, 0.5f});
    mark.sizeDelta = {40, 40};
    auto& tick = mark.AddComponent<eng::Image>();
    tick.color = {70, 160, 90, 255};
    tick.cornerRadius = 8;
    music.AddComponent<eng::Toggle>();
    if (animate) {
        // A show animation like a dialog's, played on every click of "Levels".
        auto& tween = menu.AddComponent<eng::TweenPlayer>();
        tween.duration = 0.3f;
        tween.TweenScale({0.8f, 0.8f}, {1, 1});
        tween.TweenAlpha(0, 1);
        tween.PlayForward();
        menu.AddComponent<Seesaw>();
    }
}

}  // namespace

int main(int argc, char** argv) {
    eng::WindowOptions options;
    double quitAfter = 0;
    bool animate = false;
    for (int i = 1; i < argc; ++i) {
        std::string error;
        if (!std::strcmp(argv[i], "--window") && i + 1 < argc) {
            if (!eng::WindowSize::Parse(argv[++i], options.width, options.height, &error)) {
                std::fprintf(stderr, "%s\n", error.c_str());
                return 2;
            }
        } else if (!std::strcmp(argv[i], "--quit-after") && i + 1 < argc) {
            quitAfter = std::atof(argv[++i]);
        } else if (!std::strcmp(argv[i], "--animate")) {
            animate = true;
        } else {
            std::fprintf(stderr, "usage: %s [--window WxH] [--quit-after SECONDS] [--animate]\n",
                         argv[0]);
            return 2;
        }
    }
    eng::log::ConfigureConsoleOnly(eng::log::Level::info);
    eng::Scene scene;
    BuildMenu(scene, animate);
    eng::SdlApp app;
    std::string error;
    if (!app.Open(options, &error)) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return 1;
    }
    if (quitAfter > 0)
        std::thread([quitAfter] {
            std::this_thread::sleep_for(std::chrono::duration<double>(quitAfter));
            eng::SdlApp::RequestQuit();
        }).detach();
    const auto start = std::chrono::steady_clock::now();
    const int code = app.Run(scene);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%llu frames in %.2f s: %.1f frames a second\n",
                static_cast<unsigned long long>(scene.FrameCount()), seconds,
                double(scene.FrameCount()) / seconds);
    return code;
}
