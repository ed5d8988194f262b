#include "picture/lmpicturereader.h"

#include "core/lmregularfile.h"
#include "metadata/lmexiffile.h"
#include "metadata/lmjpegsegments.h"
#include "metadata/lmpngchunks.h"
#include "picture/lmjpegdecoder.h"
#include "picture/lmpngdecoder.h"

#include <QDebug>
#include <QIODevice>
#include <QColorSpace>
#include <QImageReader>
#include <QTransform>
#include <QtEndian>

#include <algorithm>
#include <climits>

namespace {

// The reduction libjpeg applies when asked for target: the largest of 1, 2, 4 and 8
// that still gives at least the target size.
int jpegReduction(const QSize& full, const QSize& target)
{
    const int ratio = qMin(full.width() / qMax(1, target.width()), full.height() / qMax(1, target.height()));
    return ratio >= 8 ? 8 : ratio >= 4 ? 4 : ratio >= 2 ? 2 : 1;
}

// How far into a JPEG its first scan header is looked for.
constexpr int kJpegHeaderPeek = 1024 * 1024;

// Whether the JPEG decoder keeps the whole picture's coefficients in memory, whatever
// size it is asked for: a progressive frame, or a first scan without every component.
// Read from the segments before the first scan; what cannot be told counts as whole.
bool jpegDecodesWhole(const QByteArray& head)
{
    int components = -1;
    bool progressive = false;
    bool whole = true;
    LmJpegSegments::walk(head, [&](uchar marker, int body, int size) {
        if (LmJpegSegments::isFrame(marker)) {
            if (size < 6 || body + 6 > head.size())
                return false;
            progressive = (marker & 0x03) == 0x02;
            components = uchar(head[body + 5]);
        } else if (marker == LmJpegSegments::kScan && components >= 0 && body < head.size()) {
            whole = progressive || uchar(head[body]) < components;
        }
        return true;
    });
    return whole;
}

// A BMP's pixel rows are allocated from its header: uncompressed rows must be in the
// file, and run-length data can only stretch so far.
QString checkBmp(QIODevice* device, qint64 start)
{
    const qint64 total = device->size() - start;
    const QByteArray head = device->peek(54);
    if (head.size() < 26)
        return QString();
    const auto u16 = [&](int at) { return qint64(qFromLittleEndian<quint16>(head.constData() + at)); };
    const auto u32 = [&](int at) { return qint64(qFromLittleEndian<quint32>(head.constData() + at)); };
    const auto i32 = [&](int at) { return qint64(qFromLittleEndian<qint32>(head.constData() + at)); };
    const qint64 offset = u32(10);
    const qint64 infoSize = u32(14);
    qint64 width = 0;
    qint64 height = 0;
    qint64 bits = 0;
    qint64 compression = 0;
    if (infoSize == 12) {
        width = u16(18);
        height = u16(20);
        bits = u16(24);
    } else if (infoSize >= 40 && head.size() >= 34) {
        width = i32(18);
        height = qAbs(i32(22));
        bits = u16(28);
        compression = u32(30);
    } else {
        return QString();
    }
    // The decoder refuses these itself.
    if (width <= 0 || height <= 0 || bits <= 0 || bits > 32)
        return QString();
    if (offset > total)
        return QStringLiteral("pixel data starts past the end of the file");
    const qint64 data = total - offset;
    enum { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3, AlphaBitFields = 6 };
    if (compression == Rgb || compression == BitFields || compression == AlphaBitFields) {
        const qint64 rowBytes = (width * bits + 31) / 32 * 4;
        if (rowBytes * height > data)
            return QStringLiteral("declares %1 bytes of rows, %2 are in the file").arg(rowBytes * height).arg(data);
    } else if (compression == Rle8 || compression == Rle4) {
        if (width * height > data * LmPictureReader::kMaxBmpRlePixelsPerByte)
            return QStringLiteral("declares %1 pixels in %2 bytes of runs").arg(width * height).arg(data);
    }
    return QString();
}

} // namespace

LmPictureReader::LmPictureReader(QIODevice* device, const QString& name)
    : device(device)
    , name(name)
    , start(device->pos())
{
}

void LmPictureReader::refuse(const QString& why)
{
    state = Check::Refused;
    qDebug().noquote() << "Picture refused:" << name << why;
}

void LmPictureReader::check()
{
    if (state != Check::Unchecked)
        return;
    state = Check::Sound;
    if (device->isSequential()) {
        refuse(QStringLiteral("cannot be read twice"));
        return;
    }
    switch (LmExifFile::sniff(device->peek(LmExifFile::kSniffSize))) {
    case LmExifFile::Container::Png: {
        const LmPngChunks::Walk walk = LmPngChunks::walk(device, start);
        // Grey (0) or RGB (2) in 16 bits with a transparent colour.
        const bool ownDecode = walk.depth == 16 && (walk.colourType == 0 || walk.colourType == 2)
            && walk.transparentColour;
        if (!walk.refusal.isEmpty()) {
            refuse(walk.refusal);
        } else if (ownDecode || walk.inflatesTooFar) {
            if (walk.inflatesTooFar)
                qDebug().noquote() << "Picture read without its text and profile:" << name
                                   << "they inflate to more than" << LmPngChunks::kMaxInflatedBytes << "bytes";
            state = Check::OwnPng;
            pngSize = walk.size;
        }
        break;
    }
    case LmExifFile::Container::Foreign:
        if (device->peek(2) == "BM") {
            const QString why = checkBmp(device, start);
            if (!why.isEmpty())
                refuse(why);
        }
        break;
    default:
        break;
    }
    device->seek(start);
}

bool LmPictureReader::isSound()
{
    check();
    return state != Check::Refused;
}

QImageIOHandler::Transformations LmPictureReader::transformation()
{
    check();
    if (state != Check::Sound)
        return QImageIOHandler::TransformationNone;
    device->seek(start);
    QImageIOHandler::Transformations t;
    {
        QImageReader reader(device);
        reader.setDecideFormatFromContent(true);
        t = reader.transformation();
    }
    device->seek(start);
    return t;
}

QImage LmPictureReader::read(qint64 maxPixels)
{
    return decode(nullptr, maxPixels, Turn::Upright);
}

QImage LmPictureReader::readScaled(const std::function<QSize(const QSize&)>& sizeFor, qint64 maxPixels,
                                   Turn turn)
{
    return decode(&sizeFor, maxPixels, turn);
}

QImage LmPictureReader::decode(const std::function<QSize(const QSize&)>* sizeFor, qint64 maxPixels, Turn turn)
{
    check();
    if (state == Check::Refused || !device->seek(start))
        return QImage();

    if (state == Check::OwnPng) {
        if (pngSize.isEmpty() || qint64(pngSize.width()) * pngSize.height() > maxPixels)
            return QImage();
        const QSize target = sizeFor ? (*sizeFor)(pngSize) : pngSize;
        if (!target.isValid())
            return QImage();
        const QImage picture = LmPngDecoder::decode(device);
        if (picture.isNull() || !sizeFor)
            return picture;
        return picture.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }

    // Looked at before the reader moves on the device.
    bool wholeJpeg = true;
    if (LmExifFile::sniff(device->peek(LmExifFile::kSniffSize)) == LmExifFile::Container::Jpeg)
        wholeJpeg = jpegDecodesWhole(device->peek(kJpegHeaderPeek));
    QImageReader reader(device);
    reader.setDecideFormatFromContent(true);
    // Turned by hand, so a scaled JPEG decode and a stored thumbnail turn alike.
    reader.setAutoTransform(false);
    const QSize stored = reader.size();
    if (!stored.isValid() || stored.isEmpty())
        return QImage();
    const QImageIOHandler::Transformations t =
        turn == Turn::Upright ? reader.transformation() : QImageIOHandler::TransformationNone;
    const bool across = t & QImageIOHandler::TransformationRotate90;
    qint64 pixels = qint64(stored.width()) * stored.height();

    if (!sizeFor) {
        if (pixels > maxPixels)
            return QImage();
        if (reader.format() == "jpeg") {
            const QImage fast = readJpeg(maxPixels);
            if (!fast.isNull())
                return turned(fast, t);
            // Left to the toolkit, from the start.
            if (!device->seek(start))
                return QImage();
            QImageReader whole(device);
            whole.setDecideFormatFromContent(true);
            whole.setAutoTransform(false);
            return turned(whole.read(), t);
        }
        return turned(reader.read(), t);
    }

    const QSize target = (*sizeFor)(across ? stored.transposed() : stored);
    if (!target.isValid())
        return QImage();
    const QSize storedTarget = across ? target.transposed() : target;
    const bool reduces = reader.format() == "jpeg";
    if (reduces && !wholeJpeg) {
        const int n = jpegReduction(stored, storedTarget);
        pixels = qint64((stored.width() + n - 1) / n) * ((stored.height() + n - 1) / n);
    }
    if (pixels > maxPixels)
        return QImage();
    if (reduces) {
        reader.setScaledSize(storedTarget);
        return turned(reader.read(), t);
    }
    const QImage picture = reader.read();
    if (picture.isNull())
        return QImage();
    return turned(picture.scaled(storedTarget, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), t);
}

QImage LmPictureReader::readJpeg(qint64 maxPixels)
{
    // Read at its own size: a read of the largest size allowed would reserve all of it.
    const qint64 size = device->size() - start;
    if (size <= 0 || size > LmRegularFile::kMaxFileSize || !device->seek(start))
        return QImage();
    const QByteArray bytes = device->read(size);
    if (bytes.size() != size)
        return QImage();
    return LmJpegDecoder::decode(bytes, maxPixels);
}

QImage LmPictureReader::turned(const QImage& image, QImageIOHandler::Transformations t)
{
    if (image.isNull() || t == QImageIOHandler::TransformationNone)
        return image;
    QImage out = image.mirrored(t & QImageIOHandler::TransformationMirror, t & QImageIOHandler::TransformationFlip);
    if (t & QImageIOHandler::TransformationRotate90) {
        // The toolkit's turn makes a new picture without the colour space of its pixels,
        // which would then be saved without their profile.
        out = out.transformed(QTransform().rotate(90));
        out.setColorSpace(image.colorSpace());
    }
    return out;
}
