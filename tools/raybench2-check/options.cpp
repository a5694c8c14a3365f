/*
 * Turns the argument list into a CheckerOptions in one pass from left to right and holds the usage
 * text. Options and files may be mixed until "--", after which everything is a file. The first
 * mistake ends the parse with its reason in the error field; a missing file is looked for only
 * once the whole line has been read.
 */
#include "options.h"

#include "grader.h"

namespace rb {

// The rule names here are repeated in both refusals below, so a change to them has to be made in
// all three places.
std::string CheckerUsage()
{
    return "usage: raybench2-check [--json] [--sectors none|at-most-one|exactly-one] FILE...\n"
           "\n"
           "Checks every level of every map file: what is probably wrong with it, where each beam\n"
           "goes with the start objects alone, and whether it has exactly one solution.\n"
           "\n"
           "  --json           one JSON array with an object per level, instead of text\n"
           "  --sectors RULE   what sectors mean in play for every level: none, at-most-one or\n"
           "                   exactly-one mirror per sector. Without it each level is played by\n"
           "                   the rule its settings file (FILE.levels.json) keeps, else none\n"
           "\n"
           "Exit status: 0 when every level has no error and exactly one solution, 1 when some\n"
           "level has an error or not exactly one solution, 2 when a file cannot be read or is\n"
           "not a map file, or the command line is wrong.\n";
}

CheckerOptions ParseCheckerOptions(const std::vector<std::string>& arguments)
{
    CheckerOptions options;
    // A wrong command line is an error wherever the mistake stands, even after --help: whoever
    // typed it meant something the program does not do.
    const auto refuse = [&options](std::string why) {
        // Help is cleared because main tests it before the error, and would otherwise print the
        // usage and report success.
        options.error = std::move(why);
        options.help = false;
        return options;
    };
    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A lone "-" and an empty argument count as file names, not as options.
        if (optionsEnded || argument == "-" || argument.empty() || argument[0] != '-') {
            options.files.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--json") {
            options.json = true;
        } else if (argument == "--sectors" || argument.starts_with("--sectors=")) {
            std::string value;
            if (argument == "--sectors") {
                if (i + 1 == arguments.size())
                    return refuse("--sectors needs a rule: none, at-most-one or exactly-one");
                // Takes the next argument whatever it looks like, so in "--sectors --json" the
                // second word is read as the rule, not as an option.
                value = arguments[++i];
            } else {
                value = argument.substr(std::string("--sectors=").size());
            }
            if (!ParseSectorRule(value.c_str(), options.sectors))
                return refuse("unknown sector rule '" + value + "': use none, at-most-one or exactly-one");
            // Set only once a rule is accepted; main then leaves the settings files beside the
            // maps unread.
            options.sectorsGiven = true;
        } else {
            return refuse("unknown option '" + argument + "'");
        }
    }
    if (options.files.empty() && !options.help)
        options.error = "no map file given";
    return options;
}

}  // namespace rb
