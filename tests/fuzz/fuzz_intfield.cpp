// ReadIntField against a reference built differently, on std::from_chars: both must agree on
// acceptance, value and message for every text.
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "intfield.h"

namespace {

// Returns true and the value for an accepted text.
bool Reference(const std::string& text, int32_t& value)
{
    std::string_view s(text);
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    if (s.empty())
        return false;

    std::string_view hex;
    if (s.starts_with("0x") || s.starts_with("0X"))
        hex = s.substr(2);
    else if (s.front() == '$' || s.front() == 'x' || s.front() == 'X')
        hex = s.substr(1);
    if (hex.data() != nullptr) {
        // from_chars would take a sign; the text may not have one.
        if (hex.empty() || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos)
            return false;
        while (hex.size() > 1 && hex.front() == '0')
            hex.remove_prefix(1);
        uint64_t wide = 0;
        if (hex.size() > 8 || std::from_chars(hex.data(), hex.data() + hex.size(), wide, 16).ec != std::errc())
            return false;
        value = static_cast<int32_t>(static_cast<uint32_t>(wide));
        return true;
    }

    const bool negative = s.front() == '-';
    if (s.front() == '+' || s.front() == '-')
        s.remove_prefix(1);
    if (s.empty() || s.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    int64_t wide = 0;
    if (std::from_chars(s.data(), s.data() + s.size(), wide, 10).ec != std::errc())
        return false;
    wide = negative ? -wide : wide;
    if (wide < INT32_MIN || wide > INT32_MAX)
        return false;
    value = static_cast<int32_t>(wide);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    int32_t expected = 0;
    const bool accepted = Reference(text, expected);
    try {
        const int32_t value = rb::ReadIntField(text);
        if (!accepted || value != expected)
            std::abort();
    } catch (const rb::IntFieldError& e) {
        // what() is a C string: a NUL typed into the text ends the message there.
        const std::string message = "'" + text + "' is not a valid integer value";
        if (accepted || std::string(e.what()) != message.substr(0, message.find('\0')))
            std::abort();
    }
    return 0;
}
