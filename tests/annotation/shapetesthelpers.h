#ifndef SHAPETESTHELPERS_H
#define SHAPETESTHELPERS_H

#include "annotation/lmmeasurebuffer.h"
#include "annotation/lmshape.h"

#include <QImage>
#include <QPainter>

#include <cmath>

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
