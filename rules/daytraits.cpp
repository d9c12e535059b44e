#include "daytraits.h"

#include <array>

namespace {

// The eves that, like a public holiday, make a Monday..Friday no weekday.
constexpr HolidaySet notWorkingDays = PublicHolidays | HolidayBit(Holiday::MidsummerEve) |
                                      HolidayBit(Holiday::ChristmasEve) |
                                      HolidayBit(Holiday::NewYearsEve);
// What makes a run of days off a holiday run rather than a plain weekend.
constexpr HolidaySet holidayRunDays = notWorkingDays | HolidayBit(Holiday::EasterEve);

// The longest run of days off the calendar has is five (Good Friday to
// Easter Monday with a day on either side, or Christmas Eve to a Sunday);
// looking eight days back finds the start of any run.
constexpr int runLookBack = 8;
// A bridge day looks one day ahead.
constexpr int lookAhead = 1;

// Everything but FirstWeekdayAfterHolidays and BridgeDay, which depend on
// the days around: isoWeekday 1 (Monday) to 7 and the holidays of the day.
DayTraits OwnTraits(unsigned isoWeekday, HolidaySet holidays) {
    DayTraits traits = DayTraits{1} << (isoWeekday - 1);
    traits |= static_cast<DayTraits>(holidays) << HolidayTraitShift;
    if (holidays & PublicHolidays) traits |= TraitBit(DayTrait::PublicHoliday);
    if (isoWeekday <= 5 && !(holidays & notWorkingDays)) traits |= TraitBit(DayTrait::Weekday);
    return traits;
}

constexpr DayTraits anyHolidayRunDay =
    TraitBit(DayTrait::PublicHoliday) |
    (static_cast<DayTraits>(holidayRunDays) << HolidayTraitShift);

// The days off on either side of a bridge day: Christmas Eve and New Year's
// Eve count as public holidays there.
constexpr DayTraits bridgeSide = TraitBit(DayTrait::Sunday) | TraitBit(DayTrait::PublicHoliday) |
                                 HolidayTrait(Holiday::ChristmasEve) |
                                 HolidayTrait(Holiday::NewYearsEve);

}  // namespace

void TraitsOfDays(std::chrono::sys_days first, int count, DayTraits* out) {
    // The days before `first` are needed to see whether a weekday ends a
    // holiday run, the day after the last to see a bridge day; the traits
    // are worked out in blocks with that lead and that lag.
    constexpr int block = 32;
    constexpr int around = runLookBack + block + lookAhead;
    std::array<HolidaySet, around> holidays{};
    std::array<DayTraits, around> own{};
    for (int done = 0; done < count; done += block) {
        const int n = count - done < block ? count - done : block;
        const int days = runLookBack + n + lookAhead;
        const std::chrono::sys_days start = first + std::chrono::days{done - runLookBack};
        const std::chrono::year_month_day ymd{start};
        HolidaysOfDays(static_cast<int>(ymd.year()),
                       static_cast<int>(static_cast<unsigned>(ymd.month())),
                       static_cast<int>(static_cast<unsigned>(ymd.day())), days, holidays.data());
        unsigned weekday = std::chrono::weekday{start}.iso_encoding();
        for (int i = 0; i < days; ++i, weekday = weekday % 7 + 1)
            own[static_cast<std::size_t>(i)] =
                OwnTraits(weekday, holidays[static_cast<std::size_t>(i)]);
        const auto at = [&own](int j) { return own[static_cast<std::size_t>(j)]; };
        for (int i = runLookBack; i < runLookBack + n; ++i) {
            DayTraits t = at(i);
            if ((t & TraitBit(DayTrait::Weekday)) && !(at(i - 1) & TraitBit(DayTrait::Weekday))) {
                bool holidayRun = false;
                for (int j = i - 1; j >= 0 && !(at(j) & TraitBit(DayTrait::Weekday)); --j)
                    holidayRun = holidayRun || (at(j) & anyHolidayRunDay) != 0;
                if (holidayRun) t |= TraitBit(DayTrait::FirstWeekdayAfterHolidays);
            }
            if ((t & TraitBit(DayTrait::Weekday)) && (at(i - 1) & bridgeSide) &&
                (at(i + 1) & bridgeSide))
                t |= TraitBit(DayTrait::BridgeDay);
            out[done + i - runLookBack] = t;
        }
    }
}

DayTraits TraitsOf(std::chrono::sys_days date) {
    DayTraits t = 0;
    TraitsOfDays(date, 1, &t);
    return t;
}

std::chrono::sys_days FirstWeekdayAfter(std::chrono::sys_days date) {
    std::chrono::sys_days d = date + std::chrono::days{1};
    while (!(TraitsOf(d) & TraitBit(DayTrait::Weekday))) d += std::chrono::days{1};
    return d;
}
