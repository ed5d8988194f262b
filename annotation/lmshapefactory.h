#ifndef LMSHAPEFACTORY_H
#define LMSHAPEFACTORY_H

#include "annotation/lmshapetypes.h"

class LmShape;
struct ShapeProperty;

class LmShapeFactory
{
public:
    // A new shape of kind 0 to 13 styled by prop (may be null), null for any other kind.
    // The caller owns the result.
    static LmShape* createShape(eShapeType type, ShapeProperty* prop);

    LmShapeFactory() = delete;
};

#endif
