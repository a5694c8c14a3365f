#include "options.h"

#include <optional>

namespace rb {

namespace {

std::optional<SectorRule> SectorRuleFromName(const std::string& name)
{
    for (SectorRule rule : {SectorRule::None, SectorRule::AtMostOne, SectorRule::ExactlyOne})
        if (name == SectorRuleName(rule))
            return rule;
    return std::nullopt;
}

}  // namespace

const char* SectorRuleName(SectorRule rule)
{
    switch (rule) {
    case SectorRule::None: return "none";
    case SectorRule::AtMostOne: return "at-most-one";
    case SectorRule::ExactlyOne: return "exactly-one";
    }
    return "none";
}

std::string CheckerUsage()
{
    return "usage: raybench2-check [--json] [--sectors none|at-most-one|exactly-one] FILE...\n"
           "\n"
           "Checks every level of every map file: what is probably wrong with it, where each beam\n"
           "goes with the start objects alone, and whether it has exactly one solution.\n"
           "\n"
           "  --json           one JSON array with an object per level, instead of text\n"
           "  --sectors RULE   what sectors mean in play (not saved in the map file):\n"
           "                   none (default), at-most-one or exactly-one mirror per sector\n"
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
        options.error = std::move(why);
        options.help = false;
        return options;
    };
    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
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
                value = arguments[++i];
            } else {
                value = argument.substr(std::string("--sectors=").size());
            }
            const std::optional<SectorRule> rule = SectorRuleFromName(value);
            if (!rule)
                return refuse("unknown sector rule '" + value + "': use none, at-most-one or exactly-one");
            options.sectors = *rule;
        } else {
            return refuse("unknown option '" + argument + "'");
        }
    }
    if (options.files.empty() && !options.help)
        options.error = "no map file given";
    return options;
}

}  // namespace rb
