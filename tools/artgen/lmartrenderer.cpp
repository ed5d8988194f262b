#include "tools/artgen/lmartrenderer.h"

#include "tools/artgen/lmartentry.h"
#include "tools/artgen/lmartoutline.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QStringList>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <png.h>

#include <cmath>

namespace {

// Collects what the SVG module says while a picture is loaded and drawn.
QStringList* g_svgComplaints = nullptr;
QtMessageHandler g_previousHandler = nullptr;

void collectSvgComplaints(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (g_svgComplaints && type != QtDebugMsg && type != QtInfoMsg) {
        g_svgComplaints->append(message);
        return;
    }
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

class ComplaintScope
{
public:
    explicit ComplaintScope(QStringList* sink)
    {
        g_svgComplaints = sink;
        g_previousHandler = qInstallMessageHandler(collectSvgComplaints);
    }
    ~ComplaintScope()
    {
        qInstallMessageHandler(g_previousHandler);
        g_svgComplaints = nullptr;
        g_previousHandler = nullptr;
    }
    ComplaintScope(const ComplaintScope&) = delete;
    ComplaintScope& operator=(const ComplaintScope&) = delete;
};

// Elements that the SVG module skips without a word: a source using them would
// render differently from what its author saw in a full SVG viewer.
QString firstIgnoredElement(const QString& path)
{
    static const QStringList ignored = {
        QStringLiteral("clipPath"), QStringLiteral("mask"),    QStringLiteral("filter"),
        QStringLiteral("pattern"),  QStringLiteral("marker"),  QStringLiteral("foreignObject"),
        QStringLiteral("symbol"),   QStringLiteral("textPath")};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement
            && ignored.contains(xml.name().toString()))
            return xml.name().toString();
    }
    return QString();
}

// A stretched source would distort the picture; a rounding difference is fine.
constexpr double kAspectTolerance = 0.01;

struct PngSink
{
    QIODevice* device;
    bool failed;
    char message[256];
};

void pngWrite(png_structp png, png_bytep data, size_t length)
{
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    if (sink->device->write(reinterpret_cast<const char*>(data), qint64(length)) != qint64(length))
        sink->failed = true;
}

void pngFlush(png_structp) {}

void pngError(png_structp png, png_const_charp message)
{
    auto* sink = static_cast<PngSink*>(png_get_error_ptr(png));
    qstrncpy(sink->message, message, sizeof sink->message);
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

// RGBA rows stored unfiltered at the strongest deflate level. The shell decodes its
// full-screen pictures on every start, and undoing the rows' filters is most of what
// decoding a filtered PNG costs; these drawings of flat areas and smooth gradients
// pack smaller unfiltered as well. The chunks are the ones the toolkit's writer puts
// in (header, resolution, data), so a reader gets the same picture.
// No C++ object lives in this frame: libpng leaves it by longjmp on an error.
bool writePng(const QImage& argb, PngSink* sink)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, sink, pngError, pngWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, sink, pngWrite, pngFlush);
    png_set_compression_level(png, 9);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, png_uint_32(argb.width()), png_uint_32(argb.height()), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                 PNG_FILTER_TYPE_BASE);
    if (argb.dotsPerMeterX() > 0 || argb.dotsPerMeterY() > 0)
        png_set_pHYs(png, info, png_uint_32(argb.dotsPerMeterX()), png_uint_32(argb.dotsPerMeterY()),
                     PNG_RESOLUTION_METER);
    png_write_info(png, info);
    // QImage::Format_ARGB32 holds each pixel as one word: B, G, R, A in memory here.
    if (QSysInfo::ByteOrder == QSysInfo::LittleEndian)
        png_set_bgr(png);
    else
        png_set_swap_alpha(png);
    for (int y = 0; y < argb.height(); ++y)
        png_write_row(png, argb.constScanLine(y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return !sink->failed;
}

} // namespace

QImage LmArtRenderer::render(const LmArtEntry& entry, const QString& sourcePath, QString* error)
{
    QStringList complaints;
    QImage image;
    {
        ComplaintScope scope(&complaints);
        QSvgRenderer svg;
        if (!svg.load(sourcePath) || !svg.isValid()) {
            *error = QStringLiteral("%1: not a readable SVG picture").arg(sourcePath);
            return QImage();
        }
        const QString ignored = firstIgnoredElement(sourcePath);
        if (!ignored.isEmpty()) {
            *error = QStringLiteral("%1: <%2> is not supported by the renderer").arg(sourcePath, ignored);
            return QImage();
        }
        // A cover may show the drawing with room around it.
        QRectF region;
        if (LmArtOutline::viewBox(entry, &region))
            svg.setViewBox(region);
        const QRectF box = svg.viewBoxF();
        if (box.width() <= 0 || box.height() <= 0) {
            *error = QStringLiteral("%1: the picture has no view box").arg(sourcePath);
            return QImage();
        }
        const double want = double(entry.size.width()) / entry.size.height();
        const double have = box.width() / box.height();
        if (std::abs(have / want - 1.0) > kAspectTolerance) {
            *error = QStringLiteral("%1: view box %2 x %3 does not have the aspect of %4 x %5")
                         .arg(sourcePath)
                         .arg(box.width())
                         .arg(box.height())
                         .arg(entry.size.width())
                         .arg(entry.size.height());
            return QImage();
        }

        image = QImage(entry.size, QImage::Format_ARGB32_Premultiplied);
        // JPEG has no transparency: let uncovered parts come out white rather than black.
        image.fill(entry.isJpeg() ? Qt::white : Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(entry.size)));
        painter.end();
    }
    if (!complaints.isEmpty()) {
        *error = QStringLiteral("%1: %2").arg(sourcePath, complaints.join(QStringLiteral("; ")));
        return QImage();
    }
    return image;
}

bool LmArtRenderer::write(const LmArtEntry& entry, const QImage& image, const QString& outputPath,
                          QString* error)
{
    if (image.isNull()) {
        *error = QStringLiteral("%1: nothing to write").arg(outputPath);
        return false;
    }
    if (!QDir().mkpath(QFileInfo(outputPath).absolutePath())) {
        *error = QStringLiteral("%1: cannot create the folder").arg(outputPath);
        return false;
    }
    QSaveFile file(outputPath);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("%1: %2").arg(outputPath, file.errorString());
        return false;
    }
    if (entry.isJpeg()) {
        QImageWriter writer(&file, QByteArrayLiteral("jpeg"));
        if (entry.quality() >= 0)
            writer.setQuality(entry.quality());
        if (!writer.write(image.convertToFormat(QImage::Format_RGB32))) {
            *error = QStringLiteral("%1: %2").arg(outputPath, writer.errorString());
            file.cancelWriting();
            return false;
        }
    } else {
        PngSink sink{&file, false, {}};
        if (!writePng(image.convertToFormat(QImage::Format_ARGB32), &sink)) {
            *error = QStringLiteral("%1: %2").arg(outputPath,
                                                  sink.message[0] ? QString::fromLatin1(sink.message)
                                                                  : file.errorString());
            file.cancelWriting();
            return false;
        }
    }
    if (!file.commit()) {
        *error = QStringLiteral("%1: %2").arg(outputPath, file.errorString());
        return false;
    }
    return true;
}
