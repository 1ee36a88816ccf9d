#pragma once
// `kinrow sim` run inside the test process: its exit code, summary and messages.
#include <sstream>
#include <string>
#include <vector>

#include "app/SimCommand.h"

struct SimResult {
    int code;
    std::string out, err;
};

// Runs `kinrow sim ARGS...` with its output captured, as no terminal.
inline SimResult RunSim(std::vector<std::string> args) {
    args.insert(args.begin(), "kinrow sim");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    std::ostringstream out, err;
    const int code = RunSimCommand(int(argv.size()), argv.data(), out, err);
    return {code, out.str(), err.str()};
}
