#include "commandline.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "datafolder.h"
#include "exports.h"
#include "filenames.h"
#include "personrules.h"
#include "ruleset.h"
#include "rulesetcatalog.h"
#include "rulesettable.h"
#include "saldek.h"
#include "saldeklon_version.h"
#include "splitcommand.h"

namespace {

void PrintError(const QString& text) {
    std::fprintf(stderr, "saldeklon: %s\n", text.toLocal8Bit().constData());
}

// split --rules finds its rule set among the presets and the user's files.
class CatalogLookup : public RuleSetLookup {
public:
    const RuleSet* Find(const std::string& id, std::string& known) override {
        catalog_ = LoadRuleSets();
        if (const RuleSetEntry* entry = catalog_.Find(QString::fromLocal8Bit(id)))
            return &entry->rules;
        if (const UnusableRuleSet* unusable = catalog_.Unusable(id))
            PrintError(QStringLiteral("avtalet \"%1\" kan inte användas: %2")
                           .arg(QString::fromStdString(id), unusable->fault));
        for (const RuleSetEntry& e : catalog_.entries)
            known += (known.empty() ? "" : ", ") + e.rules.id;
        return nullptr;
    }

private:
    RuleSetCatalog catalog_;
};

// `saldeklon avtal`: every rule set there is, one line each, tab-separated:
// id, name, source (agreement and publisher), date, and where it comes from;
// then each rule set that cannot be used, with "kan inte användas" as its
// name and the file and its fault last. `saldeklon avtal ID`: that rule set
// as a table to read. A user's file that could not be used is named on
// stderr.
int RunAvtal(int count, char** args) {
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(args[i], "-h") == 0 || std::strcmp(args[i], "--help") == 0) {
            std::fputs(Help().c_str(), stdout);
            return 0;
        }
    }
    if (count > 1) {
        PrintError(QStringLiteral("avtal tar högst ett argument, avtalets id; fick \"%1\"")
                       .arg(QString::fromLocal8Bit(args[1])));
        return ExitUsage;
    }
    const RuleSetCatalog catalog = LoadRuleSets();
    for (const RuleSetError& error : catalog.errors)
        PrintError(QStringLiteral("används inte: ") + error.Text());
    if (count == 1) {
        const QString id = QString::fromLocal8Bit(args[0]);
        const RuleSetEntry* entry = catalog.Find(id);
        if (const UnusableRuleSet* u = catalog.Unusable(id.toStdString()); !entry && u) {
            PrintError(QStringLiteral("avtalet \"%1\" kan inte användas: %2").arg(id, u->fault));
            return ExitFailed;
        }
        if (!entry) {
            QStringList known;
            for (const RuleSetEntry& e : catalog.entries)
                known << QString::fromStdString(e.rules.id);
            PrintError(QStringLiteral("okänt avtal \"%1\": ange ett av %2")
                           .arg(id, known.join(QStringLiteral(", "))));
            return ExitUsage;
        }
        QString table = RuleSetTable(entry->rules);
        if (!entry->file.isEmpty())
            table.insert(table.indexOf(u'\n') + 1,
                         QStringLiteral("Fil: ") + QDir::toNativeSeparators(entry->file) + u'\n');
        std::fputs(table.toLocal8Bit().constData(), stdout);
        return 0;
    }
    std::string out;
    for (const RuleSetEntry& e : catalog.entries) {
        const RuleSet& r = e.rules;
        std::string source = r.source.agreement;
        if (!r.source.publisher.empty())
            source += (source.empty() ? "" : "; ") + r.source.publisher;
        const std::string from =
            e.file.isEmpty() ? std::string("förinställt")
                             : std::string("fil ") + QFile::encodeName(e.file).toStdString();
        out += r.id + "\t" + r.name + "\t" + source + "\t" +
               (r.source.date.empty() ? std::string("-") : r.source.date) + "\t" + from + "\n";
    }
    for (const UnusableRuleSet& u : catalog.unusable)
        out +=
            u.id + "\tkan inte användas\t-\t-\t" + QFile::encodeName(u.fault).toStdString() + "\n";
    std::fputs(out.c_str(), stdout);
    return 0;
}

int Usage(const QString& text) {
    PrintError(text);
    std::fprintf(stderr, "Se saldeklon --help.\n");
    return ExitUsage;
}

struct ExportRequest {
    ExportFormat format = ExportFormat::Pdf;
    std::uint32_t year = 0, month = 0;  // month 0: the whole year
    int person = -1;                    // -1: everyone with time
    bool holidayPay = false;
    QByteArray output;  // the file's name as given, bytes
    QString rules;      // the rule set for everyone in the export; empty: each person's own
};

// The options there are; -h and -v stand for --help and --version.
struct KnownOption {
    const char* name;
    const char* shortName;
    bool takesValue;
};
constexpr KnownOption KnownOptions[] = {
    {"month", nullptr, true},        {"year", nullptr, true},   {"person", nullptr, true},
    {"all", nullptr, false},         {"format", nullptr, true}, {"output", nullptr, true},
    {"semesterlon", nullptr, false}, {"help", "h", false},      {"version", "v", false},
    {"rules", nullptr, true},
};

// Reads the arguments as given, the way Qt's parser will (one or two dashes,
// "--name=value" or the value next), so that every mistake is said here in
// Swedish, and an option given twice is one: the parser would quietly keep
// the last, and "--person 3 --person 0" would export person 0. Gives what is
// wrong, or an empty text; `output` gets the bytes of --output as given,
// which Qt's texts lose when they are no valid UTF-8.
QString CheckArguments(int argc, char** argv, QByteArray& output) {
    std::vector<std::string> seen;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--") break;
        if (arg.size() < 2 || arg[0] != '-') continue;
        const std::string body = arg.substr(arg[1] == '-' ? 2 : 1);
        const std::size_t equals = body.find('=');
        const std::string name = body.substr(0, equals);
        const KnownOption* option = nullptr;
        for (const KnownOption& known : KnownOptions) {
            if (name == known.name || (known.shortName && name == known.shortName)) option = &known;
        }
        if (!option) return QStringLiteral("okänt val \"%1\"").arg(QString::fromLocal8Bit(arg));
        const QString shown = QStringLiteral("--") + QLatin1String(option->name);
        if (std::find(seen.begin(), seen.end(), option->name) != seen.end())
            return QStringLiteral("%1 är angivet mer än en gång; ange det en gång").arg(shown);
        seen.push_back(option->name);
        if (!option->takesValue) {
            if (equals != std::string::npos) return QStringLiteral("%1 tar inget värde").arg(shown);
            continue;
        }
        std::string value;
        if (equals != std::string::npos) {
            value = body.substr(equals + 1);
        } else if (i + 1 < argc) {
            value = argv[++i];
        } else {
            return QStringLiteral("%1 saknar sitt värde").arg(shown);
        }
        if (name == "output") output = QByteArray::fromStdString(value);
    }
    return {};
}

// Reads the export's options; an empty text when they make a request, else
// what is wrong with them.
QString ReadRequest(const QCommandLineParser& parser, ExportRequest& r) {
    const bool hasMonth = parser.isSet(QStringLiteral("month"));
    const bool hasYear = parser.isSet(QStringLiteral("year"));
    if (hasMonth == hasYear) return QStringLiteral("ange antingen --month eller --year");
    if (hasMonth) {
        static const QRegularExpression form(QStringLiteral("^(\\d{4})-(\\d{2})$"));
        const QString text = parser.value(QStringLiteral("month"));
        const auto m = form.match(text);
        const int year = m.hasMatch() ? m.captured(1).toInt() : 0;
        const int month = m.hasMatch() ? m.captured(2).toInt() : 0;
        if (year < static_cast<int>(SupportedYearFirst) ||
            year > static_cast<int>(SupportedYearLast) || month < 1 || month > 12)
            return QStringLiteral("ogiltig månad \"%1\": skriv ÅÅÅÅ-MM, från %2-01 till %3-12")
                .arg(text)
                .arg(SupportedYearFirst)
                .arg(SupportedYearLast);
        r.year = static_cast<std::uint32_t>(year);
        r.month = static_cast<std::uint32_t>(month);
    } else {
        const QString text = parser.value(QStringLiteral("year"));
        static const QRegularExpression form(QStringLiteral("^\\d{4}$"));
        const int year = form.match(text).hasMatch() ? text.toInt() : 0;
        if (year < static_cast<int>(SupportedYearFirst) ||
            year > static_cast<int>(SupportedYearLast))
            return QStringLiteral("ogiltigt år \"%1\": från %2 till %3")
                .arg(text)
                .arg(SupportedYearFirst)
                .arg(SupportedYearLast);
        r.year = static_cast<std::uint32_t>(year);
    }

    const bool hasPerson = parser.isSet(QStringLiteral("person"));
    const bool all = parser.isSet(QStringLiteral("all"));
    if (hasPerson == all) return QStringLiteral("ange antingen --person N eller --all");
    if (hasPerson) {
        const QString text = parser.value(QStringLiteral("person"));
        static const QRegularExpression form(QStringLiteral("^\\d$"));
        if (!form.match(text).hasMatch())
            return QStringLiteral("ogiltig person \"%1\": ange 0 till 9").arg(text);
        r.person = text.toInt();
    }

    const QString format = parser.value(QStringLiteral("format"));
    if (format == QLatin1String("pdf")) {
        r.format = ExportFormat::Pdf;
    } else if (format == QLatin1String("csv")) {
        r.format = ExportFormat::Csv;
    } else if (format == QLatin1String("csv-sums")) {
        r.format = ExportFormat::CsvSums;
    } else if (format == QLatin1String("paxml")) {
        r.format = ExportFormat::Paxml;
    } else if (format == QLatin1String("xlsx")) {
        r.format = ExportFormat::Xlsx;
    } else if (format.isEmpty()) {
        return QStringLiteral("ange --format pdf, csv, csv-sums, paxml eller xlsx");
    } else {
        return QStringLiteral("okänt format \"%1\": ange pdf, csv, csv-sums, paxml eller xlsx")
            .arg(format);
    }
    if (hasYear && (r.person < 0 || r.format != ExportFormat::Pdf))
        return QStringLiteral("--year går bara med --person N och --format pdf");

    if (r.output.isEmpty()) return QStringLiteral("ange filen att skriva med --output FIL");
    r.holidayPay = parser.isSet(QStringLiteral("semesterlon"));
    if (parser.isSet(QStringLiteral("rules"))) {
        r.rules = parser.value(QStringLiteral("rules"));
        if (r.rules.isEmpty()) return QStringLiteral("--rules saknar avtalets id");
    }
    return {};
}

int RunExport(const ExportRequest& r) {
    // Without a home the data folder is nowhere; the current folder is not
    // read in its stead.
    if (const std::string why = DataFolder::MissingHome(); !why.empty()) {
        PrintError(QString::fromLocal8Bit(why));
        return ExitFailed;
    }
    // An export only reads: the data folder is found, not made or tidied.
    const DataFolder folder = DataFolder::Locate(DataFolder::Use::ReadOnly);
    std::vector<ExportPerson> persons;
    QString error;
    const std::vector<int> wanted =
        r.person >= 0 ? std::vector<int>{r.person} : std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const auto catalog = std::make_shared<const RuleSetCatalog>(LoadRuleSets());
    const RuleSetEntry* only = nullptr;
    if (!r.rules.isEmpty()) {
        only = catalog->Find(r.rules);
        if (const UnusableRuleSet* unusable = catalog->Unusable(r.rules.toStdString())) {
            PrintError(QStringLiteral("avtalet \"%1\" kan inte användas: %2. Ingen fil skrevs.")
                           .arg(r.rules, unusable->fault));
            return ExitFailed;
        }
        if (!only) {
            QStringList known;
            for (const RuleSetEntry& e : catalog->entries)
                known << QString::fromStdString(e.rules.id);
            return Usage(QStringLiteral("okänt avtal \"%1\": ange ett av %2")
                             .arg(r.rules, known.join(QStringLiteral(", "))));
        }
    }
    QStringList notes;
    const bool loaded = LoadSavedPersons(folder, wanted, persons, &error, catalog, &notes);
    for (const QString& note : notes) PrintError(QStringLiteral("varning: ") + note);
    if (!loaded) {
        PrintError(error);
        return ExitFailed;
    }
    for (ExportPerson& p : persons) {
        // --rules: that rule set for every month of everyone in this export,
        // at each person's own rates for it.
        if (only) {
            auto rules = std::make_shared<PersonRules>(*p.rules);
            rules->only = only->rules;
            rules->problem.clear();
            // What the file says of its rule sets no longer counts; the
            // person's own rates in it may be unknown then, which is said.
            for (const std::string& put : rules->OverriddenFaults())
                PrintError(QStringLiteral("varning: person %1: %2; exporten räknas med avtalet %3 "
                                          "och de av personens egna satser som kan läsas")
                               .arg(p.slot)
                               .arg(QString::fromStdString(put), r.rules));
            p.rules = std::move(rules);
        }
    }
    for (const QString& problem : RuleProblems(persons))
        PrintError(QStringLiteral("varning: ") + problem);
    if (r.person >= 0 && persons.empty()) {
        PrintError(QStringLiteral("person %1 har ingen datafil (%2)")
                       .arg(r.person)
                       .arg(QDir::toNativeSeparators(QFile::decodeName(
                           QByteArray::fromStdString(folder.FilePath(SlotFileName(r.person)))))));
        return ExitFailed;
    }
    QStringList warnings;
    const bool ok = r.month == 0 ? ExportYearPdf(folder, persons.front(), r.year, r.output, &error)
                                 : ExportMonth(folder, r.format, persons, r.person < 0, r.year,
                                               r.month, r.holidayPay, r.output, &error, &warnings);
    for (const QString& warning : warnings) PrintError(QStringLiteral("varning: ") + warning);
    if (!ok) {
        PrintError(error);
        return ExitFailed;
    }
    return 0;
}

}  // namespace

bool IsCommandLineRun(int argc, char** argv) {
    if (argc < 2) return false;
    if (std::strcmp(argv[1], "export") == 0 || std::strcmp(argv[1], "split") == 0 ||
        std::strcmp(argv[1], "avtal") == 0)
        return true;
    for (int i = 1; i < argc; ++i) {
        for (const char* flag : {"-h", "--help", "-v", "--version"})
            if (std::strcmp(argv[i], flag) == 0) return true;
    }
    return false;
}

int RunCommandLine(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "split") == 0) {
        CatalogLookup rules;
        return RunSplit(argc - 2, argv + 2, &rules);
    }
    if (argc >= 2 && std::strcmp(argv[1], "avtal") == 0) return RunAvtal(argc - 2, argv + 2);
    const bool exporting = argc >= 2 && std::strcmp(argv[1], "export") == 0;
    // An export draws pages but shows nothing: it needs no display.
    if (exporting) qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app;
    if (exporting) {
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("saldeklon"));
    QCoreApplication::setApplicationVersion(QStringLiteral(SALDEKLON_VERSION));

    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addPositionalArgument(QStringLiteral("export"), QStringLiteral("skriv en export"));
    const auto value = [](const char* name, const char* valueName) {
        return QCommandLineOption(QString::fromLatin1(name), QString(),
                                  QString::fromUtf8(valueName));
    };
    parser.addOptions({
        value("month", "ÅÅÅÅ-MM"),
        value("year", "ÅÅÅÅ"),
        value("person", "N"),
        QCommandLineOption(QStringLiteral("all")),
        value("format", "FORMAT"),
        value("output", "FIL"),
        QCommandLineOption(QStringLiteral("semesterlon")),
        value("rules", "ID"),
        QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}),
        QCommandLineOption(QStringList{QStringLiteral("v"), QStringLiteral("version")}),
    });
    ExportRequest request;
    // Qt has taken its own options (-platform and the like) out of argv.
    if (const QString wrong = CheckArguments(argc, argv, request.output); !wrong.isEmpty())
        return Usage(wrong);
    if (!parser.parse(QCoreApplication::arguments()))
        return Usage(QStringLiteral("argumenten kunde inte läsas (%1)").arg(parser.errorText()));
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(Help().c_str(), stdout);
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        PrintVersion();
        return 0;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1 || positional.front() != QLatin1String("export"))
        return Usage(QStringLiteral("okända argument: %1").arg(positional.join(u' ')));

    const QString wrong = ReadRequest(parser, request);
    if (!wrong.isEmpty()) return Usage(wrong);
    return RunExport(request);
}
