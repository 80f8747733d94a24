// The command line: the display options, the questions answered without a
// display, and the refusal of anything else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "shell/command_line.h"

namespace {

struct Case {
    // Checked only for a play or help outcome.
    std::vector<std::string> arguments;  // after the program's name
    CommandLine::Action action;
    int flags;
    // 0 for every accepted outcome; 2 for every refused one.
    int status;
    const char* textHas;  // a piece the printed text must hold
};

TEST(CommandLine, EachArgumentListGivesItsOutcome) {
    // A help request wins over a version request. A bad option or a stray argument refuses the
    // whole line even after help. After "--" the next argument is taken as a plain argument and
    // refused.
    const Case cases[] = {
        {{}, CommandLine::PLAY, 0, 0, ""},
        {{"--fullscreen"}, CommandLine::PLAY, GRAPHICS_FULLSCREEN, 0, ""},
        {{"--window"}, CommandLine::PLAY, GRAPHICS_WINDOW, 0, ""},
        {{"--exclusive"}, CommandLine::PLAY, GRAPHICS_EXCLUSIVE, 0, ""},
        // The last display option wins, as GNU programs do.
        {{"--window", "--fullscreen"}, CommandLine::PLAY, GRAPHICS_FULLSCREEN, 0, ""},
        // An unambiguous beginning of a long option stands for it.
        {{"--win"}, CommandLine::PLAY, GRAPHICS_WINDOW, 0, ""},
        {{"--help"}, CommandLine::HELP, 0, 0, "--exclusive"},
        {{"--window", "--help"}, CommandLine::HELP, GRAPHICS_WINDOW, 0, "Usage: quorvex"},
        {{"--version"}, CommandLine::VERSION, 0, 0, "Quorvex 1.31\n"},
        {{"--version", "--help"}, CommandLine::HELP, 0, 0, "Usage: quorvex"},
        {{"--fullscreenx"}, CommandLine::REFUSED, 0, 2, "'--fullscreenx'"},
        {{"--bogus"}, CommandLine::REFUSED, 0, 2, "unknown option '--bogus'; try 'quorvex --help'"},
        {{"--window=2"}, CommandLine::REFUSED, 0, 2, "'--window=2'"},
        {{"-w"}, CommandLine::REFUSED, 0, 2, "'-w'"},
        {{"-"}, CommandLine::REFUSED, 0, 2, "unexpected argument '-'"},
        {{"scores"}, CommandLine::REFUSED, 0, 2, "unexpected argument 'scores'"},
        {{"--window", "extra"}, CommandLine::REFUSED, 0, 2, "'extra'"},
        {{"--help", "--bogus"}, CommandLine::REFUSED, 0, 2, "'--bogus'"},
        {{"--", "--window"}, CommandLine::REFUSED, 0, 2, "unexpected argument '--window'"},
    };
    for (const Case& c : cases) {
        // The parser expects the program's name first, as in argv.
        std::vector<std::string> arguments{"quorvex"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        std::string shown;
        for (const std::string& argument : c.arguments) {
            shown += argument + " ";
        }
        CommandLine line = ParseCommandLine(arguments);
        EXPECT_EQ(line.action, c.action) << shown;
        EXPECT_EQ(line.status, c.status) << shown;
        // The flags are compared only for play and help outcomes, so they are left unchecked for
        // version and refused lines.
        if (c.action == CommandLine::PLAY || c.action == CommandLine::HELP) {
            EXPECT_EQ(line.graphicsFlags, c.flags) << shown;
        }
        // An empty textHas is found in any text, so for play cases the exact empty-text check
        // below is what counts.
        EXPECT_NE(line.text.find(c.textHas), std::string::npos) << shown << "-> " << line.text;
        if (c.action == CommandLine::REFUSED) {
            // One line on standard error.
            EXPECT_EQ(line.text.find('\n'), line.text.size() - 1) << line.text;
        }
        if (c.action == CommandLine::PLAY) {
            EXPECT_EQ(line.text, "") << shown;
        }
    }
}

TEST(CommandLine, TheHelpNamesEveryOption) {
    // The help text must mention all five options.
    std::string usage = ParseCommandLine({"quorvex", "--help"}).text;
    for (const char* option : {"--fullscreen", "--window", "--exclusive", "--help", "--version"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

}  // namespace
