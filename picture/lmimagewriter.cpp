#include "picture/lmimagewriter.h"

#include <QDebug>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

QByteArray LmImageWriter::formatOf(const QString& path)
{
    return QFileInfo(path).suffix().toLower().toLatin1();
}

bool LmImageWriter::write(const QImage& image, const QString& path, int quality)
{
    if (image.isNull() || path.isEmpty()) {
        qWarning() << "Picture not written: no picture or no name" << path;
        return false;
    }
    const QByteArray format = formatOf(path);
    if (format.isEmpty()) {
        qWarning() << "Picture not written: the name has no suffix" << path;
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning() << "Picture not written:" << path << file.errorString();
        return false;
    }
    QImageWriter writer(&file, format);
    writer.setQuality(quality);
    if (!writer.write(image)) {
        qWarning() << "Picture not written:" << path << writer.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        qWarning() << "Picture not written:" << path << file.errorString();
        return false;
    }
    return true;
}
