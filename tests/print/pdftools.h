#pragma once
// Reading a written report back with poppler's command-line tools.

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

struct ToolResult {
    bool ran = false;  // started and exited normally with status 0
    QString output;
    QString error;
};

inline ToolResult RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    ToolResult r;
    if (!process.waitForStarted(10000)) {
        r.error = program + QStringLiteral(" could not be started (is poppler-utils installed?)");
        return r;
    }
    process.waitForFinished(60000);
    r.output = QString::fromUtf8(process.readAllStandardOutput());
    r.error = QString::fromUtf8(process.readAllStandardError());
    r.ran = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return r;
}

struct PdfFacts {
    bool read = false;
    int pages = 0;
    double width = 0, height = 0;  // points, as the page is shown
    QString text;                  // pdftotext -layout
    QString title;                 // the document's Title, as pdfinfo gives it
    QString why;                   // what went wrong when read is false
};

// Page count, shown page size and layout text of a PDF file.
inline PdfFacts ReadPdf(const QString& path) {
    PdfFacts f;
    const ToolResult info = RunTool(QStringLiteral("pdfinfo"), {path});
    if (!info.ran) {
        f.why = QStringLiteral("pdfinfo: ") + info.error;
        return f;
    }
    const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info.output);
    const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"))
                          .match(info.output);
    const auto rot = QRegularExpression(QStringLiteral("Page rot:\\s+(\\d+)")).match(info.output);
    if (!pages.hasMatch() || !size.hasMatch()) {
        f.why = QStringLiteral("pdfinfo said: ") + info.output;
        return f;
    }
    const auto title =
        QRegularExpression(QStringLiteral("(?m)^Title:\\s+(.*)$")).match(info.output);
    if (title.hasMatch()) f.title = title.captured(1).trimmed();
    f.pages = pages.captured(1).toInt();
    f.width = size.captured(1).toDouble();
    f.height = size.captured(2).toDouble();
    if (rot.hasMatch() && rot.captured(1).toInt() % 180 == 90) std::swap(f.width, f.height);
    const ToolResult text = RunTool(QStringLiteral("pdftotext"),
                                    {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!text.ran) {
        f.why = QStringLiteral("pdftotext: ") + text.error;
        return f;
    }
    f.text = text.output;
    f.read = true;
    return f;
}

// Whether the texts stand in text in this order.
inline bool InOrder(const QString& text, const QStringList& parts) {
    qsizetype from = 0;
    for (const QString& part : parts) {
        const qsizetype at = text.indexOf(part, from);
        if (at < 0) return false;
        from = at + part.size();
    }
    return true;
}
