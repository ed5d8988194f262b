/*
 * A graphics view holding one LmCoverObject: entering and leaving start its scale animation, and a
 * press emits the item's tag.
 */
#include "widgets/lmcoveritem.h"

#include "widgets/lmcoverobject.h"
#include "widgets/lmtile.h"

#include <QGraphicsScene>
#include <QMouseEvent>

LmCoverItem::LmCoverItem(const QSize& size, const QString& caption, const QString& picturePath,
                         QWidget* parent)
    : QGraphicsView(parent)
{
    LmTile::setUpView(this, size);
    cover = new LmCoverObject(size, caption, picturePath);
    scene()->addItem(cover);
}

void LmCoverItem::enterEvent(QEvent* event)
{
    cover->scaleAnimate(true);
    QGraphicsView::enterEvent(event);
}

void LmCoverItem::leaveEvent(QEvent* event)
{
    cover->scaleAnimate(false);
    QGraphicsView::leaveEvent(event);
}

void LmCoverItem::mousePressEvent(QMouseEvent* event)
{
    // The press is not passed on to QGraphicsView, so the scene never receives it.
    event->accept();
    emit coverClicked(tag);
}
