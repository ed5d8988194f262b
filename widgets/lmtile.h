#ifndef LMTILE_H
#define LMTILE_H

#include <QtGlobal>

class QGraphicsView;
class QObject;
class QSize;

// What the main menu's tiles and the cover tiles share: a transparent view of the tile's
// size around one painted item, which grows to full size while the mouse is over it.
namespace LmTile {

constexpr qreal kRestScale = 0.92;

void setUpView(QGraphicsView* view, const QSize& size);

// Animates the item's own "scale" property from a fixed start value (0.92 up to 1.0, or
// back). A new animation of the property stops the one still running, so a half-finished
// growth jumps to 1.0 before it shrinks.
void animateScale(QObject* item, bool enlarge);

} // namespace LmTile

#endif
