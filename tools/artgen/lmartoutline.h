#ifndef LMARTOUTLINE_H
#define LMARTOUTLINE_H

#include "metadata/lmscopeoutline.h"

#include <QRectF>
#include <QSize>
#include <QString>

struct LmArtEntry;

// Part outlines of a microscope drawing. Each selectable part is a <path> with
// id="part-N" (N its part id) and data-anchor="x,y" (where its label points, in the
// drawing's units); the path's d attribute is turned into the outline points, so the
// highlight is the very shape that was drawn. Paths and their ancestors carry no
// transform; figures are closed with Z and built from M, L, H, V, C, S and Q.
class LmArtOutline
{
public:
    // Manifest options: outline=<scope kind> asks for outlines; break=<negative number>
    // sets the break point between figures (default -1); viewbox=x,y,w,h renders another
    // region of the drawing than its own view box.
    static bool isOption(const QString& key);
    static bool checkOption(const QString& key, const QString& value, QString* message);
    static bool wantsOutline(const LmArtEntry& entry);
    static bool viewBox(const LmArtEntry& entry, QRectF* box);

    // Reads the parts of the SVG at sourcePath, mapped from view box to picture pixels,
    // and checks the rules the program's reader relies on: 7 to 55 points a part, no
    // control point at (0, 0), figures of one part apart, and where two parts overlap
    // the smaller one has the lower id, since the lower id wins under the mouse.
    static bool collect(const LmArtEntry& entry, const QString& sourcePath, LmScopeOutline* outline,
                        QString* error);

    // Stores the outline in the picture file's maker note and reads it back.
    static bool write(const LmScopeOutline& outline, const QString& picturePath, QString* error);
};

#endif
