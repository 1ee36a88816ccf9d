#pragma once
// Assembles the running game in a scene: the event system, every screen, and the controller
// with its music and sound players, bound to each other.
namespace eng {
class Scene;
}
class GameContrl;

class GameScene {
  public:
    static constexpr const char* kMusicClip = "sounds/music.ogg";
    static constexpr const char* kSoundClip = "sounds/click.wav";

    // Builds the game into `scene` (which should be empty) and returns its controller. The
    // controller's creation closes every screen; its start, in the first frame, shows the menu.
    static GameContrl& Build(eng::Scene& scene);
};
