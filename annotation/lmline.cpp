/*
 * Implements the line shape: it has two end handles, is hit along the segment and anchors its
 * length label at the midpoint. Its title is the line tool's text in upper case.
 */
#include "annotation/lmline.h"

#include "core/maploader.h"

#include <QPainter>

LmLine::LmLine() : LmShape(eShapeLine, MapLoader::instance().value("id_mb_line").toUpper())
{
    const double half = defaultSize / 2;
    // Starts horizontal, defaultSize long and centred on centre.
    pts = {QPointF(centre.x() - half, centre.y()), QPointF(centre.x() + half, centre.y())};
}

bool LmLine::isMoved(const QPointF& p)
{
    if (pts.size() < 2)
        return false;
    return pointOnLine(pts.at(0), pts.at(1), p);
}

void LmLine::paintShapeContent(QPainter& painter)
{
    if (pts.size() < 2)
        return;
    painter.drawLine(pts.at(0), pts.at(1));
}

QPointF LmLine::labelRoot()
{
    if (pts.size() < 2)
        return QPointF(0, 0);
    return (pts.at(0) + pts.at(1)) / 2;
}

QStringList LmLine::labelStringList()
{
    if (pts.size() < 2)
        return QStringList();
    return {getLabelString(eLabelLength, calcDistance(pts.at(0), pts.at(1)))};
}
