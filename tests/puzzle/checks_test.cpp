// The checks: each code fires on the slip it names and on nothing else, in the agreed order.
#include <gtest/gtest.h>

#include "check_cases.h"
#include "checks.h"

namespace {

using namespace rb;
using rbtest::CheckCase;

class Checks : public testing::TestWithParam<CheckCase> {};

// Compares the whole list of names, so a missing, repeated or misplaced code fails as much as a
// wrong one.
TEST_P(Checks, NameEachSlipOnce)
{
    const CheckCase& c = GetParam();
    const std::vector<Check> checks = CheckLevel(c.level);
    std::vector<std::string> codes;
    for (const Check& k : checks)
        codes.push_back(CheckName(k.code));
    EXPECT_EQ(codes, c.codes);
    for (const Check& k : checks) {
        const std::string code = CheckName(k.code);
        SCOPED_TRACE(code);
        // A code left out of this list must be a warning, so a new error code has to be added here
        // too.
        const bool error = code == "no-laser" || code == "bad-direction" || code == "beam-misses" ||
                           code == "laser-not-a-number" || code == "limit-not-a-number" || code == "parity" || code == "negative-value" ||
                           code == "not-a-mode";
        EXPECT_EQ(k.severity, error ? Severity::Error : Severity::Warning);
    }
    // The words of each check (plHas, enHas) are the wording library's test: tests/texts.
}

// A row added to the table becomes a test of its own without a change here.
INSTANTIATE_TEST_SUITE_P(Codes, Checks, testing::ValuesIn(rbtest::kCheckCases), rbtest::CaseName());

TEST(Checks, OnRingIsBesideAnEdgeButNotACorner)
{
    struct Case {
        int size;
        Field f;
        bool onRing;
    };
    // The side is twice the size: size 2 has fields 0 to 3 and its ring at -1 and 4, so (3, 4) is
    // on it and (4, 4) is a corner. Sizes out of range still get a ring: 9 is held to side 8 and 0
    // to side 4.
    const Case cases[] = {
        {2, {-1, 0}, true},   {2, {-1, 3}, true},  {2, {4, 2}, true},   {2, {0, -1}, true},  {2, {3, 4}, true},
        {2, {-1, -1}, false}, {2, {4, 4}, false},  {2, {-1, 4}, false}, {2, {0, 0}, false},  {2, {-2, 1}, false},
        {2, {5, 1}, false},   {2, {1, -2}, false}, {4, {8, 7}, true},   {4, {4, 8}, true},   {3, {6, 6}, false},
        {9, {8, 0}, true},    {0, {4, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << " (" << c.f.x << ", " << c.f.y << ")");
        TMapRecord r;
        r.Size = c.size;
        EXPECT_EQ(OnRing(r, c.f), c.onRing);
    }
}

}  // namespace
