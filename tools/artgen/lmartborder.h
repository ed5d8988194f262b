#ifndef LMARTBORDER_H
#define LMARTBORDER_H

#include <QColor>
#include <QImage>
#include <QString>

// The border chooser's previews: a small picture framed by one of the frame's
// patterns, drawn with the frame's own painting, not from artwork of their own.
// Pattern 0 has no frame and shows a "no" sign in its middle instead.
class LmArtBorder
{
public:
    static constexpr int kSide = 45;      // the chooser's thumbnails are 45 x 45
    static constexpr int kBandWidth = 12; // wide enough to show a whole period of a pattern

    static QColor pictureColor(); // the stand-in picture under the frame
    static QColor frameColor();   // the colour a new frame has
    static QString alias(int pattern); // "images/main/measure/border/<pattern>.png"

    // Null for a number that is not a pattern.
    static QImage render(int pattern);
    // Renders the preview and writes it to <outputDir>/<alias>, atomically.
    static bool write(int pattern, const QString& outputDir, QString* error);
};

#endif
