#pragma once
// The month leaves the program for the payroll office: all persons' reports
// as one PDF, one person's year as one PDF, CSV day rows and sums, and PAXml
// time transactions. Every file is written beside its target and renamed
// over it, so a failure never leaves half a file; every failure is said in
// Swedish, naming the file.

#include <QString>
#include <cstdint>
#include <vector>

#include "personmonth.h"

class DataFolder;
class QByteArray;
struct PaxmlSettings;
struct TPerson;

enum class ExportFormat {
    Pdf,      // the time report, one page per person
    Csv,      // one row per person and day with time
    CsvSums,  // one row per person with the month's sums and pay
    Paxml,    // PAXml 2.0 time transactions
};

// Loads the saved files of the slots (each data file and its continuation
// files) from the data folder, read-only, in the order given. A slot
// without any file is left out; a file that cannot be read stops the load
// with the reason.
bool LoadSavedPersons(const DataFolder& folder, const std::vector<int>& slotNumbers,
                      std::vector<ExportPerson>& persons, QString* error);

// Every person: the one the window holds in its own state for `currentSlot`,
// the others as their files were saved.
bool PersonsBesideCurrent(const DataFolder& folder, int currentSlot, const TPerson& current,
                          std::vector<ExportPerson>& persons, QString* error);

// Writes the month of the persons given to `path`, which may not lie in the
// data folder nor name one of its files. With `everyone`, only the
// persons with time in the month are taken, and it is an error when no one
// has any; otherwise every person given gets a page or a row. The sums use
// each person's tax percent and the holiday pay as chosen.
bool ExportMonth(const DataFolder& folder, ExportFormat format,
                 const std::vector<ExportPerson>& persons, bool everyone, std::uint32_t year,
                 std::uint32_t month, bool holidayPay, const QString& path, QString* error);

// One person's year as one PDF, a page per month with time; an error when
// no month has any.
bool ExportYearPdf(const DataFolder& folder, const ExportPerson& person, std::uint32_t year,
                   const QString& path, QString* error);

// The PAXml settings file: $XDG_CONFIG_HOME/saldeklon/paxml.ini (else
// ~/.config/saldeklon/paxml.ini).
QString PaxmlSettingsPath();

// Reads the settings file into settings; a missing file leaves the
// defaults. False, with the reason, for a file that exists but cannot be
// read or holds an empty code.
bool ReadPaxmlSettings(PaxmlSettings& settings, QString* error);

// Writes bytes to path through a file beside it that is renamed over it.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error);
