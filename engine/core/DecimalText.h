#pragma once

// Numbers written in files and on the command line ("1.5", "-2", "3e2"), read the same on
// every platform and whatever language the device is set to: the decimal point is always '.'.

#include <optional>
#include <string_view>

namespace engine {

// The number the whole of `text` writes in C's decimal notation: an optional '-', digits with
// an optional '.', an optional exponent ("1.5", ".5", "-2", "3e-2"). Nothing when the text
// holds anything else (a leading '+' or space, a trailing character, a comma, a hexadecimal
// or infinite spelling) or a number too large or too small for a double's normal range. The
// same on every platform and standard library.
std::optional<double> readDecimal(std::string_view text);

} // namespace engine
