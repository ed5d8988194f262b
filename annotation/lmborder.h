#ifndef LMBORDER_H
#define LMBORDER_H

#include "annotation/lmshape.h"

#include <QPainterPath>

// The patterned band along the picture's four edges. It has no points; its width is
// lineWidth screen pixels at the scale in force.
class LmBorder : public LmShape
{
public:
    LmBorder();

    int isResized(const QPointF& p) override;
    bool isMoved(const QPointF& p) override;
    void paintShapeContent(QPainter& painter) override;

    // Stores any value; only 0 to 9 change the brush.
    void setBorderStyle(const eBorderStyle& style);
    // The band in picture pixels at the present scale.
    QPainterPath band() const;
    double bandWidth() const;

    int borderStyle = eBorderNone;
    Qt::BrushStyle brushStyle = Qt::NoBrush;
};

#endif
