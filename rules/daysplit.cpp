#include "daysplit.h"

#include <algorithm>
#include <limits>

#include "holidays.h"

// The stored times are unsigned 32-bit seconds. The editor keeps them below
// 99:99 (362340 s), but a damaged data file can hold anything up to
// 4294967295. Every difference is therefore taken in 64 bits on the values
// as stored, so nothing can wrap:
// - the net time is exact and then held to the signed 32-bit range it is
//   returned in (a start of 0 and an end of 3000000000 gives 2147483647);
// - a category value is the exact overlap or whole-day time, which always
//   lies in 0..4294967295 and so is stored unchanged; it is never derived
//   from the held net time.

namespace {

using Wide = std::int64_t;

// The exact net time; as the whole-day value it is held to 0 and above.
Wide NetWide(const TsaldeklonRec& rec) {
    return (Wide{rec.TimeTo} - Wide{rec.TimeFrom}) - Wide{rec.Break};
}

// Gross time worked 18:00..22:00.
Wide Evening(const TsaldeklonRec& rec) {
    if (!(rec.TimeTo > static_cast<std::uint32_t>(ob1))) return 0;
    const Wide v = std::min<Wide>(rec.TimeTo, ob2) - std::max<Wide>(rec.TimeFrom, ob1);
    return v > 0 ? v : 0;
}

// Gross time worked from 22:00 on, past midnight included.
Wide Night(const TsaldeklonRec& rec) {
    if (!(rec.TimeTo > static_cast<std::uint32_t>(ob2))) return 0;
    const Wide v = Wide{rec.TimeTo} - std::max<Wide>(rec.TimeFrom, ob2);
    return v > 0 ? v : 0;
}

// Gross time worked from 18:00 on, past midnight included.
Wide From18(const TsaldeklonRec& rec) {
    if (!(rec.TimeTo > static_cast<std::uint32_t>(ob1))) return 0;
    const Wide v = Wide{rec.TimeTo} - std::max<Wide>(rec.TimeFrom, ob1);
    return v > 0 ? v : 0;
}

// Gross time worked before 07:00.
Wide Morning(const TsaldeklonRec& rec) {
    if (!(rec.TimeFrom < static_cast<std::uint32_t>(ob3))) return 0;
    const Wide v = std::min<Wide>(rec.TimeTo, ob3) - Wide{rec.TimeFrom};
    return v > 0 ? v : 0;
}

std::uint32_t ToField(Wide v) {
    return static_cast<std::uint32_t>(
        std::clamp<Wide>(v, 0, std::numeric_limits<std::uint32_t>::max()));
}

void Assign(SplitResult& result, TsaldeklonRec& rec, Category c, Wide value) {
    CategoryField(rec, c) = ToField(value);
    result.assigned[result.count++] = c;
}

}  // namespace

std::uint32_t& CategoryField(TsaldeklonRec& rec, Category c) {
    switch (c) {
        case Category::Obvard:
            return rec.Obvard;
        case Category::Obvardnatt:
            return rec.Obvardnatt;
        case Category::Obhelg:
            return rec.Obhelg;
        case Category::Obstorhelg:
            break;
    }
    return rec.Obstorhelg;
}

std::uint32_t CategoryField(const TsaldeklonRec& rec, Category c) {
    return CategoryField(const_cast<TsaldeklonRec&>(rec), c);
}

std::int32_t NetTime(const TsaldeklonRec& rec) {
    return static_cast<std::int32_t>(std::clamp<Wide>(NetWide(rec),
                                                      std::numeric_limits<std::int32_t>::min(),
                                                      std::numeric_limits<std::int32_t>::max()));
}

std::int64_t NetSeconds(const TsaldeklonRec& rec) {
    return NetWide(rec);
}

SplitResult SplitDay(int year, int month, int day, TsaldeklonRec& rec) {
    SplitResult result;
    result.net = NetTime(rec);
    // The evening, night, morning and from-18:00 values are gross times in
    // their windows; the break comes off only the net and whole-day values.
    switch (KindOf(DayClass(year, month, day))) {
        case DayKind::Monday:
            Assign(result, rec, Category::Obvard, Evening(rec));
            Assign(result, rec, Category::Obvardnatt, Night(rec));
            Assign(result, rec, Category::Obhelg, Morning(rec));
            break;
        case DayKind::Tuesday:
        case DayKind::Wednesday:
        case DayKind::Thursday:
            Assign(result, rec, Category::Obvard, Evening(rec));
            Assign(result, rec, Category::Obvardnatt, Night(rec));
            break;
        case DayKind::FridayOrEve:
            Assign(result, rec, Category::Obhelg, From18(rec));
            break;
        case DayKind::Saturday:
        case DayKind::SundayOrHoliday:
            Assign(result, rec, Category::Obhelg, NetWide(rec));
            break;
        case DayKind::MajorHolidayFirst:
            Assign(result, rec, Category::Obstorhelg, From18(rec));
            break;
        case DayKind::MajorHoliday:
            Assign(result, rec, Category::Obstorhelg, NetWide(rec));
            break;
        case DayKind::MajorHolidayLast:
            Assign(result, rec, Category::Obstorhelg, Morning(rec));
            break;
    }
    return result;
}
