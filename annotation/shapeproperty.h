#ifndef SHAPEPROPERTY_H
#define SHAPEPROPERTY_H

#include "annotation/lmshapetypes.h"

#include <QColor>
#include <QString>

// Style handed to the shape factory for a new shape. Choosers fill only what their
// shapes read; the rest keeps the shapes' own defaults.
struct ShapeProperty
{
    QColor color;
    int lineStyle = eLineSolid;
    int lineWidth = 2;
    int fontFamily = 13;
    int fontSize = 12;
    QString path; // resource path of a sticker picture
};

#endif
