// JSON text for the checker's machine-readable output.
#pragma once

#include <string>
#include <string_view>

namespace rb {

// `text` as a JSON string literal, quotes included. The result is plain ASCII: control
// characters and everything past ASCII are written as \u escapes (UTF-16 pairs past U+FFFF), and
// bytes that are not UTF-8 (a file name can hold any byte) become U+FFFD.
std::string JsonString(std::string_view text);

}  // namespace rb
