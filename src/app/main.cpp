// kinrow: the game in a window, headless under a script, or the `sim` command.
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/SimCommand.h"
#include "engine/Log.h"

int main(int argc, char** argv) {
    // A closed pipe on an output is a failed write the program reports, not a silent death
    // that loses the end of the log. A file size limit (ulimit -f) is the same: past it a write
    // fails with EFBIG, which every writer treats as a full disk, and pending saves survive.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    // The console's prefix and the log file's name.
    eng::log::SetProgramName("kinrow");
    if (argc > 1 && std::strcmp(argv[1], "sim") == 0) {
        // The simulator sees "kinrow sim" as its program name, so its help and errors say so.
        std::string name = "kinrow sim";
        std::vector<char*> args{name.data()};
        for (int i = 2; i < argc; ++i)
            args.push_back(argv[i]);
        args.push_back(nullptr);
        return RunSimCommand(int(args.size()) - 1, args.data());
    }
    return GameApp::Run(argc, argv);
}
