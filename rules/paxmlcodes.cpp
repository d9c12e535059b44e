#include "paxmlcodes.h"

// Work, absence, on-call and travel time, supplements and overtime.
const std::array<std::string_view, 67> PaxmlTimeCodes = {
    "ARB", "ASK", "ATK", "BE1", "BE2", "BE3", "FAC", "FLX", "FPE", "FR1", "FR2", "FR3",
    "FR4", "FR5", "FR6", "FR7", "FR8", "FR9", "HAV", "HLG", "JR1", "JR2", "JR3", "KOM",
    "KON", "MER", "MIL", "NÄR", "OB1", "OB2", "OB3", "OB4", "OB5", "PAP", "PEM", "PER",
    "RE1", "RE2", "RE3", "SEM", "SJK", "SKI", "SMB", "SVE", "TID", "TJL", "TS1", "TS2",
    "TS3", "TS4", "TS5", "TS6", "TS7", "TS8", "TS9", "UTB", "VAB", "ÖK1", "ÖK2", "ÖK3",
    "ÖK4", "ÖK5", "ÖT1", "ÖT2", "ÖT3", "ÖT4", "ÖT5",
};

bool IsPaxmlTimeCode(std::string_view code) {
    for (std::string_view known : PaxmlTimeCodes)
        if (code == known) return true;
    return false;
}
