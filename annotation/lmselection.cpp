/*
 * Paints the selection marquee as a white outline with black dashes over it, both sized from the
 * window ratio and the present scale, and shows no label.
 */
#include "annotation/lmselection.h"

#include "core/globals.h"
#include "core/maploader.h"

#include <QPainter>

namespace {

constexpr double kOutlineWidth = 1.5; // design pixels

} // namespace

LmSelection::LmSelection()
{
    shapeType = eShapeSelection;
    title = MapLoader::instance().value("id_mb_select").toUpper();
    hasColor = false;
    hasLineStyle = false;
    hasLineWidth = false;
}

double LmSelection::outlineWidth()
{
    // Design pixels times the window ratio give screen pixels, and dividing by screen2img turns
    // them into picture pixels.
    return g_windowRatio * kOutlineWidth / screen2img();
}

void LmSelection::paintShapeContent(QPainter& painter)
{
    if (!hasBox())
        return;
    const double w = outlineWidth();
    const QRectF box(pts.at(0), QSizeF(pts.at(2).x() - pts.at(0).x(), pts.at(2).y() - pts.at(0).y()));
    QPen pen = painter.pen();
    // Truncation may give 0, which Qt draws as a one-pixel cosmetic pen.
    pen.setWidth(toInt(w));
    pen.setColor(Qt::white);
    painter.setPen(pen);
    painter.drawRect(box);
    pen.setColor(Qt::black);
    pen.setStyle(Qt::DashLine);
    pen.setDashPattern({w, w, w, w});
    painter.setPen(pen);
    painter.drawRect(box);
}

QPointF LmSelection::labelRoot()
{
    return QPointF(0, 0);
}

QStringList LmSelection::labelStringList()
{
    return QStringList();
}
