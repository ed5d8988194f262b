#ifndef LMBORDERPATTERN_H
#define LMBORDERPATTERN_H

#include <QColor>
#include <QPainterPath>
#include <QSizeF>

class QPainter;

// The frame's patterns and how one band is painted. The frame shape and the build-time
// previews of its chooser both draw through here, so a preview always shows the
// pattern its frame makes. Needs nothing but Qt Gui.
class LmBorderPattern
{
public:
    static constexpr int kCount = 10; // patterns 0 (none) to 9

    static bool isPattern(int style);
    // The brush of a pattern; Qt::NoBrush for pattern 0 and for any other number.
    static Qt::BrushStyle brushStyle(int style);
    // The band of the given width along the four edges of a picture of the given size.
    static QPainterPath band(const QSizeF& picture, double width);
    // Fills that band with the colour in the brush's pattern.
    static void paint(QPainter& painter, const QSizeF& picture, double width, const QColor& color,
                      Qt::BrushStyle brush);
};

#endif
