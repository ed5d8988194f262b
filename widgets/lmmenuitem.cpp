/*
 * A square graphics view, scaled from 360 design pixels, holds one LmMenuObject at its origin.
 * Entering and leaving the view animate the object's scale up and down. A mouse press emits the
 * tile's tag.
 */
#include "widgets/lmmenuitem.h"

#include "core/globals.h"
#include "widgets/lmmenuobject.h"
#include "widgets/lmtile.h"

#include <QGraphicsScene>
#include <QMouseEvent>

namespace {
constexpr int kTileSize = 360;
} // namespace

LmMenuItem::LmMenuItem(const int& index, const QString& caption, const QString& iconPath,
                       const QColor& color, QWidget* parent)
    : QGraphicsView(parent), tag(index)
{
    LmTile::setUpView(this, QSize(lmScaled(kTileSize), lmScaled(kTileSize)));
    // Created after setUpView, so size() is already the scaled square and the painted tile fills
    // the view.
    menuObject = new LmMenuObject(size(), caption, iconPath, color);
    scene()->addItem(menuObject);
    menuObject->setPos(0, 0);
}

void LmMenuItem::enterEvent(QEvent* event)
{
    menuObject->scaleAnimate(true);
    QGraphicsView::enterEvent(event);
}

void LmMenuItem::leaveEvent(QEvent* event)
{
    menuObject->scaleAnimate(false);
    QGraphicsView::leaveEvent(event);
}

void LmMenuItem::mousePressEvent(QMouseEvent* event)
{
    // Reported on press, not on release, and not passed on to the scene.
    event->accept();
    emit menuItemClicked(tag);
}
