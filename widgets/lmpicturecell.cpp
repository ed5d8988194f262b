/*
 * Paints a cell in three layers: the background fill, then either the SVG drawing stretched over
 * the whole cell or the image fitted or cropped, then the frame. The static geometry helpers
 * depend only on their arguments and decide where paintEvent puts the picture and the frame.
 * Selection changes through setSelected or a press, and either repaints only when the state
 * actually changes.
 */
#include "widgets/lmpicturecell.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

namespace {
constexpr qreal kFramePen = 1.2;
} // namespace

LmPictureCell::LmPictureCell(QWidget* parent) : QWidget(parent) {}

void LmPictureCell::setSelected(const bool& on)
{
    // A cell that is not selectable ignores the request, and an unchanged value skips the repaint.
    if (!selectable || on == selected)
        return;
    selected = on;
    update();
}

QRectF LmPictureCell::fittedRect(const QSizeF& item, const QSizeF& picture)
{
    if (item.isEmpty() || picture.isEmpty())
        return QRectF();
    const qreal w = item.width();
    const qreal h = item.height();
    // Example: a 100x50 cell and a 200x200 picture give a 50x50 picture drawn at (25, 0).
    const QSizeF drawn = picture.scaled(item, Qt::KeepAspectRatio);
    return QRectF((w - drawn.width()) * 0.5, (h - drawn.height()) * 0.5, drawn.width(),
                  drawn.height());
}

QRectF LmPictureCell::croppedSource(const QSizeF& item, const QSizeF& picture)
{
    if (item.isEmpty() || picture.isEmpty())
        return QRectF();
    const qreal a = item.width() / item.height();
    const qreal p = picture.width() / picture.height();
    // The picture is cut along whichever side is relatively too long. A 2:1 cell and a 400x400
    // picture give a 400x200 source from the top, so the bottom is dropped. The ratios are
    // compared exactly, and only equal ratios take the whole picture.
    if (a > p)
        return QRectF(0, 0, picture.width(), picture.width() / a);
    if (a < p)
        return QRectF(0, 0, a * picture.height(), picture.height());
    return QRectF(QPointF(0, 0), picture);
}

QRectF LmPictureCell::frameRect(const QRectF& target)
{
    return target.adjusted(kFramePen / 2, kFramePen / 2, -kFramePen / 2, -kFramePen / 2);
}

void LmPictureCell::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    // A press selects the cell but never deselects it, and the signal is emitted whether or not
    // the selection changed.
    if (selectable && !selected) {
        selected = true;
        update();
    }
    emit imageClicked();
}

void LmPictureCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF whole(rect());
    painter.fillRect(whole, backgroundColor);

    QRectF framed = whole;
    if (renderer) {
        // The drawing fills the whole cell whatever keepAspect says, and the frame stays on the
        // cell's edge.
        renderer->render(&painter, whole);
    } else if (!image.isNull()) {
        const QSizeF picture(image.size());
        if (keepAspect) {
            const QRectF target = fittedRect(whole.size(), picture);
            if (!target.isNull()) {
                painter.drawImage(target, image);
                if (!frameAlongEdge)
                    framed = target;
            }
        } else {
            const QRectF source = croppedSource(whole.size(), picture);
            // The source is in picture pixels and is stretched over the whole cell, so the crop
            // fills it with no gap.
            if (!source.isNull())
                painter.drawImage(whole, image, source);
        }
    }

    painter.setPen(QPen(selected ? selectedFrameColor : frameColor, kFramePen));
    painter.setBrush(Qt::NoBrush);
    const QRectF frame = frameRect(framed);
    painter.drawRect(frame);
    if (selected) {
        // A white line inside the frame, so the selection reads on a black swatch
        // or a dark picture as well.
        painter.setPen(QPen(Qt::white, kFramePen));
        // The white line runs one pen width inside the coloured frame.
        painter.drawRect(frame.adjusted(kFramePen, kFramePen, -kFramePen, -kFramePen));
    }
}
