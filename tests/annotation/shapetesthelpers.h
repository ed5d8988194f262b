#ifndef SHAPETESTHELPERS_H
#define SHAPETESTHELPERS_H

#include "annotation/lmmeasurebuffer.h"
#include "annotation/lmshape.h"

#include <QImage>
#include <QPainter>

#include <cmath>

using Points = QList<QPointF>;

// The picture the shapes are made for, as the picture view sets it after a fit.
inline void setPicture(int w, int h, double screen2img)
{
    LmMeasureBuffer& buffer = LmMeasureBuffer::instance();
    buffer.imgW = w;
    buffer.imgH = h;
    buffer.setScreen2img(screen2img);
}

// Paints shape at picture scale onto white, as the burner does.
inline QImage renderShape(LmShape& shape, const QSize& size, bool antialias = false,
                          const QColor& background = Qt::white)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, antialias);
    shape.paintShape(painter);
    painter.end();
    return image;
}

inline bool isWhite(const QImage& image, int x, int y)
{
    return image.pixel(x, y) == qRgb(255, 255, 255);
}

inline bool isBlack(const QImage& image, int x, int y)
{
    return image.pixel(x, y) == qRgb(0, 0, 0);
}

// Number of pixels in rect that differ from white.
inline int inked(const QImage& image, const QRect& rect)
{
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            n += image.pixel(x, y) != qRgb(255, 255, 255);
    return n;
}

// Number of pixels in rect of exactly colour.
inline int countPixels(const QImage& image, const QRect& rect, QRgb colour)
{
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            n += image.pixel(x, y) == colour;
    return n;
}

// The eight points of a rectangle-family shape for box r: corners, then edge middles.
inline QList<QPointF> boxPoints(const QRectF& r)
{
    const double l = r.left(), t = r.top(), rt = r.right(), b = r.bottom();
    const double mx = (l + rt) / 2, my = (t + b) / 2;
    return {{l, t}, {rt, t}, {rt, b}, {l, b}, {l, my}, {mx, t}, {rt, my}, {mx, b}};
}

inline bool allFinite(const QList<QPointF>& points)
{
    for (const QPointF& p : points) {
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            return false;
    }
    return true;
}

inline bool near(const QPointF& a, const QPointF& b, double eps = 1e-6)
{
    return std::fabs(a.x() - b.x()) < eps && std::fabs(a.y() - b.y()) < eps;
}

#endif
