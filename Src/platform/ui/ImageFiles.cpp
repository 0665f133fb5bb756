#include "platform/ui/ImageFiles.h"

#include "platform/core/Errors.h"
#include "platform/core/FileSystem.h"

#include <QFileInfo>
#include <QImage>

HBITMAP LoadBitmapFromFile(LPCWSTR path) {
    const QString file = QString::fromStdString(platform::NativePath(path ? path : L""));
    if (!path || !QFileInfo(file).isFile()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    QImage image(file);
    if (image.isNull()) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    // 32-bit rows, blue, green, red, alpha in memory: the layout of a 32-bit bitmap.
    image = image.convertToFormat(QImage::Format_ARGB32);
    return CreateBitmap(image.width(), image.height(), 1, 32, image.constBits());
}
