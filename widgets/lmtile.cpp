/*
 * Helpers for a tile view: setUpView readies a borderless view without scroll bars and with its
 * own scene, and animateScale plays a short scale animation on the tile's item.
 */
#include "widgets/lmtile.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPropertyAnimation>

namespace {
constexpr int kAnimationMs = 160;
} // namespace

void LmTile::setUpView(QGraphicsView* view, const QSize& size)
{
    view->setFixedSize(size);
    // The page behind shows through around the painted tile.
    view->setStyleSheet(QStringLiteral("background-color:transparent;border:none;"));
    // The scene is a child of the view and is deleted with it.
    view->setScene(new QGraphicsScene(view));
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setViewportUpdateMode(QGraphicsView::BoundingRectViewportUpdate);
    view->setCacheMode(QGraphicsView::CacheNone);
}

void LmTile::animateScale(QObject* item, bool enlarge)
{
    // Parented to the item and deleted when it stops, so repeated hovers leave no animations
    // behind.
    auto* animation = new QPropertyAnimation(item, "scale", item);
    animation->setDuration(kAnimationMs);
    animation->setEasingCurve(QEasingCurve::OutQuad);
    animation->setStartValue(enlarge ? kRestScale : 1.0);
    animation->setEndValue(enlarge ? 1.0 : kRestScale);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
