/*
 * Maps stored pattern numbers to Qt brushes and paints a frame band: the area between the
 * picture's outer rectangle and a rectangle set in by the band width on every side. preview builds
 * on band and paint, so a chooser tile is drawn with the same path and brush as a real frame.
 * Pattern 0 draws a circle with a diagonal instead.
 */
#include "core/lmborderpattern.h"

#include <QPainter>

namespace {

// Indexed by the stored pattern number; the order is part of the saved shape lists.
const Qt::BrushStyle kBrushes[LmBorderPattern::kCount] = {
    Qt::NoBrush,       Qt::SolidPattern,  Qt::Dense2Pattern, Qt::Dense3Pattern,
    Qt::Dense4Pattern, Qt::Dense5Pattern, Qt::Dense6Pattern, Qt::BDiagPattern,
    Qt::FDiagPattern,  Qt::DiagCrossPattern};

} // namespace

bool LmBorderPattern::isPattern(int style)
{
    // Any number outside 0 to kCount - 1 is not a pattern, so brushStyle never indexes past
    // kBrushes.
    return style >= 0 && style < kCount;
}

Qt::BrushStyle LmBorderPattern::brushStyle(int style)
{
    return isPattern(style) ? kBrushes[style] : Qt::NoBrush;
}

QPainterPath LmBorderPattern::band(const QSizeF& picture, double width)
{
    QPainterPath outer;
    outer.addRect(QRectF(QPointF(0, 0), picture));
    QPainterPath inner;
    // The inner rectangle is set in by width on each side: a 45 x 45 picture with a band of 12
    // leaves a 21 x 21 hole.
    inner.addRect(QRectF(width, width, picture.width() - 2 * width, picture.height() - 2 * width));
    return outer.subtracted(inner);
}

void LmBorderPattern::paint(QPainter& painter, const QSizeF& picture, double width,
                            const QColor& color, Qt::BrushStyle brush)
{
    painter.fillPath(band(picture, width), QBrush(color, brush));
}

QColor LmBorderPattern::previewPictureColor()
{
    return QColor(214, 234, 248);
}

QColor LmBorderPattern::previewFrameColor()
{
    return QColor(Qt::red);
}

QImage LmBorderPattern::preview(int pattern, int side)
{
    if (!isPattern(pattern) || side < 1)
        return QImage();
    const double scale = double(side) / kPreviewSide;
    // At side 90 the scale is 2 and the band is 24 pixels; at side 30 the band is 12 * 30 / 45 =
    // 8.
    const int bandWidth = qRound(kPreviewBand * scale);
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(previewPictureColor());
    QPainter painter(&image);
    if (pattern == 0) {
        // Inside where a band would be, so the edge stays as bare as the frame leaves it.
        const double pen = 3 * scale;
        // The radius leaves room for half the pen outside the path, so the outer edge of the
        // stroke just meets the inner edge of where the band would be.
        const double r = (side - 2 * bandWidth - pen) / 2.0;
        const QPointF centre(side / 2.0, side / 2.0);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(previewFrameColor(), pen, Qt::SolidLine, Qt::FlatCap));
        painter.drawEllipse(centre, r, r);
        // 0.7071 is about 1 / sqrt(2), which puts the diagonal's ends on the circle at 45 degrees.
        const double d = r * 0.7071;
        painter.drawLine(centre + QPointF(-d, -d), centre + QPointF(d, d));
    } else {
        paint(painter, QSizeF(side, side), bandWidth, previewFrameColor(), brushStyle(pattern));
    }
    // The painter is ended before the image leaves the function.
    painter.end();
    return image;
}
