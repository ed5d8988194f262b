#include "picture/lmimagewriter.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

#include <turbojpeg.h>

#include <cerrno>
#include <cstring>
#include <limits>

#include <sys/stat.h>

namespace {

// A 32-bit picture encoded by the JPEG library's own interface, which reads the pixels as
// they lie instead of converting each row to 24 bits first. Its bytes are the toolkit
// writer's to the byte (same library, quality, subsampling and density), so it is taken
// only where that writer adds nothing of its own (no texts, no colour profile), at the
// quality of saved pictures: below it the two differ.
constexpr int kDirectQuality = 100;

bool encodeDirect(const QImage& image, int quality, QByteArray* bytes)
{
    if (Q_BYTE_ORDER != Q_LITTLE_ENDIAN || image.format() != QImage::Format_RGB32
        || quality != kDirectQuality || !image.textKeys().isEmpty() || image.colorSpace().isValid())
        return false;
    tjhandle handle = tjInitCompress();
    if (!handle)
        return false;
    unsigned long size = tjBufSize(image.width(), image.height(), TJSAMP_420);
    if (size == static_cast<unsigned long>(-1) || size > unsigned(std::numeric_limits<int>::max())) {
        tjDestroy(handle);
        return false;
    }
    bytes->resize(int(size));
    auto* out = reinterpret_cast<unsigned char*>(bytes->data());
    const int failed = tjCompress2(handle, image.constBits(), image.width(), int(image.bytesPerLine()),
                                   image.height(), TJPF_BGRX, &out, &size, TJSAMP_420, quality,
                                   TJFLAG_NOREALLOC);
    tjDestroy(handle);
    // The density in the JFIF segment, in dots per inch as the toolkit rounds it.
    constexpr int kJfifUnits = 13;
    if (failed || size < kJfifUnits + 5 || std::memcmp(bytes->constData() + 6, "JFIF", 5) != 0) {
        bytes->clear();
        return false;
    }
    bytes->truncate(int(size));
    const int x = qRound(image.dotsPerMeterX() * 0.0254);
    const int y = qRound(image.dotsPerMeterY() * 0.0254);
    const char density[] = {1, char((x >> 8) & 0xff), char(x & 0xff), char((y >> 8) & 0xff), char(y & 0xff)};
    std::memcpy(bytes->data() + kJfifUnits, density, sizeof density);
    return true;
}

// Whether path names a regular file or nothing; otherwise error says what it is. A name
// that cannot be looked at is left to the write, which reports why.
bool regularOrAbsent(const QString& path, int* error)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return true;
    if (S_ISREG(st.st_mode))
        return true;
    *error = S_ISLNK(st.st_mode) ? ELOOP : S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return false;
}

} // namespace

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
    if ((format == "jpg" || format == "jpeg") && encodeDirect(image, quality, &bytes))
        return bytes;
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
    // QSaveFile writes through a link to whatever it points at, a document elsewhere in
    // the home perhaps: a save goes only over a regular file or to a new name. Looked at
    // again once the file is open, since the link is resolved there.
    if (!regularOrAbsent(path, &error)) {
        qWarning() << "Picture not written, the name is no regular file:" << path << std::strerror(error);
        return false;
    }
    // The reason is taken right after the call that failed, before logging can change it.
    errno = 0;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = errno;
        qWarning() << "Picture not written:" << path << file.errorString();
        return false;
    }
    if (!regularOrAbsent(path, &error)) {
        file.cancelWriting();
        qWarning() << "Picture not written, the name is no regular file:" << path << std::strerror(error);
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
