#pragma once
// `kinrow sim`: plays rounds of the computer (X) against a baseline player or a second computer
// (O) with no screen and no saved progress, through the same board model and computer the game
// uses, and prints one JSON summary: the tally, the mean round length and the computer's
// decision times and the rate of play. `--trace FILE` adds one JSON line per round. `--jobs N`
// plays on N threads with the same rounds, trace and tally for any N. However many rounds are
// played, the memory used stays the same.
#include <iosfwd>

// argv[0] is the command's name ("kinrow sim"). Returns 0 when the rounds were played (also for
// --help), 2 for bad options (with a message on stderr), 1 when a round could not be completed.
int RunSimCommand(int argc, char** argv);
// The same, with the summary written to `out` and messages to `err`; a progress line goes to
// `err` as well when `errIsTerminal` says it shows on a terminal.
int RunSimCommand(int argc, char** argv, std::ostream& out, std::ostream& err,
                  bool errIsTerminal = false);
