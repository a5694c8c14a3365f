/*
 * Checks rb::ReadIntField through two parameter lists: texts it must turn into an int32_t, and
 * texts it must refuse with an IntFieldError that quotes the text unchanged.
 */
#include <gtest/gtest.h>

#include "intfield.h"

namespace {

struct Accepted {
    const char* text;
    int32_t value;
};

class ReadIntFieldAccepts : public testing::TestWithParam<Accepted> {};

TEST_P(ReadIntFieldAccepts, GivesValue)
{
    EXPECT_EQ(rb::ReadIntField(GetParam().text), GetParam().value);
}

// Leading spaces, one sign and leading zeros are accepted. Decimal stops at the signed 32-bit
// range, but hexadecimal fills all 32 bits, so $80000000 gives INT32_MIN and $FFFFFFFF gives -1.
INSTANTIATE_TEST_SUITE_P(Texts, ReadIntFieldAccepts, testing::Values(
    Accepted{"0", 0},
    Accepted{" 1", 1},
    Accepted{"   -12", -12},
    Accepted{"+7", 7},
    Accepted{"-0", 0},
    Accepted{"007", 7},
    Accepted{"2147483647", 2147483647},
    Accepted{"-2147483648", INT32_MIN},
    Accepted{"00000000002147483647", 2147483647},
    Accepted{"$FFFFFFFF", -1},
    Accepted{"$7fffffff", 2147483647},
    Accepted{"$80000000", INT32_MIN},
    Accepted{"x1A", 26},
    Accepted{"X1a", 26},
    Accepted{"0x10", 16},
    Accepted{"0X10", 16},
    Accepted{"0x000000001", 1},
    Accepted{"  $0000000000ff", 255}));

class ReadIntFieldRejects : public testing::TestWithParam<const char*> {};

TEST_P(ReadIntFieldRejects, WithMessageQuotingTheText)
{
    const std::string text = GetParam();
    try {
        rb::ReadIntField(text);
        // Reached only if no exception came; FAIL records the failure and returns.
        FAIL() << "accepted '" << text << "'";
    } catch (const rb::IntFieldError& e) {
        EXPECT_EQ(std::string(e.what()), "'" + text + "' is not a valid integer value");
    }
}

// $1FFFFFFFF needs 33 bits; a sign before a hexadecimal prefix is refused too.
INSTANTIATE_TEST_SUITE_P(Texts, ReadIntFieldRejects, testing::Values(
    "", " ", "\t1", "1 ", "12a", "x", "$", "0x", "+", "-", "--1", "+-1", "-$1", "+0x1",
    "2147483648", "-2147483649", "99999999999999999999", "$1FFFFFFFF", "0x100000000",
    "$G", "1.5", "1,5", "00x1", "0x 1", "\xC5\x82"));

}  // namespace
