#include "engine/core/DecimalText.h"

#include <cmath>
#include <locale>
#include <sstream>
#include <string>

namespace engine {

// Not std::from_chars: the tablet's standard library (LLVM's libc++) has no floating-point
// from_chars, so the particle files could not even be read there. Not strtod either: it reads
// "1,5" on a desktop set to German and stops at the '.' of "1.5". A stream in the classic
// locale reads the C notation on every standard library. The libraries differ at the edges
// (spellings of infinity, numbers too small for a double), so those are settled here first:
// only the characters of the notation, and no number that underflows.
std::optional<double> readDecimal(std::string_view text) {
    if (text.empty() || text.front() == '+' || text.front() == 'e' || text.front() == 'E')
        return std::nullopt;
    bool nonZeroDigit = false;
    bool exponent = false;
    for (char c : text) {
        const bool digit = c >= '0' && c <= '9';
        if (!digit && c != '.' && c != '-' && c != '+' && c != 'e' && c != 'E')
            return std::nullopt;
        exponent = exponent || c == 'e' || c == 'E';
        nonZeroDigit = nonZeroDigit || (digit && c != '0' && !exponent);
    }
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    double value = 0;
    in >> std::noskipws >> value;
    if (in.fail() || in.peek() != std::char_traits<char>::eof())
        return std::nullopt;
    if (nonZeroDigit && !std::isnormal(value))
        return std::nullopt;
    return value;
}

} // namespace engine
