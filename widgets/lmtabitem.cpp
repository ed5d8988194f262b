/*
 * Paints a fixed-width tab as a filled four-sided shape whose top-right corner is pulled in by a
 * scaled lean. It is outlined with a thick round-capped pen in the fill colour, which rounds its
 * corners, and the caption is centred over its part left of the lean. A press emits clicked with
 * the tag given at construction.
 */
#include "widgets/lmtabitem.h"

#include "core/globals.h"
#include "core/lmfont.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kTabWidth = 225;
constexpr float kLean = 21;
} // namespace

LmTabItem::LmTabItem(const int& index, const QString& text, QColor tabColor, QWidget* parent)
    : QLabel(parent), tag(index), color(tabColor), caption(text)
{
    // The 12-unit pen reaches half its width past the path, and the path's inset d of 6 keeps that
    // inside the top, left and right of the widget.
    pen = QPen(color, lmScaledF(12), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    setFixedWidth(lmScaled(kTabWidth));
}

void LmTabItem::paintEvent(QPaintEvent* event)
{
    event->accept();
    const qreal W = width();
    const qreal H = height();
    const qreal d = lmScaledF(6);
    const qreal lean = lmScaledF(kLean);
    // Built once: the tabs have a fixed size.
    if (path.isEmpty()) {
        path.moveTo(d, d);
        path.lineTo(d, H);
        path.lineTo(W - d, H);
        path.lineTo(W - 1 - d - lean, d);
        path.lineTo(d, d);
    }

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(pen);
    painter.setBrush(color);
    painter.drawPath(path);

    if (!caption.isEmpty()) {
        painter.setPen(Qt::white);
        painter.setFont(LmFont::instance().getFont(eFontLilitaOneRegular, eFontLeval1, 0));
        // The text rectangle leaves out the lean's width, so the caption is centred over the tab's
        // part that has full height.
        painter.drawText(QRectF(0, 0, W - lmScaled(kLean), H), Qt::AlignCenter, caption);
    }
}

void LmTabItem::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    emit clicked(tag);
}
