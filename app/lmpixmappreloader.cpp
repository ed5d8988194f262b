#include "app/lmpixmappreloader.h"

#include "core/lmpixelpack.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QThread>
#include <QWidget>

namespace {
// The bytes of value as QPixmap::load writes them into its key: in memory order, low
// nibble first.
template <typename T>
QString keyHex(T value)
{
    static const char digits[] = "0123456789abcdef";
    QString text;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    for (size_t i = 0; i < sizeof(T); ++i) {
        text += QLatin1Char(digits[bytes[i] & 0xf]);
        text += QLatin1Char(digits[bytes[i] >> 4]);
    }
    return text;
}
// The opaque 32-bit form that the pixmap of picture takes (a picture without a translucent
// pixel loses its alpha channel), or none when it has translucent pixels.
QImage opaqueForm(const QImage& picture)
{
    if (!picture.hasAlphaChannel())
        return picture.convertToFormat(QImage::Format_RGB32);
    if (picture.format() != QImage::Format_ARGB32 && picture.format() != QImage::Format_ARGB32_Premultiplied)
        return QImage();
    const int width = picture.width();
    for (int y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        QRgb all = 0xff000000u;
        for (int x = 0; x < width; ++x)
            all &= line[x];
        if (qAlpha(all) != 255)
            return QImage();
    }
    return picture.convertToFormat(QImage::Format_RGB32);
}

// Threads that stretch one picture at most: the launch screen's background is the
// largest picture the window waits for.
constexpr int kMaxStretchBands = 4;

// A picture stretched over size as a style sheet's border image without cuts draws it: the
// picture's one centre piece, placed by its centre and scaled, smoothly. Bands of rows are
// drawn on threads of their own, each by a painter of the whole picture clipped to its
// rows, so that every pixel comes out as a single painter draws it. A translucent picture
// is drawn over nothing: blending a premultiplied pixel over a transparent one gives the
// pixel unchanged, so the result laid over a background blends exactly as the picture
// scaled straight onto it.
QImage stretched(const QImage& picture, const QSize& size)
{
    const bool opaque = picture.format() == QImage::Format_RGB32;
    QImage out(size, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    if (out.isNull())
        return picture;
    if (!opaque)
        out.fill(Qt::transparent);
    uchar* const bits = out.bits();
    const auto drawRows = [&](int top, int bottom) {
        // A device of its own over the same pixels: one painter to a device.
        QImage rows(bits, out.width(), out.height(), out.bytesPerLine(), out.format());
        QPainter painter(&rows);
        painter.setClipRect(QRect(0, top, size.width(), bottom - top));
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.translate(0.5 * size.width(), 0.5 * size.height());
        const qreal w = qreal(size.width()) / picture.width() * picture.width();
        const qreal h = qreal(size.height()) / picture.height() * picture.height();
        painter.drawImage(QRectF(-0.5 * w, -0.5 * h, w, h), picture, QRectF(picture.rect()));
        painter.end();
    };
    const int bands = qBound(1, QThread::idealThreadCount(), qMin(kMaxStretchBands, size.height()));
    std::vector<std::unique_ptr<QThread>> helpers;
    for (int band = 1; band < bands; ++band) {
        const int top = size.height() * band / bands;
        const int bottom = size.height() * (band + 1) / bands;
        helpers.emplace_back(QThread::create(drawRows, top, bottom));
        helpers.back()->start();
    }
    drawRows(0, size.height() / bands);
    for (const auto& helper : helpers)
        helper->wait();
    return out;
}

// The picture of path, from its packed pixels when the build left them beside it, no older
// than the picture, and whole; else, or when they are damaged, decoded.
QImage decoded(const QString& path)
{
    const QFileInfo packInfo(LmPixelPack::packedPathOf(path));
    if (packInfo.exists()) {
        QString error;
        QFile packed(packInfo.filePath());
        if (packInfo.lastModified() < QFileInfo(path).lastModified()) {
            error = QStringLiteral("older than the picture");
        } else if (!packed.open(QIODevice::ReadOnly)) {
            error = packed.errorString();
        } else {
            QImage image;
            // Compiled-in packs are stored as they are, so they map in place.
            if (const uchar* mapped = packed.map(0, packed.size()))
                image = LmPixelPack::unpack(mapped, packed.size(), &error);
            else
                image = LmPixelPack::unpack(packed.readAll(), &error);
            if (!image.isNull())
                return image;
        }
        qDebug().noquote() << "Packed pixels not used:" << packInfo.filePath() << error;
    }
    return QImageReader(path).read();
}
} // namespace

LmPixmapPreloader::LmPixmapPreloader(const QStringList& paths)
{
    for (const QString& path : paths) {
        auto job = std::make_unique<Job>();
        job->path = path;
        Job* target = job.get();
        job->thread.reset(QThread::create([target] {
            QImage image = decoded(target->path);
            // The form the pixmap of the picture takes, made while a size may come.
            QImage drawn;
            if (!image.isNull()) {
                drawn = opaqueForm(image);
                if (drawn.isNull())
                    drawn = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            }
            if (!drawn.isNull()) {
                QSize size;
                {
                    QMutexLocker lock(&target->mutex);
                    while (!target->settled)
                        target->changed.wait(&target->mutex);
                    size = target->scaled;
                }
                if (size.isValid() && !size.isEmpty() && size != image.size())
                    image = stretched(drawn, size);
            }
            target->image = std::move(image);
        }));
        job->thread->start();
        jobs.push_back(std::move(job));
    }
    watchPolishes();
}

void LmPixmapPreloader::watchPolishes()
{
    if (watching || jobs.empty() || !QCoreApplication::instance())
        return;
    QCoreApplication::instance()->installEventFilter(this);
    watching = true;
}

LmPixmapPreloader::~LmPixmapPreloader()
{
    settleAll();
    for (const auto& job : jobs)
        job->thread->wait();
}

void LmPixmapPreloader::scaleTo(const QString& path, const QSize& size)
{
    for (const auto& job : jobs) {
        if (job->path != path)
            continue;
        QMutexLocker lock(&job->mutex);
        if (!job->settled) {
            job->scaled = size;
            job->settled = true;
            job->changed.wakeAll();
        }
    }
}

void LmPixmapPreloader::settleAll()
{
    for (const auto& job : jobs) {
        QMutexLocker lock(&job->mutex);
        job->settled = true;
        job->changed.wakeAll();
    }
}

void LmPixmapPreloader::finish()
{
    if (jobs.empty())
        return;
    if (watching && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    watching = false;
    settleAll();
    for (const auto& job : jobs) {
        job->thread->wait();
        if (job->image.isNull())
            continue;
        // The same conversion QPixmap::load makes of the picture it reads.
        QPixmapCache::insert(cacheKey(job->path), QPixmap::fromImage(std::move(job->image)));
    }
    jobs.clear();
}

bool LmPixmapPreloader::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Polish && watched->isWidgetType()) {
        const QString sheet = static_cast<QWidget*>(watched)->styleSheet();
        for (const auto& job : jobs) {
            if (sheet.contains(job->path)) {
                finish();
                break;
            }
        }
    }
    return false;
}

QString LmPixmapPreloader::cacheKey(const QString& path)
{
    const QFileInfo info(path);
    // A pixmap of the default pixel type (QPlatformPixmap::PixmapType, 0) is asked for.
    return QLatin1String("qt_pixmap") + info.absoluteFilePath()
           + keyHex(uint(info.lastModified().toSecsSinceEpoch())) + keyHex(quint64(info.size()))
           + keyHex(uint(0));
}
