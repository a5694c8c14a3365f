// A small JSON reader for the checker's output in tests: strict enough that text which is not
// JSON fails to parse.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One parsed value. kind says which of the other fields was filled; the rest keep their defaults.
// Arrays and objects own their children, so a value stays usable after the source text is gone.
struct JsonValue {
    enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string text;  // UTF-8
    std::vector<JsonValue> items;
    // Sorted by key, so the order in the source text is lost.
    std::map<std::string, JsonValue> members;

    // A missing key gives a shared null value instead of failing, so lookups can be chained
    // through absent objects. Nothing is inserted. Use Has to tell a missing key from one whose
    // value is null.
    const JsonValue& operator[](const std::string& key) const
    {
        static const JsonValue missing;
        const auto it = members.find(key);
        return it == members.end() ? missing : it->second;
    }
    // Unlike a missing key, an index past the end throws std::out_of_range; so does indexing a
    // value that is not an array.
    const JsonValue& operator[](size_t i) const { return items.at(i); }
    bool Has(const std::string& key) const { return members.contains(key); }
};

// A recursive descent parser. Its methods share one position, i_, and move it forward as they
// read. A false return ends the whole parse, so they need not restore the position on failure.
class JsonParser {
public:
    // The value of the whole text, or nothing when the text is not one JSON value.
    static std::optional<JsonValue> Parse(std::string_view text)
    {
        JsonParser p(text);
        JsonValue v;
        if (!p.Value(v))
            return std::nullopt;
        p.Space();
        // Whatever is left after the value makes the text invalid: "1 2" stops at the 2 and is
        // refused.
        if (p.i_ != text.size())
            return std::nullopt;
        return v;
    }

private:
    explicit JsonParser(std::string_view text) : s_(text) {}

    void Space()
    {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\r' || s_[i_] == '\t'))
            ++i_;
    }
    // Moves past word only when it is next in the text, so callers can try alternatives in turn.
    // At the end of the text the view is empty and does not match.
    bool Literal(std::string_view word)
    {
        if (s_.substr(i_, word.size()) != word)
            return false;
        i_ += word.size();
        return true;
    }
    // Chooses by the first character after white space. Whatever fits no other kind goes to
    // Number, which refuses it if there is no digit.
    bool Value(JsonValue& v)
    {
        Space();
        if (i_ >= s_.size())
            return false;
        const char c = s_[i_];
        if (c == '{')
            return Object(v);
        if (c == '[')
            return Array(v);
        if (c == '"') {
            v.kind = JsonValue::Kind::String;
            return String(v.text);
        }
        if (Literal("null")) {
            v.kind = JsonValue::Kind::Null;
            return true;
        }
        if (Literal("true") || Literal("false")) {
            v.kind = JsonValue::Kind::Bool;
            // Looks back at the word just read: "true" ends in "ue" and "false" in "se", so the u
            // decides.
            v.boolean = s_[i_ - 1] == 'e' && s_[i_ - 2] == 'u';
            return true;
        }
        return Number(v);
    }
    // Reads an optional minus and digits. A fraction or exponent is not taken, so 1.5 fails in the
    // caller on the remaining ".5".
    bool Number(JsonValue& v)
    {
        const size_t start = i_;
        if (i_ < s_.size() && s_[i_] == '-')
            ++i_;
        const size_t digits = i_;
        while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9')
            ++i_;
        // Refuses a lone minus and leading zeros: "0" passes, "007" does not. The empty case is
        // tested first, so s_[digits] is not read past the end.
        if (i_ == digits || (s_[digits] == '0' && i_ - digits > 1))
            return false;
        v.kind = JsonValue::Kind::Number;
        v.number = std::stod(std::string(s_.substr(start, i_ - start)));
        return true;
    }
    // Writes a code point as one to four bytes, the first giving the length and the others
    // carrying six bits each. For example U+0142 becomes 0xC0 | 5 = C5, then 0x80 | 2 = 82.
    static void AppendUtf8(std::string& out, uint32_t code)
    {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    // Reads exactly four hex digits in either case, shifting in four bits for each: "00e9" gives
    // 0xE9. The length is checked first, so the loop cannot run off the text.
    bool Hex4(uint32_t& unit)
    {
        if (i_ + 4 > s_.size())
            return false;
        unit = 0;
        for (int k = 0; k < 4; ++k) {
            const char h = s_[i_++];
            unit <<= 4;
            if (h >= '0' && h <= '9')
                unit |= static_cast<uint32_t>(h - '0');
            else if (h >= 'a' && h <= 'f')
                unit |= static_cast<uint32_t>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F')
                unit |= static_cast<uint32_t>(h - 'A' + 10);
            else
                return false;
        }
        return true;
    }
    // Expects i_ on the opening quote and steps over it without looking, so callers test for it
    // first. Text that ends before the closing quote is refused.
    bool String(std::string& out)
    {
        ++i_;  // the opening quote
        while (i_ < s_.size()) {
            // Unsigned, so bytes of 0x80 and above in UTF-8 text are not taken for control
            // characters below; they are copied as they are.
            const unsigned char c = static_cast<unsigned char>(s_[i_++]);
            if (c == '"')
                return true;
            if (c < 0x20)
                return false;  // control characters must be escaped
            if (c != '\\') {
                out += static_cast<char>(c);
                continue;
            }
            if (i_ >= s_.size())
                return false;
            const char e = s_[i_++];
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                uint32_t unit = 0;
                if (!Hex4(unit))
                    return false;
                // Characters above U+FFFF come as two escapes, a high half and then a low one.
                // D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Either half on its
                // own is refused, since it is no character.
                if (unit >= 0xD800 && unit <= 0xDBFF) {
                    uint32_t low = 0;
                    if (!Literal("\\u") || !Hex4(low) || low < 0xDC00 || low > 0xDFFF)
                        return false;
                    unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
                    return false;
                }
                AppendUtf8(out, unit);
                break;
            }
            default: return false;
            }
        }
        return false;
    }
    bool Array(JsonValue& v)
    {
        v.kind = JsonValue::Kind::Array;
        ++i_;
        Space();
        // The empty array is handled before the loop, which requires a value after each comma;
        // "[1,]" is therefore refused.
        if (Literal("]"))
            return true;
        for (;;) {
            JsonValue item;
            if (!Value(item))
                return false;
            v.items.push_back(std::move(item));
            Space();
            if (Literal("]"))
                return true;
            if (!Literal(","))
                return false;
        }
    }
    bool Object(JsonValue& v)
    {
        v.kind = JsonValue::Kind::Object;
        ++i_;
        Space();
        if (Literal("}"))
            return true;
        for (;;) {
            Space();
            std::string key;
            // The quote is tested here because String does not check it; this also refuses a comma
            // before the closing brace.
            if (i_ >= s_.size() || s_[i_] != '"' || !String(key))
                return false;
            Space();
            if (!Literal(":"))
                return false;
            JsonValue member;
            // A repeated key is refused, where emplace would silently keep the first value.
            if (!Value(member) || v.members.contains(key))
                return false;
            v.members.emplace(std::move(key), std::move(member));
            Space();
            if (Literal("}"))
                return true;
            if (!Literal(","))
                return false;
        }
    }

    // A view of the caller's text, which must live until Parse returns.
    std::string_view s_;
    // The next byte to read; it does not go beyond s_.size(), which Literal's substr relies on.
    size_t i_ = 0;
};
