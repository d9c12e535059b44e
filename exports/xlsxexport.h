#pragma once
// The month as a spreadsheet workbook (.xlsx) that LibreOffice and Excel
// open as it is, without an import dialog: the sheet "Översikt" first, then
// a sheet per person with time. Every cell is typed: dates are dates, start
// and end are times of day on their own date (a night shift ends on the
// next one), breaks are durations, hours and kronor are numbers shown with
// two decimals, names and notes are texts. Made with libxlsxwriter.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

#include "overview.h"
#include "personmonth.h"

// The workbook's bytes for the month of year-month: the overview lines
// (with their totals line) and a sheet for each of `months`. False, with
// the reason in Swedish, when the workbook could not be made.
bool XlsxWorkbook(const std::vector<OverviewRow>& overview, const std::vector<PersonMonth>& months,
                  std::uint32_t year, std::uint32_t month, QByteArray& bytes, QString* error);

// The name of a person's sheet: the slot and the name ("3 Anna Andersson"),
// without the characters a sheet name cannot hold and at most 31 long.
QString PersonSheetName(int slot, const std::string& name);
