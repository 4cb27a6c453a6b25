/*
 * Finds the user's documents folder and compares images through their BMP encoding.
 */
#include "Quorix/Utils/Desktop.h"

#include "Quorix/Exception.h"
#include "Quorix/Translate.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QStandardPaths>

namespace Quorix {

namespace {

QByteArray BmpBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The buffer writes straight into bytes, which is declared first and so outlives the buffer
    // that points to it.
    image.save(&buffer, "BMP");
    return bytes;
}

} // namespace

QString GetMyDocumentsFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        throw Exception(Tr("Quorix.Utils", "Could not find MyDocuments folder location."));
    return QDir::cleanPath(folder);
}

bool BitmapsEqual(const QImage* a, const QImage* b)
{
    if (a == nullptr || b == nullptr)
        throw Exception(QStringLiteral("Params can't be nil"));
    // Comparing the sizes first spares encoding both images when they cannot be equal.
    if (a->height() != b->height() || a->width() != b->width())
        return false;
    return BmpBytes(*a) == BmpBytes(*b);
}

} // namespace Quorix
