// The command line, in the usual GNU form: how to show the game for this
// run, or a question answered without starting it.
#pragma once

#include <string>
#include <vector>

struct CommandLine {
    enum Action { PLAY, HELP, VERSION, REFUSED };
    Action action = PLAY;
    // The Graphics flags for this run; 0 takes the player's remembered choice.
    int graphicsFlags = 0;
    // The usage or version for standard output, or the one-line refusal for
    // standard error, each ending in a line feed.
    std::string text;
    // The process's exit status when the game does not start.
    int status = 0;
};

// 'arguments' as main receives them, the program's name first.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);
