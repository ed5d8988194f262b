#ifndef LMBORDERPATTERN_H
#define LMBORDERPATTERN_H

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QSizeF>

class QPainter;

// The frame's patterns and how one band is painted. The frame shape and the previews of
// its chooser both draw through here, so a preview always shows the pattern its frame
// makes. Needs nothing but Qt Gui.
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

    // The chooser's preview: a stand-in picture framed by the pattern's band, pattern 0
    // showing a "no" sign in its middle instead. At the design side the band is wide
    // enough to show a whole period of a pattern; other sides scale it.
    static constexpr int kPreviewSide = 45;
    static constexpr int kPreviewBand = 12;
    static QColor previewPictureColor();
    static QColor previewFrameColor(); // the colour a new frame has
    // A preview of side x side pixels; the patterns are pixel patterns, so a preview is
    // drawn at the size it is shown rather than scaled. Null for a number that is not a
    // pattern or a side below 1.
    static QImage preview(int pattern, int side);
};

#endif
