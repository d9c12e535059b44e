#pragma once
// The program's signature: the main window's caption and the time report's
// footer carry the same text.

#include <string_view>

inline constexpr std::string_view MakerWebAddress = "saldeklon.se";
inline constexpr std::string_view MakerCaption = "bolvenda (saldeklon.se 2024-01-30)";
static_assert(MakerCaption.substr(10, MakerWebAddress.size()) == MakerWebAddress);
