#pragma once
// The month leaves the program for the payroll office: all persons' reports
// as one PDF, one person's year as one PDF, CSV day rows and sums, and PAXml
// time transactions. Every file is written beside its target and renamed
// over it, so a failure never leaves half a file; every failure is said in
// Swedish, naming the file.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "overview.h"
#include "personmonth.h"

class DataFolder;
struct PaxmlSettings;
struct RuleSetCatalog;
struct TPerson;

// Where an export goes, as the file system's bytes. A name typed or chosen
// as text is encoded the way the system names files; bytes (a command-line
// argument as given) are taken as they are, so a name that is no valid text
// is written under that very name.
struct OutputPath {
    OutputPath(const QString& name);
    OutputPath(const QByteArray& name) : bytes(name) {}
    QByteArray bytes;
    // The name for a message.
    QString Shown() const;
};

enum class ExportFormat {
    Pdf,      // the time report, one page per person
    Csv,      // one row per person and day with time
    CsvSums,  // one row per person with the month's sums and pay
    Paxml,    // PAXml 2.0 time transactions
    Xlsx,     // a workbook: "Översikt" and a sheet per person with time
};

// Loads the saved files of the slots (each data file and its continuation
// files) from the data folder, read-only, in the order given. A slot
// without any file is left out; a file that cannot be read, or is damaged
// (its length, year or month), stops the load with the file's name and what
// is wrong with it.
//
// Each person's rule sets come from the settings file beside the data
// file, checked against `catalog` (the program's and the user's rule sets
// when none is given); a settings file that is damaged or names a rule set
// that is not there gives the built-in rules for those months and its
// problem in the person's rules.
//
// A save of several files of a person that a crash cut off is read as it
// leaves the person; `notes` (when given) gets a line saying so.
bool LoadSavedPersons(const DataFolder& folder, const std::vector<int>& slotNumbers,
                      std::vector<ExportPerson>& persons, QString* error,
                      std::shared_ptr<const RuleSetCatalog> catalog = nullptr,
                      QStringList* notes = nullptr);

// Every person: the one the window holds in its own state for `currentSlot`,
// the others as their files were saved.
// With `currentRules`, the window's rule sets for the current person.
bool PersonsBesideCurrent(const DataFolder& folder, int currentSlot, const TPerson& current,
                          std::vector<ExportPerson>& persons, QString* error,
                          std::shared_ptr<const PersonRules> currentRules = nullptr);

// The problems of the persons' settings files, one text each, for warnings.
QStringList RuleProblems(const std::vector<ExportPerson>& persons);

// A person slot as the overview reads it: the data file as saved, read
// without taking its lock (defaults for a slot without a file), or why it
// could not be read.
struct SavedSlot {
    int slot = 0;
    std::shared_ptr<const TPerson> record;
    std::string problem;         // Swedish; empty for a sound file
    bool heldElsewhere = false;  // another running copy of the program holds it
    // The rule sets the person's months are reckoned by, from the settings
    // file beside the data file.
    std::shared_ptr<const PersonRules> rules;
};

// Every slot 0..9 but `skipSlot` (the one on screen; -1 for none), read as
// saved, each with the rule sets of its settings file checked against
// `catalog` (the program's and the user's rule sets when none is given).
// Writes nothing and takes no lock.
std::vector<SavedSlot> ReadSavedSlots(const DataFolder& folder, int skipSlot,
                                      std::shared_ptr<const RuleSetCatalog> catalog = nullptr);

// Whether a running copy of the program other than this one holds slot n's
// lock. A lock left by a process that is gone holds nothing.
bool SlotHeldElsewhere(const DataFolder& folder, int n);

// The overview's lines for year-month, slot order: `shown` (the window's
// person, summarized as the window sums it) in its slot when given, the
// saved slots in theirs, summed with holiday pay as chosen and each person's
// rule set for the month, own rates and tax; the totals line last.
std::vector<OverviewRow> OverviewOf(const std::vector<SavedSlot>& saved, const PersonMonth* shown,
                                    std::uint32_t year, std::uint32_t month, bool holidayPay);

// Writes the month of the persons given to `path`. With `everyone`, only the
// persons with time in the month are taken, and it is an error when no one
// has any; otherwise every person given gets a page or a row. A workbook's
// overview has a line for every person given either way. The sums use
// each person's tax percent and the holiday pay as chosen. A path that
// OutputRefusal refuses is not written. What the PAXml settings file holds
// that is not used (a misspelled name) goes to `warnings`.
bool ExportMonth(const DataFolder& folder, ExportFormat format,
                 const std::vector<ExportPerson>& persons, bool everyone, std::uint32_t year,
                 std::uint32_t month, bool holidayPay, const OutputPath& path, QString* error,
                 QStringList* warnings = nullptr);

// One person's year as one PDF, a page per month with time; an error when
// no month has any.
bool ExportYearPdf(const DataFolder& folder, const ExportPerson& person, std::uint32_t year,
                   const OutputPath& path, QString* error);

// The PAXml settings file: $XDG_CONFIG_HOME/saldeklon/paxml.ini (else
// ~/.config/saldeklon/paxml.ini).
QString PaxmlSettingsPath();

// The largest settings file that is read; a larger one is no settings file.
inline constexpr qint64 PaxmlSettingsMaxBytes = 1024 * 1024;

// Reads the settings file into settings; a missing file leaves the
// defaults. False, with the reason, for a file that cannot be read, is
// larger than PaxmlSettingsMaxBytes, is no UTF-8 text, or holds an empty
// code, a code that is not one of PAXml's time codes, or a control
// character. A group or name the file should not have (a misspelling) is
// named in `warnings`.
bool ReadPaxmlSettings(PaxmlSettings& settings, QString* error, QStringList* warnings = nullptr);

// Writes bytes to path through a file beside it that is renamed over it,
// every step checked, never over one of the program's own files in the data
// folder `data` (see WriteOutputFile).
bool WriteFileAtomically(const DataFolder& data, const OutputPath& path, const QByteArray& bytes,
                         QString* error);
