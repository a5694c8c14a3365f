/*
 * Turns the command line of the level generator into one GeneratorOptions, and holds the usage
 * text. The parser walks the arguments once from left to right, splits each into a name and a
 * value, checks the value and stores it. Checks that depend on several options wait until the walk
 * is over. A failure is reported through the error string of the result, and the first bad
 * argument ends the parse, so the other fields mean something only when that string is empty.
 */
#include "options.h"

#include <charconv>
#include <optional>

namespace rb {

namespace {

// A whole decimal number within [low, high], or nothing.
std::optional<uint64_t> Number(const std::string& text, uint64_t low, uint64_t high)
{
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    // from_chars takes no leading space or sign and reports overflow as an error. It stops at the
    // first character that is no digit, so "12x" leaves at short of end and is refused instead of
    // being read as 12.
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || at != end || value < low || value > high)
        return std::nullopt;
    return value;
}

}  // namespace

std::string GeneratorUsage()
{
    // The limits and defaults here are plain text, repeated from the parser below and from
    // GeneratorOptions: a range changed there, such as 0 to 10 objects, has to be changed here
    // too.
    return "usage: raybench2-generate --size 4|6|8 --mode M --lasers N --sectors RULE\n"
           "                          (--grade easy|medium|hard|expert [--count C] | --curve CURVE)\n"
           "                          [--objects K] [--seed S] [-j THREADS] [--time S] [--attempts A]\n"
           "                          -o FILE\n"
           "\n"
           "Makes levels with exactly one solution and the grade asked for, and appends them to the\n"
           "map file FILE (created when missing; a file that is not a map file is left alone).\n"
           "\n"
           "  --size 4|6|8      fields along one side of the board\n"
           "  --mode M          game mode: 1, 2, 3 or 5 to 9\n"
           "  --lasers N        1 to 4\n"
           "  --sectors RULE    none, at-most-one or exactly-one mirror per sector\n"
           "  --grade G         easy, medium, hard or expert\n"
           "  --objects K       start objects in modes 3, 5, 8 and 9: 0 to 10 (default 4)\n"
           "  --count C         levels to make (default 1); level i uses a seed made from S and i\n"
           "  --curve CURVE     a series along a difficulty curve, easiest first, such as\n"
           "                    easy:4,medium:4,hard:3,expert:1 (in place of --grade and --count)\n"
           "  --seed S          0 to 2^64-1; the same settings and seed give the same levels\n"
           "                    (default: a random seed, printed)\n"
           "  -j THREADS        attempts tried side by side (default 1); the levels do not change\n"
           "  --time S          seconds allowed for one level (default 60, 0 for no limit)\n"
           "  --attempts A      candidates tried for one level before giving up (default: no limit)\n"
           "  -o FILE           the map file to append to\n"
           "\n"
           "Settings no level can meet are refused at once, with what to change. On a terminal a line\n"
           "shows the attempts and the time while a level is being made.\n"
           "\n"
           "Exit status: 0 when all levels were made, 1 when the settings cannot be met or were not\n"
           "met within the time and attempts allowed, 2 on a wrong command line or a file that cannot\n"
           "be written.\n";
}

// A repeated option overwrites the earlier one: "--size 4 --size 6" ends with the size for 6.
GeneratorOptions ParseGeneratorOptions(const std::vector<std::string>& arguments)
{
    GeneratorOptions o;
    o.settings.objects = 4;
    // Which options were seen. The settings always hold some value, so they cannot show by
    // themselves that an option was left out.
    bool size = false, mode = false, lasers = false, sectors = false, grade = false, count = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::string value;
        bool hasValue = false;
        // Only names with two dashes are split, at the first '=': "--seed=7" becomes "--seed" and
        // "7", while "-j=4" stays whole and is refused as unknown. "--seed=" counts as having a
        // value, an empty one, so the next argument is not swallowed.
        if (name.starts_with("--") && name.find('=') != std::string::npos) {
            value = name.substr(name.find('=') + 1);
            name = name.substr(0, name.find('='));
            hasValue = true;
        }
        if (name == "--help" || name == "-h") {
            // The walk goes on after this, so a later bad argument can still set error; main looks
            // at help first and prints the usage either way.
            o.help = true;
            continue;
        }
        static const char* const kWithValue[] = {"--size", "--mode", "--lasers", "--sectors", "--grade",
                                                 "--objects", "--count", "--seed", "-j", "-o", "--attempts",
                                                 "--time", "--curve"};
        bool known = false;
        // k is compared with a std::string, so by its characters, not by address. The whole name
        // must match: "-j8" and "--coun" are unknown.
        for (const char* k : kWithValue)
            known = known || name == k;
        if (!known) {
            o.error = "unknown option '" + arguments[i] + "'";
            return o;
        }
        if (!hasValue) {
            if (i + 1 == arguments.size()) {
                o.error = name + " needs a value";
                return o;
            }
            // The next argument is taken whatever it looks like, and i moves past it. In "--seed
            // --count 3" the seed's value is "--count", which is then refused as a number.
            value = arguments[++i];
        }
        // Returns a copy of o with the error filled in, so a branch can leave the parser in one
        // statement. For "--size 5" the text is "'5' is not 4, 6 or 8 (--size)".
        const auto bad = [&](const std::string& what) {
            o.error = "'" + value + "' is not " + what + " (" + name + ")";
            return o;
        };
        if (name == "--size") {
            const std::optional<uint64_t> n = Number(value, 4, 8);
            if (!n || *n % 2 != 0)
                return bad("4, 6 or 8");
            // Settings hold half the side of the board: 4, 6 and 8 are stored as 2, 3 and 4.
            o.settings.size = int32_t(*n / 2);
            size = true;
        } else if (name == "--mode") {
            const std::optional<uint64_t> n = Number(value, 1, 9);
            if (!n || *n == 4)
                return bad("a game mode: 1, 2, 3 or 5 to 9");
            o.settings.mode = int32_t(*n);
            mode = true;
        } else if (name == "--lasers") {
            const std::optional<uint64_t> n = Number(value, 1, 4);
            if (!n)
                return bad("1 to 4");
            o.settings.lasers = int(*n);
            lasers = true;
        } else if (name == "--sectors") {
            if (!ParseSectorRule(value.c_str(), o.settings.sectors))
                return bad("none, at-most-one or exactly-one");
            sectors = true;
        } else if (name == "--grade") {
            if (!ParseGrade(value.c_str(), o.settings.grade))
                return bad("easy, medium, hard or expert");
            grade = true;
        } else if (name == "--objects") {
            const std::optional<uint64_t> n = Number(value, 0, 10);
            if (!n)
                return bad("0 to 10");
            o.settings.objects = int(*n);
        } else if (name == "--count") {
            const std::optional<uint64_t> n = Number(value, 1, 100000);
            if (!n)
                return bad("1 to 100000");
            o.count = int(*n);
            count = true;
        } else if (name == "--seed") {
            const std::optional<uint64_t> n = Number(value, 0, UINT64_MAX);
            if (!n)
                return bad("a seed from 0 to 18446744073709551615");
            o.settings.seed = *n;
            // Seed 0 is a valid choice, so the number alone could not tell main whether to draw a
            // random one.
            o.seedGiven = true;
        } else if (name == "-j") {
            const std::optional<uint64_t> n = Number(value, 1, 64);
            if (!n)
                return bad("1 to 64");
            o.threads = int(*n);
        } else if (name == "--attempts") {
            const std::optional<uint64_t> n = Number(value, 1, 100'000'000);
            if (!n)
                return bad("1 to 100000000");
            o.attempts = *n;
        } else if (name == "--time") {
            const std::optional<uint64_t> n = Number(value, 0, 86400);
            if (!n)
                return bad("a number of seconds from 0 to 86400");
            o.seconds = double(*n);
        } else if (name == "--curve") {
            if (!ParseCurve(value, o.curve))
                return bad("a curve such as easy:4,medium:4,hard:3,expert:1");
        } else if (name == "-o") {
            // An empty name has to be refused here, because the check for missing options takes an
            // empty file to mean that -o was not given.
            if (value.empty())
                return bad("a file name");
            o.file = value;
        }
    }
    // Comes before the checks for missing options, so that "--help" alone is not an error.
    if (o.help)
        return o;
    if (!o.curve.empty() && (grade || count)) {
        o.error = "--curve gives the grades and the number of levels: leave out --grade and --count";
        return o;
    }
    // Names the first missing option only, in this order. A curve stands in for --grade, and
    // --count is not asked for because it has a default.
    const char* missing = !size ? "--size" : !mode ? "--mode" : !lasers ? "--lasers" : !sectors ? "--sectors"
                        : !grade && o.curve.empty() ? "--grade" : o.file.empty() ? "-o" : nullptr;
    if (missing)
        o.error = std::string(missing) + " is missing";
    if (!o.curve.empty()) {
        // The default count gives way to the curve's total: easy:4,medium:4,hard:3,expert:1 makes
        // 12. main builds its list of grades from the same steps and indexes it up to this count,
        // so the two must agree.
        o.count = 0;
        for (const CurveStep& step : o.curve)
            o.count += step.count;
    }
    return o;
}

}  // namespace rb
