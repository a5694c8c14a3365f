/*
 * Builds a JSON string literal in a single pass over the bytes. Runs of plain ASCII are copied
 * whole, other ASCII is escaped byte by byte, and the rest is decoded from UTF-8 and written as
 * UTF-16 escapes. Each step moves the index forward by at least one byte, so broken input cannot
 * stall the loop.
 */
#include "jsontext.h"

#include <cstdint>
#include <cstdio>

namespace rb {

namespace {

// The unit must fit four hex digits: the escape is then six characters plus the terminator, within
// the buffer.
void AppendEscape(std::string& out, uint32_t unit)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(unit));
    out += buffer;
}

// Decodes one UTF-8 sequence at text[i]; returns its length, or 0 when the bytes there are not
// well-formed UTF-8 (overlong forms, surrogates and values past U+10FFFF included).
size_t DecodeUtf8(std::string_view text, size_t i, uint32_t& code)
{
    // Plain char may be signed, so bytes are widened as unsigned before the range tests.
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length = 0;
    uint32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (i + length > text.size())
        return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0u) != 0x80u)
            return 0;
        code = (code << 6) | (byte(i + k) & 0x3Fu);
    }
    // Catches long forms the lead byte lets through: E0 80 80 decodes to 0, below the minimum
    // 0x800.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

}  // namespace

std::string JsonString(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (size_t i = 0; i < text.size();) {
        // Plain printable ASCII, most of any report, goes over in runs.
        size_t plain = i;
        // Bytes past ASCII end the run whether char is signed (negative) or unsigned (above 0x7F).
        while (plain < text.size() && text[plain] >= 0x20 && text[plain] < 0x7F && text[plain] != '"' &&
               text[plain] != '\\')
            ++plain;
        if (plain > i) {
            out.append(text, i, plain - i);
            i = plain;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20 || c == 0x7F)
                    AppendEscape(out, c);
                else
                    out += static_cast<char>(c);
            }
            ++i;
            continue;
        }
        uint32_t code = 0;
        const size_t length = DecodeUtf8(text, i, code);
        if (length == 0) {
            // Only one byte is skipped, so a sequence cut short after E2 82 gives two replacement
            // characters.
            AppendEscape(out, 0xFFFD);
            ++i;
            continue;
        }
        // U+1F600 less 0x10000 is 0xF600, which splits into D83D and DE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            AppendEscape(out, 0xD800 + (code >> 10));
            AppendEscape(out, 0xDC00 + (code & 0x3FFu));
        } else {
            AppendEscape(out, code);
        }
        i += length;
    }
    out += '"';
    return out;
}

}  // namespace rb
