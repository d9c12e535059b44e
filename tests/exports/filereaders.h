#pragma once
// Readers of the files the exports write, for the tests that read them
// back: CSV as RFC 4180 with ";", PAXml's time transactions, and a
// workbook's sheets (the zip opened with unzip, each sheet's XML read for
// each cell's type, value and number format).

#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <vector>

namespace readback {

using Row = QStringList;

// RFC 4180 with ";" as the separator: quoted fields may hold ";", doubled
// quotes and line breaks; lines end in CR LF.
inline std::vector<Row> ReadCsv(const QString& text) {
    std::vector<Row> rows;
    Row row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u';') {
            row << field;
            field.clear();
        } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            row << field;
            field.clear();
            rows.push_back(row);
            row.clear();
            ++i;
        } else {
            field += c;
        }
    }
    EXPECT_TRUE(field.isEmpty() && row.isEmpty()) << "the last line has no CR LF";
    return rows;
}

inline QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
struct Transaction {
    QString who, code, date, hours;
};

inline std::vector<Transaction> ReadTransactions(const QString& path, QString* version) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&f);
    std::vector<Transaction> out;
    Transaction t;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        const QStringView name = xml.name();
        if (name == u"version") {
            *version = xml.readElementText();
        } else if (name == u"tidtrans") {
            const auto a = xml.attributes();
            const QString persnr = QStringLiteral("persnr");
            const QString anstid = QStringLiteral("anstid");
            t = Transaction{};
            t.who = a.hasAttribute(persnr) ? persnr + u'=' + a.value(persnr).toString()
                                           : anstid + u'=' + a.value(anstid).toString();
        } else if (name == u"tidkod") {
            t.code = xml.readElementText();
        } else if (name == u"datum" && !t.who.isEmpty()) {
            t.date = xml.readElementText();
        } else if (name == u"timmar") {
            t.hours = xml.readElementText();
            out.push_back(t);
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return out;
}

struct Cell {
    enum Type { Number, Text } type = Number;
    QString text;
    double number = 0;
    QString format;  // the number format's code, "General" for none
};

struct Sheet {
    QString name;
    QMap<QString, Cell> cells;  // by reference: "A2"
};

inline QByteArray Unzip(const QString& zip, const QString& member) {
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, member});
    if (!unzip.waitForFinished(10000) || unzip.exitCode() != 0) {
        ADD_FAILURE() << "unzip -p " << member.toStdString() << ": "
                      << unzip.readAllStandardError().toStdString();
        return {};
    }
    return unzip.readAllStandardOutput();
}

// Every text of <si> (or <is>) in order, joining the runs of one entry.
inline QStringList SharedStrings(const QByteArray& xml) {
    QStringList strings;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == u"si") strings << QString();
        if (r.isStartElement() && r.name() == u"t") strings.back() += r.readElementText();
    }
    return strings;
}

// The number format code of each cell style (the s attribute of a cell).
inline QStringList StyleFormats(const QByteArray& xml) {
    QMap<int, QString> codes = {
        {0, QStringLiteral("General")}, {1, QStringLiteral("0")}, {2, QStringLiteral("0.00")}};
    QStringList styles;
    bool inCellXfs = false;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == u"numFmt") {
            codes[r.attributes().value(QStringLiteral("numFmtId")).toInt()] =
                r.attributes().value(QStringLiteral("formatCode")).toString();
        }
        if (r.name() == u"cellXfs") inCellXfs = r.isStartElement();
        if (inCellXfs && r.isStartElement() && r.name() == u"xf") {
            styles << codes.value(r.attributes().value(QStringLiteral("numFmtId")).toInt(),
                                  QStringLiteral("?"));
        }
    }
    return styles;
}

inline std::vector<Sheet> ReadWorkbook(const QString& path) {
    std::vector<Sheet> sheets;
    QXmlStreamReader book(Unzip(path, QStringLiteral("xl/workbook.xml")));
    while (!book.atEnd()) {
        book.readNext();
        if (book.isStartElement() && book.name() == u"sheet")
            sheets.push_back({book.attributes().value(QStringLiteral("name")).toString(), {}});
    }
    const QStringList strings = SharedStrings(Unzip(path, QStringLiteral("xl/sharedStrings.xml")));
    const QStringList styles = StyleFormats(Unzip(path, QStringLiteral("xl/styles.xml")));
    for (std::size_t n = 0; n < sheets.size(); ++n) {
        QXmlStreamReader r(Unzip(path, QStringLiteral("xl/worksheets/sheet%1.xml").arg(n + 1)));
        QString ref, type;
        int style = 0;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == u"c") {
                ref = r.attributes().value(QStringLiteral("r")).toString();
                type = r.attributes().value(QStringLiteral("t")).toString();
                style = r.attributes().value(QStringLiteral("s")).toInt();
            } else if (r.isStartElement() && r.name() == u"f") {
                ADD_FAILURE() << "a formula in " << ref.toStdString();
            } else if (r.isStartElement() && r.name() == u"v") {
                const QString v = r.readElementText();
                Cell c;
                c.format = styles.value(style, QStringLiteral("?"));
                if (type == u"s") {
                    c.type = Cell::Text;
                    c.text = strings.value(v.toInt());
                } else {
                    EXPECT_TRUE(type.isEmpty() || type == u"n") << ref.toStdString();
                    c.number = v.toDouble();
                }
                sheets[n].cells[ref] = c;
            }
        }
        EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    }
    return sheets;
}

}  // namespace readback
