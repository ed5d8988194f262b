#ifndef EXIV2TESTLOG_H
#define EXIV2TESTLOG_H

#include "metadata/lmexiv2compat.h"

#include <QByteArray>
#include <QImage>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// What the tests of the Exif code share: the "Exiv2:" lines of the debug log, collected
// between start() and stop(), and a file's bytes for before-and-after comparisons.
namespace Exiv2TestLog {

inline QStringList& lines()
{
    static QStringList collected;
    return collected;
}

inline QtMessageHandler& previous()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

inline void collect(QtMsgType type, const QMessageLogContext&, const QString& msg)
{
    if (type == QtDebugMsg && msg.startsWith(QLatin1String("Exiv2:")))
        lines().append(msg);
}

inline void start()
{
    lines().clear();
    previous() = qInstallMessageHandler(collect);
}

inline void stop()
{
    qInstallMessageHandler(previous());
}

} // namespace Exiv2TestLog

inline QByteArray fileContents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The bytes of the thumbnail embedded in a picture's Exif data, read straight from the
// file; empty when there is none.
inline QByteArray storedThumbnailBytes(const QString& path)
{
    try {
        auto image = Exiv2::ImageFactory::open(path.toStdString());
        image->readMetadata();
        const Exiv2::DataBuf buf = Exiv2::ExifThumbC(image->exifData()).copy();
        return LmExiv2::toByteArray(buf);
    } catch (const LmExiv2::Error&) {
        return QByteArray();
    }
}

inline QImage storedThumbnail(const QString& path)
{
    return QImage::fromData(storedThumbnailBytes(path), "JPG");
}

#endif
