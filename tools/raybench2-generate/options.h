// The command line of raybench2-generate.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "generator.h"

namespace rb {

struct GeneratorOptions {
    GeneratorSettings settings;
    bool seedGiven = false;  // without --seed the program picks one and says which
    int count = 1;
    int threads = 1;
    uint64_t attempts = 0;     // candidates tried for one level before giving up, 0 for no limit
    double seconds = 60;       // time allowed for one level, 0 for none
    std::vector<CurveStep> curve;  // when given: the grades of the series, easiest first
    std::string file;
    bool help = false;
    std::string error;  // why the command line is not usable; empty when it is
};

// Reads the arguments after the program name; "--name=value" is accepted as well as "--name value".
GeneratorOptions ParseGeneratorOptions(const std::vector<std::string>& arguments);

// The usage text, for a bad command line and for --help.
std::string GeneratorUsage();

}  // namespace rb
