// Numbers read from text (asset files, command lines), read the same way whatever locale the
// process runs in: the decimal point is always '.', never a decimal comma.
#pragma once

#include <optional>
#include <string_view>

namespace tk {

// The decimal number that the whole of `text` spells, white space around it allowed:
// an optional sign, digits with an optional '.' fraction, an optional exponent ("-0.75",
// "+3", ".5", "1e-3"); one too large for a double is an infinity. nullopt for anything else
// ("inf", "nan" and hexadecimal included).
std::optional<double> parseDecimal(std::string_view text);

// The whole decimal integer that `text` spells (an optional sign, then digits, nothing around
// them); nullopt for anything else and for a value outside long long.
std::optional<long long> parseInteger(std::string_view text);

}  // namespace tk
