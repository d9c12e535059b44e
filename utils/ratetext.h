#pragma once
// Reading an amount typed into a rate field, and the largest rate there is.

#include <optional>
#include <string_view>

// The number a rate text denotes, or nothing when the whole text is not a
// number: leading blanks, an optional sign, digits with an optional decimal
// point ("." or ",") and more digits (at least one digit, except that a lone
// point is 0), an optional exponent ("e" or "E", optional sign, digits), and
// nothing after. A thousands separator or a trailing blank make it invalid.
std::optional<double> ReadRateText(std::string_view text);

// The largest rate that is paid, kronor per hour either way; a larger one,
// or one that is no number, pays no amount.
inline constexpr double MaxRate = 1e6;
