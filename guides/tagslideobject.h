#ifndef TAGSLIDEOBJECT_H
#define TAGSLIDEOBJECT_H

#include <QString>

// One step of a slide guide: the path of its SVG picture and its explanation text.
struct tagSlideObject
{
    QString picture;
    QString text;
};

#endif
