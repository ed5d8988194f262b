/*
 * Shows a sticker picture in a square, using an SVG renderer the stamp owns. setImage replaces the
 * renderer and loads only accepted sticker paths. Painting draws nothing while the renderer is
 * invalid. resize passes a drag to the square only when it does not cross the opposite corner. The
 * mark adds a dashed outline to the square's handles.
 */
#include "annotation/lmstamp.h"

#include "annotation/lmstickerpath.h"
#include "core/maploader.h"

#include <QPainter>
#include <QSvgRenderer>

// An empty renderer is invalid, so nothing is drawn until setImage loads a picture.
LmStamp::LmStamp() : renderer(new QSvgRenderer)
{
    shapeType = eShapeStamp;
    title = MapLoader::instance().value("id_mb_sticker").toUpper();
    // A sticker offers no colour, line style or line width choices.
    hasColor = false;
    hasLineStyle = false;
    hasLineWidth = false;
}

LmStamp::~LmStamp()
{
    delete renderer;
}

bool LmStamp::isStickerPath(const QString& path)
{
    return LmStickerPath::isValid(path);
}

void LmStamp::setImage(const QString& path)
{
    // The path is kept even when refused, so it is stored back unchanged.
    text = path;
    // A fresh renderer is invalid until it loads, so a refused path draws nothing.
    delete renderer;
    renderer = new QSvgRenderer;
    if (isStickerPath(path))
        renderer->load(path);
}

void LmStamp::resize(int index, const QPointF& v)
{
    if (!hasCorners() || index < 0 || index >= kPointCount)
        return;
    const QPointF& p0 = pts.at(0);
    const QPointF& p2 = pts.at(2);
    // Only a drag away from the opposite corner on both axes: a sticker never flips.
    bool outward = false;
    switch (index) {
    // For example, corner 0 must stay left of and above corner 2.
    case 0: outward = v.x() < p2.x() && v.y() < p2.y(); break;
    case 1: outward = v.x() > p0.x() && v.y() < p2.y(); break;
    case 2: outward = v.x() > p0.x() && v.y() > p0.y(); break;
    case 3: outward = v.x() < p2.x() && v.y() > p0.y(); break;
    }
    if (outward)
        LmSquare::resize(index, v);
}

void LmStamp::paintShapeContent(QPainter& painter)
{
    if (!hasCorners() || !renderer->isValid())
        return;
    // The picture fills the rectangle from corner 0 to corner 2.
    renderer->render(&painter, QRectF(pts.at(0), QSizeF(pts.at(2).x() - pts.at(0).x(),
                                                        pts.at(2).y() - pts.at(0).y())));
}

void LmStamp::paintShapeMark(QPainter& painter)
{
    LmSquare::paintShapeMark(painter);
    if (!hasCorners())
        return;
    painter.save();
    // Width 0 gives a one-pixel cosmetic pen whatever the painter's scale.
    painter.setPen(QPen(Qt::white, 0, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(boundingRect());
    painter.restore();
}
