#include "picture/lmjpegdecoder.h"

#include "metadata/lmjpegsegments.h"

#include <QColorSpace>
#include <QDebug>
#include <QString>
#include <QStringList>

#include <turbojpeg.h>

#include <climits>
#include <memory>

#include <sys/mman.h>

namespace {

// What the toolkit's reader takes from the segments before the first scan.
struct Header
{
    int densityUnit = 0;
    int densityX = 0;
    int densityY = 0;
    QByteArray iccProfile;
    QStringList texts; // key, value, key, value...
};

int u16(const QByteArray& bytes, int at)
{
    return (uchar(bytes[at]) << 8) | uchar(bytes[at + 1]);
}

// A comment "Key: value" is a text under Key; any other is a description.
void addComment(Header* header, const QByteArray& body)
{
    const QString s = QString::fromUtf8(body);
    const int colon = s.indexOf(QLatin1String(": "));
    if (colon == -1 || s.indexOf(QLatin1Char(' ')) < colon) {
        header->texts << QStringLiteral("Description") << s;
    } else {
        header->texts << s.left(colon) << s.mid(colon + 2);
    }
}

// False when the segments do not hold together, which leaves the picture to the toolkit.
bool readHeader(const QByteArray& jpeg, Header* header)
{
    static const char kIccTag[] = "ICC_PROFILE";
    constexpr int kIccHead = 14; // the tag, its zero, sequence number and count
    bool sawJfif = false;
    return LmJpegSegments::walk(jpeg, [&](uchar marker, int at, int size) {
        if (size > jpeg.size() - at)
            return false;
        const QByteArray body = jpeg.mid(at, size);
        if (marker == 0xe0 && !sawJfif && body.size() >= 12 && body.startsWith(QByteArray("JFIF", 5))) {
            sawJfif = true;
            header->densityUnit = uchar(body[7]);
            header->densityX = u16(body, 8);
            header->densityY = u16(body, 10);
        } else if (marker == 0xe2 && body.size() > kIccHead && body.startsWith(QByteArray(kIccTag, sizeof kIccTag))) {
            header->iccProfile += body.mid(kIccHead);
        } else if (marker == 0xfe) {
            addComment(header, body);
        }
        return true;
    });
}

struct TjFree
{
    void operator()(void* handle) const { tjDestroy(handle); }
};

// The rows of a large picture are mapped on their own, in huge pages where the system
// allows: the first touch of 96 MB in pages of 4 KiB costs about a third of the decode.
constexpr quintptr kHugePage = 2 * 1024 * 1024;

struct Mapping
{
    void* base;
    size_t size;
};

void unmap(void* info)
{
    auto* mapping = static_cast<Mapping*>(info);
    munmap(mapping->base, mapping->size);
    delete mapping;
}

QImage newPicture(int width, int height, QImage::Format format, int bytesPerPixel)
{
    const qint64 bytesPerLine = (qint64(width) * bytesPerPixel + 3) / 4 * 4;
    const qint64 bytes = bytesPerLine * height;
    if (bytes < qint64(2 * kHugePage) || bytesPerLine > INT_MAX)
        return QImage(width, height, format);
    // A huge page more, so that the rows start on a boundary of one.
    const size_t mapped = size_t(bytes) + kHugePage;
    void* base = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED)
        return QImage(width, height, format);
    auto* rows = reinterpret_cast<uchar*>((reinterpret_cast<quintptr>(base) + kHugePage - 1) & ~(kHugePage - 1));
#ifdef MADV_HUGEPAGE
    madvise(rows, size_t(bytes), MADV_HUGEPAGE);
#endif
    auto* mapping = new Mapping{base, mapped};
    QImage picture(rows, width, height, int(bytesPerLine), format, unmap, mapping);
    if (picture.isNull()) {
        unmap(mapping);
        return QImage(width, height, format);
    }
    return picture;
}

} // namespace

QImage LmJpegDecoder::decode(const QByteArray& jpeg, qint64 maxPixels)
{
    if (jpeg.size() < 4 || uchar(jpeg[0]) != 0xff || uchar(jpeg[1]) != 0xd8)
        return QImage();
    Header header;
    if (!readHeader(jpeg, &header))
        return QImage();

    const std::unique_ptr<void, TjFree> handle(tjInitDecompress());
    if (!handle)
        return QImage();
    auto* const source = reinterpret_cast<const unsigned char*>(jpeg.constData());
    const unsigned long size = static_cast<unsigned long>(jpeg.size());
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colourSpace = 0;
    if (tjDecompressHeader3(handle.get(), source, size, &width, &height, &subsampling, &colourSpace) != 0)
        return QImage();
    // The library gives no RGB from CMYK; the toolkit converts those itself.
    if (colourSpace == TJCS_CMYK || colourSpace == TJCS_YCCK || width <= 0 || height <= 0)
        return QImage();
    if (qint64(width) * height > maxPixels) {
        qDebug().noquote() << "JPEG left to the toolkit: larger than" << maxPixels << "pixels";
        return QImage();
    }
    const bool grey = colourSpace == TJCS_GRAY;
    QImage picture = grey ? newPicture(width, height, QImage::Format_Grayscale8, 1)
                          : newPicture(width, height, QImage::Format_RGB32, 4);
    if (picture.isNull())
        return QImage();
    // The toolkit's settings: accurate DCT and smooth upsampling (no flags). A warning
    // (data cut short, bytes out of place) stops the decode too: the toolkit then gives
    // its own outcome for the damaged picture.
    if (tjDecompress2(handle.get(), source, size, picture.bits(), width, int(picture.bytesPerLine()), height,
                      grey ? TJPF_GRAY : TJPF_BGRX, TJFLAG_STOPONWARNING) != 0) {
        qDebug().noquote() << "JPEG left to the toolkit:" << tjGetErrorStr2(handle.get());
        return QImage();
    }
    if (header.densityUnit == 1) {
        picture.setDotsPerMeterX(int(100.0 * header.densityX / 2.54));
        picture.setDotsPerMeterY(int(100.0 * header.densityY / 2.54));
    } else if (header.densityUnit == 2) {
        picture.setDotsPerMeterX(int(100.0 * header.densityX));
        picture.setDotsPerMeterY(int(100.0 * header.densityY));
    }
    for (int i = 0; i + 1 < header.texts.size(); i += 2)
        picture.setText(header.texts.at(i), header.texts.at(i + 1));
    if (!header.iccProfile.isEmpty())
        picture.setColorSpace(QColorSpace::fromIccProfile(header.iccProfile));
    return picture;
}
