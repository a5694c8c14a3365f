/*
 * Parses by hand in one pass: skip spaces, let the prefix choose hexadecimal or decimal, then add
 * digits in 64 bits, checking the limit after each so the sum cannot wrap unnoticed. Every refusal
 * throws with the whole original text.
 */
#include "intfield.h"

namespace rb {

IntFieldError::IntFieldError(const std::string& text)
    : std::runtime_error("'" + text + "' is not a valid integer value")
{
}

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

int32_t ReadIntField(const std::string& text)
{
    size_t i = text.find_first_not_of(' ');  // tabs are not skipped, only spaces
    if (i == std::string::npos)
        throw IntFieldError(text);

    // npos means decimal. A leading zero alone does not change the base: "010" is 10.
    size_t hexStart = std::string::npos;
    if (text[i] == '$' || text[i] == 'x' || text[i] == 'X')
        hexStart = i + 1;
    else if (text[i] == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X'))
        hexStart = i + 2;

    if (hexStart != std::string::npos) {
        if (hexStart == text.size())
            throw IntFieldError(text);
        uint64_t value = 0;
        for (size_t k = hexStart; k < text.size(); ++k) {
            const int d = HexDigit(text[k]);
            if (d < 0)
                throw IntFieldError(text);
            value = value * 16 + static_cast<uint64_t>(d);
            if (value > 0xFFFFFFFFu)  // more than eight significant digits
                throw IntFieldError(text);
        }
        // The bits are kept, so "$FFFFFFFF" gives -1.
        return static_cast<int32_t>(static_cast<uint32_t>(value));
    }

    // A sign rules out hexadecimal: in "-$10" the '$' fails as a decimal digit.
    const bool negative = text[i] == '-';
    if (text[i] == '+' || text[i] == '-')
        ++i;
    if (i == text.size())
        throw IntFieldError(text);
    // The magnitude may reach 2^31 for a negative value; stop as soon as it passes that.
    const uint64_t limit = negative ? 0x80000000u : 0x7FFFFFFFu;
    uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            throw IntFieldError(text);
        value = value * 10 + static_cast<uint64_t>(c - '0');
        if (value > limit)
            throw IntFieldError(text);
    }
    // Negated in 64 bits because the magnitude of "-2147483648" does not fit in int32_t.
    return negative ? static_cast<int32_t>(-static_cast<int64_t>(value)) : static_cast<int32_t>(value);
}

}  // namespace rb
