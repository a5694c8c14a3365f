// Conversion of the text typed into an edit to a 32-bit integer, with the
// same rules and message everywhere a number is read from the window.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace rb {

// Raised when a text is not a valid integer; what() is the message the user sees.
class IntFieldError : public std::runtime_error {
public:
    explicit IntFieldError(const std::string& text);
};

// Converts text to a 32-bit signed integer or throws IntFieldError.
// Accepted: leading spaces, then either [+|-]decimal digits within the 32-bit range, or
// (unsigned) hexadecimal after '$', 'x', 'X', "0x" or "0X" with at most eight significant
// digits, taken as the 32-bit pattern. Nothing may follow the digits.
int32_t ReadIntField(const std::string& text);

}  // namespace rb
