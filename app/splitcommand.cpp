#include "splitcommand.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "daycell.h"
#include "daycolumns.h"
#include "daysplit.h"
#include "etider.h"
#include "ruleset.h"
#include "saldek.h"
#include "saldeklon_version.h"

namespace {

// The help; %1 and %2 are the first and last year the program supports.
const char* const HelpText =
    "Användning:\n"
    "  saldeklon                  startar fönstret\n"
    "  saldeklon export --month ÅÅÅÅ-MM (--person N | --all) --format FORMAT --output FIL\n"
    "  saldeklon export --year ÅÅÅÅ --person N --format pdf --output FIL\n"
    "  saldeklon export ... --rules ID\n"
    "  saldeklon split DATUM FRÅN TILL [RAST]\n"
    "  saldeklon split --rules ID DATUM FRÅN TILL [RAST]\n"
    "  saldeklon avtal [ID]\n"
    "\n"
    "export skriver tidrapporter och timmar för lönekontoret utan fönster och\n"
    "utan skärm. Datafilerna läses men ändras aldrig.\n"
    "\n"
    "split delar upp ett pass som tabellen gör och skriver en rad per tal,\n"
    "tabbavgränsat, i timmar och minuter: netto alltid, sedan obvard, obvanatt,\n"
    "obhelg och obsthelg när de inte är noll. Tiderna läses som i tabellen\n"
    "(1600, 16:00, 16); en sluttid före starttiden är nästa morgon. Med --rules\n"
    "delas passet efter det avtalet: netto, sedan varje ob-tillägg med tid, med\n"
    "avtalets kod. Exempel:\n"
    "  saldeklon split 2018-01-10 16:00 23:30 0:30\n"
    "  saldeklon split --rules kommunal-ab 2025-03-07 17:00 23:30\n"
    "\n"
    "avtal listar avtalen (regeluppsättningarna för ob-tillägg): id, namn, källa\n"
    "och datum, programmets egna och användarens i\n"
    "$XDG_CONFIG_HOME/saldeklon/avtal/. En fil med fel nämns på stderr. Med ett\n"
    "id skrivs det avtalet som en tabell: rasten, semesterersättningen, varje\n"
    "tillägg med rang, avrundning och PAXml-kod, alla satser med den månad de\n"
    "gäller från, och fönstren.\n"
    "\n"
    "Val:\n"
    "  --month ÅÅÅÅ-MM   månaden, %1-01 till %2-12\n"
    "  --year ÅÅÅÅ       hela året för en person, %1 till %2, en sida per månad\n"
    "                    med tid (bara pdf)\n"
    "  --person N        person 0 till 9\n"
    "  --all             alla personer som har tid i månaden, i personordning\n"
    "  --format FORMAT   pdf       tidrapporten, en sida per person\n"
    "                    csv       en rad per person och dag med tid\n"
    "                    csv-sums  en rad per person med månadens summor och lön\n"
    "                    paxml     tidtransaktioner i PAXml 2.0\n"
    "                    xlsx      arbetsbok: Översikt och ett blad per person med tid\n"
    "  --output FIL      filen som skrivs (hel eller inte alls, aldrig i datamappen)\n"
    "  --semesterlon     summorna med semesterlön efter varje månads avtal\n"
    "                    (grund: 12 %) (csv-sums, xlsx)\n"
    "  --rules ID        räkna alla personer i exporten efter avtalet ID i stället\n"
    "                    för var och ens eget\n"
    "  -h, --help        visar den här texten\n"
    "  -v, --version     visar programmets version\n"
    "\n"
    "Slutstatus: 0 klart, 1 fel (orsaken på stderr), 2 felaktig användning.\n"
    "PAXml-koderna och anställningsnummer per person läses ur\n"
    "$XDG_CONFIG_HOME/saldeklon/paxml.ini (se README,\n"
    "/usr/share/doc/saldeklon/README.md.gz).\n";

// Whether split's arguments ask for a rule set by --rules.
bool AsksForRuleSet(int count, char** args) {
    for (int i = 0; i < count; ++i) {
        const std::string_view arg = args[i];
        if (arg == "--rules" || arg.starts_with("--rules=")) return true;
    }
    return false;
}

}  // namespace

// `saldeklon split DATE FROM TO [BREAK]`: the day's times typed as into the
// grid's cells, one after the other, and the day split by the same rule.
// Needs no application, display or data folder, so it starts at once.
int RunSplit(int count, char** args, RuleSetLookup* lookup) {
    const auto fail = [](const std::string& text) {
        std::fprintf(stderr, "saldeklon: %s\n", text.c_str());
        return ExitUsage;
    };
    std::vector<char*> times;
    std::optional<std::string> rulesId;
    for (int i = 0; i < count; ++i) {
        const std::string arg = args[i];
        if (arg == "-h" || arg == "--help") {
            std::fputs(Help().c_str(), stdout);
            return 0;
        }
        if (arg == "--rules" || arg.starts_with("--rules=")) {
            if (rulesId) return fail("--rules är angivet mer än en gång; ange det en gång");
            if (arg != "--rules") {
                rulesId = arg.substr(8);
            } else if (i + 1 < count) {
                rulesId = args[++i];
            } else {
                return fail("--rules saknar sitt värde: ange ett avtals id (se saldeklon avtal)");
            }
            continue;
        }
        times.push_back(args[i]);
    }
    count = static_cast<int>(times.size());
    args = times.data();
    // The rule set is looked up before the times are read, so that a
    // misspelled id is said first.
    const RuleSet* rules = nullptr;
    if (rulesId) {
        std::string known;
        rules = lookup ? lookup->Find(*rulesId, known) : nullptr;
        if (!rules) return fail("okänt avtal \"" + *rulesId + "\": ange ett av " + known);
    }
    if (count < 3 || count > 4) {
        return fail(
            "ange DATUM FRÅN TILL [RAST], t.ex. saldeklon split 2018-01-10 16:00 23:30 "
            "0:30\nSe saldeklon --help.");
    }
    const std::string date = args[0];
    bool isoForm = date.size() == 10 && date[4] == '-' && date[7] == '-';
    for (const std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        isoForm = isoForm && date[i] >= '0' && date[i] <= '9';
    const auto number = [&](std::size_t from, std::size_t length) {
        return isoForm ? std::stoi(date.substr(from, length)) : 0;
    };
    const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    if (!isoForm || month < 1 || month > 12 || day < 1 ||
        day > GetDaysOfMonth(static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month))) {
        return fail("ogiltigt datum \"" + date + "\": skriv ÅÅÅÅ-MM-DD, t.ex. 2018-09-14");
    }
    if (year < static_cast<int>(SupportedYearFirst) || year > static_cast<int>(SupportedYearLast)) {
        return fail("datumet " + date + " ligger utanför kalenderns år " +
                    std::to_string(SupportedYearFirst) + "–" + std::to_string(SupportedYearLast));
    }
    TsaldeklonRec typed{};
    const int columns[] = {DayColumn::Start, DayColumn::End, DayColumn::Break};
    for (int i = 1; i < count; ++i) {
        const std::string text = args[i];
        // An empty cell reads as 00:00; an argument must hold a time.
        const bool digits = text.find_first_of("0123456789") != std::string::npos;
        const std::optional<TsaldeklonRec> after =
            digits ? TypeIntoDay(typed, year, month, day, columns[i - 1], text) : std::nullopt;
        if (!after) {
            return fail("\"" + text + "\" är ingen tid: skriv t.ex. 16:00, 1600 eller 16");
        }
        typed = *after;
    }
    const std::int64_t net = NetSeconds(typed);
    std::string out = "netto\t" + EClockStr(net > 0 ? net : 0) + "\n";
    if (!rules) {
        for (const Category c : Categories) {
            const std::uint32_t seconds = CategoryField(typed, c);
            if (seconds == 0) continue;
            out += std::string(DayColumnName(CategoryColumn(c))) + "\t" + EClockStr(seconds) + "\n";
        }
    } else {
        // The built-in rules keep the cells' own split; any other rule set
        // splits the times as typed, by its own categories and codes.
        const RuleSplit split =
            rules->IsBuiltIn()
                ? RuleSplit{}
                : SplitByRules(*rules, year, month, day, typed.TimeFrom, typed.TimeTo, typed.Break);
        for (std::size_t i = 0; i < rules->categories.size(); ++i) {
            const RuleCategory& c = rules->categories[i];
            const std::int64_t seconds =
                c.builtIn ? CategoryField(typed, *c.builtIn) : split.seconds[i];
            if (seconds == 0) continue;
            out += c.code + "\t" + EClockStr(seconds) + "\n";
        }
    }
    std::fputs(out.c_str(), stdout);
    return 0;
}

// The help text with the supported years in place of %1 and %2.
std::string Help() {
    std::string help = HelpText;
    for (const auto& [mark, year] : {std::pair{std::string("%1"), SupportedYearFirst},
                                     std::pair{std::string("%2"), SupportedYearLast}}) {
        for (std::size_t at = help.find(mark); at != std::string::npos; at = help.find(mark, at))
            help.replace(at, mark.size(), std::to_string(year));
    }
    return help;
}

void PrintVersion() {
    std::printf("saldeklon %s\n", SALDEKLON_VERSION);
}

std::optional<int> RunWithoutQt(int argc, char** argv) {
    if (argc < 2) return std::nullopt;
    const char* first = argv[1];
    if (std::strcmp(first, "split") == 0) {
        if (AsksForRuleSet(argc - 2, argv + 2)) return std::nullopt;
        return RunSplit(argc - 2, argv + 2, nullptr);
    }
    if (argc != 2) return std::nullopt;
    if (std::strcmp(first, "-h") == 0 || std::strcmp(first, "--help") == 0) {
        std::fputs(Help().c_str(), stdout);
        return 0;
    }
    if (std::strcmp(first, "-v") == 0 || std::strcmp(first, "--version") == 0) {
        PrintVersion();
        return 0;
    }
    return std::nullopt;
}
