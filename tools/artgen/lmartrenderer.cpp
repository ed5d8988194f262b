#include "tools/artgen/lmartrenderer.h"

#include "tools/artgen/lmartmanifest.h"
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
    QImageWriter writer(&file, entry.isJpeg() ? QByteArrayLiteral("jpeg") : QByteArrayLiteral("png"));
    if (entry.quality() >= 0)
        writer.setQuality(entry.quality());
    const QImage out = entry.isJpeg() ? image.convertToFormat(QImage::Format_RGB32)
                                      : image.convertToFormat(QImage::Format_ARGB32);
    if (!writer.write(out)) {
        *error = QStringLiteral("%1: %2").arg(outputPath, writer.errorString());
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *error = QStringLiteral("%1: %2").arg(outputPath, file.errorString());
        return false;
    }
    return true;
}
