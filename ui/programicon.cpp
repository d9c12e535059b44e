#include "programicon.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <cstring>

#include "pictures.h"

namespace {

// Made from pixels compiled into the program: no image file is read and no
// image plug-in is looked for, which would cost the start milliseconds.
QIcon FromSizes(const char* name, std::initializer_list<int> sizes) {
    QIcon icon;
    for (int size : sizes) {
        const QByteArray wanted = QByteArray(name) + QByteArray::number(size);
        for (const EmbeddedPicture* p = EmbeddedPictures; p->name; ++p) {
            if (wanted != p->name) continue;
            const QImage image(p->pixels, p->width, p->height, p->bytesPerLine,
                               QImage::Format_ARGB32_Premultiplied);
            icon.addPixmap(QPixmap::fromImage(image));
        }
    }
    return icon;
}

}  // namespace

QIcon ProgramIcon() {
    return FromSizes("icon", {48, 128});
}

QIcon SaveButtonIcon() {
    return FromSizes("spara", {16, 32});
}

QIcon CloseButtonIcon() {
    return FromSizes("avsluta", {16, 32});
}
