// Build tool: turns the program's PNG pictures into a C++ source holding
// their pixels, ready for QImage as they are. Reading a PNG at run time would
// make Qt look through its image format plug-ins first, which costs the
// program's start several milliseconds; pixels compiled in cost nothing.
//   topixels OUTPUT.cpp NAME=FILE.png ...

#include <QFile>
#include <QImage>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: topixels OUTPUT.cpp NAME=FILE.png ...\n");
        return 2;
    }
    QString pixels;
    QString table;
    QTextStream out(&pixels);
    QTextStream entries(&table);
    for (int i = 2; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        const QString name = arg.section(QLatin1Char('='), 0, 0);
        const QString file = arg.section(QLatin1Char('='), 1);
        QImage image(file);
        if (image.isNull()) {
            std::fprintf(stderr, "topixels: cannot read %s\n", qPrintable(file));
            return 1;
        }
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        out << "alignas(4) const unsigned char " << name << "[] = {";
        const auto* bytes = image.constBits();
        const qsizetype size = image.sizeInBytes();
        for (qsizetype b = 0; b < size; ++b) {
            if (b % 24 == 0) out << "\n   ";
            out << ' ' << bytes[b] << ',';
        }
        out << "\n};\n";
        entries << "    {\"" << name << "\", " << image.width() << ", " << image.height() << ", "
                << image.bytesPerLine() << ", " << name << "},\n";
    }
    QFile target(QString::fromLocal8Bit(argv[1]));
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "topixels: cannot write %s\n", argv[1]);
        return 1;
    }
    QTextStream file(&target);
    file << "// Made by topixels from the program's pictures; not to be edited.\n"
            "#include \"pictures.h\"\n\nnamespace {\n"
         << pixels << "}  // namespace\n\nconst EmbeddedPicture EmbeddedPictures[] = {\n"
         << table << "    {nullptr, 0, 0, 0, nullptr},\n};\n";
    file.flush();
    return target.error() == QFile::NoError ? 0 : 1;
}
