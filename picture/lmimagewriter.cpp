#include "picture/lmimagewriter.h"

#include <QBuffer>
#include <QDebug>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

#include <cerrno>

QByteArray LmImageWriter::formatOf(const QString& path)
{
    return QFileInfo(path).suffix().toLower().toLatin1();
}

bool LmImageWriter::write(const QImage& image, const QString& path, int quality)
{
    const QByteArray bytes = encode(image, path, quality);
    return !bytes.isEmpty() && writeBytes(bytes, path);
}

QByteArray LmImageWriter::encode(const QImage& image, const QString& path, int quality)
{
    if (image.isNull() || path.isEmpty()) {
        qWarning() << "Picture not written: no picture or no name" << path;
        return QByteArray();
    }
    const QByteArray format = formatOf(path);
    if (format.isEmpty()) {
        qWarning() << "Picture not written: the name has no suffix" << path;
        return QByteArray();
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    if (!writer.write(image) || bytes.isEmpty()) {
        qWarning() << "Picture not written:" << path << writer.errorString();
        return QByteArray();
    }
    return bytes;
}

bool LmImageWriter::writeBytes(const QByteArray& bytes, const QString& path, int* systemError)
{
    int ignored = 0;
    int& error = systemError ? *systemError : ignored;
    error = 0;
    if (bytes.isEmpty() || path.isEmpty())
        return false;
    // The reason is taken right after the call that failed, before logging can change it.
    errno = 0;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = errno;
        qWarning() << "Picture not written:" << path << file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        error = errno;
        qWarning() << "Picture not written:" << path << file.errorString();
        file.cancelWriting();
        return false;
    }
    errno = 0;
    if (!file.commit()) {
        error = errno;
        qWarning() << "Picture not written:" << path << file.errorString();
        return false;
    }
    return true;
}
