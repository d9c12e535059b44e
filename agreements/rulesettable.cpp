#include "rulesettable.h"

#include <QStringList>
#include <algorithm>
#include <vector>

#include "ruleset.h"
#include "rulesetfile.h"

namespace {

// Hundredths as the program writes amounts: "24.80", "12.72", "50".
QString HundredthsText(std::int64_t hundredths, bool keepDecimals) {
    if (!keepDecimals && hundredths % 100 == 0) return QString::number(hundredths / 100);
    return QStringLiteral("%1.%2").arg(hundredths / 100).arg(hundredths % 100, 2, 10, QChar(u'0'));
}

QString RateText(const Rate& rate) {
    switch (rate.kind) {
        case Rate::Kind::PersonField:
            return QStringLiteral("personens egen sats");
        case Rate::Kind::Kronor:
            return HundredthsText(rate.value, true) + QStringLiteral(" kr");
        case Rate::Kind::Percent:
            break;
    }
    return HundredthsText(rate.value, false) + QStringLiteral(" % av timlönen");
}

QString MonthText(YearMonth m) {
    return QStringLiteral("%1-%2").arg(m.year).arg(m.month, 2, 10, QChar(u'0'));
}

// A rate and every level it has.
QString LevelsText(const Rate& rate, const std::vector<RateLevel>& levels) {
    if (levels.empty()) return RateText(rate);
    QStringList parts;
    for (const RateLevel& l : levels)
        parts << RateText(l.rate) + QStringLiteral(" från ") + MonthText(l.from);
    return parts.join(QStringLiteral(", "));
}

QString ClockText(std::int32_t seconds) {
    return QStringLiteral("%1:%2")
        .arg(seconds / 3600, 2, 10, QChar(u'0'))
        .arg(seconds / 60 % 60, 2, 10, QChar(u'0'));
}

QString MonthRoundingText(MonthRounding r) {
    switch (r) {
        case MonthRounding::None:
            break;
        case MonthRounding::QuarterHour:
            return QStringLiteral("kvart");
        case MonthRounding::HalfHour:
            return QStringLiteral("halvtimme");
        case MonthRounding::Hour:
            return QStringLiteral("timme");
    }
    return QStringLiteral("ingen");
}

QString WindowText(const RuleWindow& w) {
    QString text =
        WindowDayWords(w).join(QStringLiteral(", ")) + QStringLiteral(": ") + ClockText(w.from);
    switch (w.end) {
        case WindowEnd::SameDay:
            text += QStringLiteral("–") + ClockText(w.to);
            break;
        case WindowEnd::NextDay:
            text += QStringLiteral(" till ") + ClockText(w.to) + QStringLiteral(" nästa dag");
            break;
        case WindowEnd::FirstWeekdayAfter:
            text += QStringLiteral(" till ") + ClockText(w.to) +
                    QStringLiteral(" första vardagen efter");
            break;
    }
    const QStringList except = WindowExceptWords(w);
    if (!except.isEmpty()) text += QStringLiteral(", utom ") + except.join(QStringLiteral(", "));
    return text;
}

// Rows of cells, each column as wide as its widest cell, two blanks apart.
QString Aligned(const std::vector<QStringList>& rows) {
    std::vector<qsizetype> widths;
    for (const QStringList& row : rows) {
        if (widths.size() < static_cast<std::size_t>(row.size()))
            widths.resize(static_cast<std::size_t>(row.size()), 0);
        for (qsizetype i = 0; i < row.size(); ++i)
            widths[static_cast<std::size_t>(i)] =
                std::max(widths[static_cast<std::size_t>(i)], row[i].size());
    }
    QString text;
    for (const QStringList& row : rows) {
        QString line;
        for (qsizetype i = 0; i < row.size(); ++i) {
            line += i + 1 < row.size() ? row[i].leftJustified(widths[static_cast<std::size_t>(i)])
                                       : row[i];
            if (i + 1 < row.size()) line += QStringLiteral("  ");
        }
        text += line + u'\n';
    }
    return text;
}

}  // namespace

QString RuleSetTable(const RuleSet& r) {
    const auto text = [](const std::string& s) { return QString::fromStdString(s); };
    QString out = text(r.id) + QStringLiteral(": ") + text(r.name) + u'\n';
    QStringList source{text(r.source.agreement), text(r.source.publisher)};
    if (!r.source.date.empty()) source << text(r.source.date);
    out += QStringLiteral("Källa: ") + source.join(QStringLiteral("; ")) + u'\n';

    const bool builtIn = r.IsBuiltIn();
    out += QStringLiteral("Rast: ");
    if (builtIn) {
        out += QStringLiteral(
            "de inbyggda reglernas: dras från nettotiden och från hela "
            "helg- och storhelgsdagar\n");
    } else if (r.breakPlacement == BreakPlacement::Centred) {
        out += QStringLiteral("mitt i passet; rasten ger inget tillägg\n");
    } else {
        out += QStringLiteral("utan tillägg först; rasten ger inget tillägg\n");
    }
    out += QStringLiteral("Semesterersättning: ");
    if (builtIn) {
        out += QStringLiteral("de inbyggda reglernas: lönen utan tilläggen gånger 1.1239536\n");
    } else if (r.holidayPay) {
        out += HundredthsText(r.holidayPay->percent, false) +
               (r.holidayPay->onSupplements ? QStringLiteral(" % av lönen och tilläggen\n")
                                            : QStringLiteral(" % av lönen utan tilläggen\n"));
    } else {
        out += QStringLiteral("inte angiven i avtalet; semesterlagens ") +
               HundredthsText(StatutoryHolidayPay.percent, false) +
               QStringLiteral(" % av lönen och tilläggen\n");
    }
    const auto overtime = [&](const char* name, const std::optional<Rate>& rate,
                              const std::vector<RateLevel>& levels) {
        return QString::fromUtf8(name) + u' ' +
               (rate ? LevelsText(*rate, levels) : QStringLiteral("personens egen sats"));
    };
    out += QStringLiteral("Övertid: ") + overtime("ötenkel", r.otenkel, r.otenkelLevels) +
           QStringLiteral("; ") + overtime("ötkval", r.otkval, r.otkvalLevels) + u'\n';

    out += QStringLiteral("\nTillägg:\n");
    std::vector<QStringList> rows;
    rows.push_back({QStringLiteral("kod"), QStringLiteral("rubrik"), QStringLiteral("betalas"),
                    QStringLiteral("rang"), QStringLiteral("inom"),
                    QStringLiteral("avrundning per månad"), QStringLiteral("per pass"),
                    QStringLiteral("PAXml")});
    for (const RuleCategory& c : r.categories) {
        const bool onTop = c.pay == CategoryPay::OnTop;
        rows.push_back(
            {text(c.code), text(c.caption),
             c.builtIn ? QStringLiteral("inbyggd")
                       : (onTop ? QStringLiteral("ovanpå") : QStringLiteral("i stället")),
             c.builtIn || onTop ? QStringLiteral("-") : QString::number(c.rank),
             c.within >= 0 ? text(r.categories[static_cast<std::size_t>(c.within)].code)
                           : QStringLiteral("-"),
             MonthRoundingText(c.rounding),
             c.shiftRounding == ShiftRounding::StartedHalfHour
                 ? QStringLiteral("påbörjad halvtimme")
                 : QStringLiteral("ingen"),
             c.paxml.empty() ? (builtIn ? QStringLiteral("[tidkoder]") : QStringLiteral("-"))
                             : text(c.paxml)});
    }
    out += Aligned(rows);

    out += QStringLiteral("\nSatser, i timmen:\n");
    rows.clear();
    for (const RuleCategory& c : r.categories)
        rows.push_back({text(c.code), LevelsText(c.rate, c.levels)});
    out += Aligned(rows);

    out += QStringLiteral("\nFönster:\n");
    rows.clear();
    for (const RuleCategory& c : r.categories) {
        if (c.builtIn) {
            rows.push_back({text(c.code), QStringLiteral("de inbyggda reglernas tider")});
            continue;
        }
        for (std::size_t i = 0; i < c.windows.size(); ++i)
            rows.push_back({i == 0 ? text(c.code) : QString(), WindowText(c.windows[i])});
    }
    out += Aligned(rows);

    if (!r.description.empty())
        out += QStringLiteral("\nBeskrivning:\n") + text(r.description) + u'\n';
    return out;
}
