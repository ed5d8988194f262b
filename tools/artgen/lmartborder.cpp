#include "tools/artgen/lmartborder.h"

#include "annotation/lmborderpattern.h"
#include "tools/artgen/lmartmanifest.h"
#include "tools/artgen/lmartrenderer.h"

#include <QDir>
#include <QPainter>

QColor LmArtBorder::pictureColor()
{
    return QColor(214, 234, 248);
}

QColor LmArtBorder::frameColor()
{
    return QColor(Qt::red);
}

QString LmArtBorder::alias(int pattern)
{
    return QStringLiteral("images/main/measure/border/%1.png").arg(pattern);
}

QImage LmArtBorder::render(int pattern)
{
    if (!LmBorderPattern::isPattern(pattern))
        return QImage();
    QImage image(kSide, kSide, QImage::Format_ARGB32);
    image.fill(pictureColor());
    QPainter painter(&image);
    if (pattern == 0) {
        // Inside where a band would be, so the edge stays as bare as the frame leaves it.
        const double pen = 3;
        const double r = (kSide - 2 * kBandWidth - pen) / 2.0;
        const QPointF centre(kSide / 2.0, kSide / 2.0);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(frameColor(), pen, Qt::SolidLine, Qt::FlatCap));
        painter.drawEllipse(centre, r, r);
        const double d = r * 0.7071;
        painter.drawLine(centre + QPointF(-d, -d), centre + QPointF(d, d));
    } else {
        LmBorderPattern::paint(painter, QSizeF(kSide, kSide), kBandWidth, frameColor(),
                               LmBorderPattern::brushStyle(pattern));
    }
    painter.end();
    return image;
}

bool LmArtBorder::write(int pattern, const QString& outputDir, QString* error)
{
    const QImage image = render(pattern);
    if (image.isNull()) {
        *error = QStringLiteral("%1 is not a frame pattern (0 to %2)")
                     .arg(pattern)
                     .arg(LmBorderPattern::kCount - 1);
        return false;
    }
    LmArtEntry entry;
    entry.alias = alias(pattern);
    entry.size = image.size();
    return LmArtRenderer::write(entry, image, QDir(outputDir).filePath(entry.alias), error);
}
