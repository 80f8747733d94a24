/*
 * Turns the program's arguments into a CommandLine. getopt_long scans a writable copy against five
 * long options, and the last display option given wins. --help outranks --version in either order.
 * An unknown option, a long option given a value, or a leftover argument gives a refusal with exit
 * status 2. Help and version answers carry their text, while a plain run keeps the action PLAY and
 * the chosen graphics flags.
 */
#include "shell/command_line.h"

#include <getopt.h>

#include "platform/platform.h"
#include "shell/resources.h"

namespace {

constexpr int OPTION_FULLSCREEN = 1;
constexpr int OPTION_WINDOW = 2;
constexpr int OPTION_EXCLUSIVE = 3;
constexpr int OPTION_HELP = 4;
constexpr int OPTION_VERSION = 5;

// A null flag pointer makes getopt_long return each val. The values 1 to 5 cannot be mistaken for
// 0, '?' or ':'.
const option LONG_OPTIONS[] = {
    {"fullscreen", no_argument, nullptr, OPTION_FULLSCREEN},
    {"window", no_argument, nullptr, OPTION_WINDOW},
    {"exclusive", no_argument, nullptr, OPTION_EXCLUSIVE},
    {"help", no_argument, nullptr, OPTION_HELP},
    {"version", no_argument, nullptr, OPTION_VERSION},
    {nullptr, 0, nullptr, 0},
};

const char* const USAGE =
    "Usage: quorvex [OPTION]\n"
    "A single-screen arcade shooter.\n"
    "\n"
    "  --fullscreen  fill the screen, keeping the desktop's display mode\n"
    "  --window      play in a window\n"
    "  --exclusive   switch the display to 1024x768 while the game runs\n"
    "  --help        show this help and exit\n"
    "  --version     show the version and exit\n"
    "\n"
    "Without an option the game starts as it was last left, full screen or in\n"
    "a window; Alt+Enter or F11 switch between the two at any time. An option\n"
    "applies to that run only.\n";

CommandLine Refused(const std::string& program, const std::string& what) {
    CommandLine line;
    line.action = CommandLine::REFUSED;
    // Exit status 2 marks a usage error, as GNU tools use it.
    line.status = 2;
    line.text = program + ": " + what + "; try '" + program + " --help'\n";
    return line;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    std::string program = "quorvex";
    // getopt_long wants writable strings and may reorder the pointers.
    std::vector<std::string> copies = arguments;
    // With no arguments a program name is supplied, because getopt_long skips the first entry. The
    // refusal text always names "quorvex", whatever the first argument was.
    if (copies.empty()) {
        copies.push_back(program);
    }
    std::vector<char*> argv;
    for (std::string& argument : copies) {
        argv.push_back(argument.data());
    }
    // The array ends in a null pointer as argv does; argc does not count it.
    argv.push_back(nullptr);
    int argc = static_cast<int>(copies.size());

    CommandLine line;
    opterr = 0;  // the refusal below says it in one line
    optind = 0;  // 0 starts a new scan in glibc
    // '+' stops at the first argument that is not an option; ':' reports a
    // missing argument apart from an unknown option.
    for (;;) {
        int longIndex = -1;
        int found = getopt_long(argc, argv.data(), "+:", LONG_OPTIONS, &longIndex);
        if (found == -1) {
            break;
        }
        switch (found) {
            case OPTION_FULLSCREEN:
                line.graphicsFlags = GRAPHICS_FULLSCREEN;
                break;
            case OPTION_WINDOW:
                line.graphicsFlags = GRAPHICS_WINDOW;
                break;
            case OPTION_EXCLUSIVE:
                line.graphicsFlags = GRAPHICS_EXCLUSIVE;
                break;
            case OPTION_HELP:
                line.action = CommandLine::HELP;
                break;
            case OPTION_VERSION:
                // Help stays chosen even when --version comes after it.
                if (line.action != CommandLine::HELP) {
                    line.action = CommandLine::VERSION;
                }
                break;
            default: {
                // The argument as given: a long option with '=' or an
                // unknown one, or a cluster of short ones.
                std::string given = optind > 0 && optind <= argc ? argv[optind - 1] : "";
                // A short option in a cluster is shown as "-" and its letter. A long argument such
                // as "--help=yes" also sets optopt, but it starts with "--" and so is shown whole.
                if (optopt != 0 && given.rfind("--", 0) != 0) {
                    given = std::string("-") + static_cast<char>(optopt);
                }
                return Refused(program, "unknown option '" + given + "'");
            }
        }
    }
    // Because of '+', the scan stops at the first plain argument, so for example "quorvex foo" is
    // refused here.
    if (optind < argc) {
        return Refused(program, "unexpected argument '" + std::string(argv[optind]) + "'");
    }
    if (line.action == CommandLine::HELP) {
        line.text = USAGE;
    } else if (line.action == CommandLine::VERSION) {
        // The version the loading screen shows, without its "v".
        std::string shown = VERSION_TEXT;
        // The version text is taken from its first digit on.
        line.text = "Quorvex " + shown.substr(shown.find_first_of("0123456789")) + "\n";
    }
    return line;
}
