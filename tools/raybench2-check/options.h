// The command line of raybench2-check.
#pragma once

#include <string>
#include <vector>

#include "rules.h"

namespace rb {

struct CheckerOptions {
    bool json = false;
    bool help = false;  // --help on an otherwise good command line: print the usage, check nothing
    SectorRule sectors = SectorRule::None;
    bool sectorsGiven = false;  // --sectors: every level by that rule, whatever its settings file says
    std::vector<std::string> files;
    std::string error;  // why the command line is not usable; empty when it is
};

// Reads the arguments after the program name. "--" ends the options, so a file may start with
// a dash; "--sectors=RULE" is accepted as well as "--sectors RULE". An unknown option or a bad
// rule is an error wherever it stands, --help or not.
CheckerOptions ParseCheckerOptions(const std::vector<std::string>& arguments);

// The usage text, for a bad command line and for --help.
std::string CheckerUsage();

}  // namespace rb
