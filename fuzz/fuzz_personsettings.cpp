// Any byte string as a person's settings file saldek_lonN.json: read it.
// Nothing may crash; a problem names the file; whatever was read is written
// back as a file that reads again without a problem, as the same settings,
// so that a save never turns what the window holds into something else,
// also when it keeps the keys of the old file it does not know.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "personsettings.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> known = {"grund", "kommunal-ab", "handels", "hrf"};
    const PersonSettingsRead read = ParsePersonSettings(bytes, "fuzz.json", &known);
    Check(read.problem.empty() || read.problem.find("fuzz.json") != std::string::npos);

    const PersonSettingsRead again = ParsePersonSettings(PersonSettingsBytes(read.settings), "x");
    Check(again.problem.empty());
    Check(again.settings == read.settings);

    // Written anew over the input itself, keeping the keys it does not know
    // as they are written there: still the same settings, nothing wrong.
    const std::string over = PersonSettingsBytes(read.settings, bytes);
    const PersonSettingsRead kept = ParsePersonSettings(over, "x");
    Check(kept.problem.empty());
    Check(kept.settings == read.settings);

    // The months stay in order, one entry per month, and each month has the
    // rule set of the latest entry at or before it.
    const auto& avtal = read.settings.avtal;
    for (std::size_t i = 1; i < avtal.size(); ++i) {
        Check(std::pair(avtal[i - 1].year, avtal[i - 1].month) <
              std::pair(avtal[i].year, avtal[i].month));
    }
    for (const RuleSetFrom& e : avtal) Check(read.settings.RuleSetIdFor(e.year, e.month) == e.id);

    // A choice made in the window on top of what was read.
    PersonSettings chosen = read.settings;
    chosen.SetRuleSetFrom(2025, 3, "hrf");
    Check(chosen.RuleSetIdFor(2025, 3) == "hrf");
    Check(ParsePersonSettings(PersonSettingsBytes(chosen), "x").settings == chosen);
    return 0;
}
