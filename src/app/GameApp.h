#pragma once
// The `kinrow` program without its `sim` command: reads the command line, finds its assets, takes
// the data dir (one game per dir), sets up the log and the saved progress, builds the game and
// runs it in a window or headless under a script. Returns the process's exit code: 0 done, 1 the
// game could not run (its assets are missing or incomplete, the data dir is in use, no window),
// 2 a bad command line, 3 a script command that could not be carried out.
class GameApp {
  public:
    static constexpr int kCannotRun = 1;

    static int Run(int argc, char** argv);
};
