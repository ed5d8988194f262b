#ifndef LMARTBORDER_H
#define LMARTBORDER_H

#include <QColor>
#include <QImage>
#include <QString>

#include "core/lmborderpattern.h"

// The border chooser's previews at the design size: a small picture framed by one of
// the frame's patterns, drawn with the frame's own painting, not from artwork of their
// own. Pattern 0 has no frame and shows a "no" sign in its middle instead.
class LmArtBorder
{
public:
    static constexpr int kSide = LmBorderPattern::kPreviewSide;      // the chooser's thumbnails
    static constexpr int kBandWidth = LmBorderPattern::kPreviewBand;

    static QColor pictureColor(); // the stand-in picture under the frame
    static QColor frameColor();   // the colour a new frame has
    static QString alias(int pattern); // "images/main/measure/border/<pattern>.png"

    // Null for a number that is not a pattern.
    static QImage render(int pattern);
    // Renders the preview and writes it to <outputDir>/<alias>, atomically.
    static bool write(int pattern, const QString& outputDir, QString* error);
};

#endif
