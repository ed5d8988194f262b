/*
 * Builds a new annotation shape for a kind number and optionally copies a chosen style onto it.
 * The switch makes one concrete shape per kind from line to border, and any other number gives
 * null. When a property block is given, its colour, line style, line width and font settings
 * overwrite the constructor's defaults. A sticker also loads its picture from the block's path.
 */
#include "annotation/lmshapefactory.h"

#include "annotation/lmarrow.h"
#include "annotation/lmborder.h"
#include "annotation/lmcircle.h"
#include "annotation/lmellipse.h"
#include "annotation/lmline.h"
#include "annotation/lmpen.h"
#include "annotation/lmpentagon.h"
#include "annotation/lmrect.h"
#include "annotation/lmroundrect.h"
#include "annotation/lmsquare.h"
#include "annotation/lmstamp.h"
#include "annotation/lmstar.h"
#include "annotation/lmtext.h"
#include "annotation/lmtriangle.h"
#include "annotation/shapeproperty.h"

LmShape* LmShapeFactory::createShape(eShapeType type, ShapeProperty* prop)
{
    LmShape* shape = nullptr;
    switch (type) {
    case eShapeLine: shape = new LmLine; break;
    case eShapeArrow: shape = new LmArrow; break;
    case eShapeCircle: shape = new LmCircle; break;
    case eShapeSquare: shape = new LmSquare; break;
    case eShapeRect: shape = new LmRect; break;
    case eShapeTriangle: shape = new LmTriangle; break;
    case eShapePentagon: shape = new LmPentagon; break;
    case eShapeStar: shape = new LmStar; break;
    case eShapeEllipse: shape = new LmEllipse; break;
    case eShapeRoundRect: shape = new LmRoundRect; break;
    case eShapeText: shape = new LmText; break;
    case eShapePen: shape = new LmPen; break;
    case eShapeStamp: shape = new LmStamp; break;
    case eShapeBorder: shape = new LmBorder; break;
    // Selection, image rectangle and any unlisted number return here, before prop is touched, so
    // nothing is allocated.
    default: return nullptr;
    }
    // Without prop the shape keeps the defaults its own constructor set.
    if (prop) {
        shape->color = prop->color;
        shape->lineStyle = prop->lineStyle;
        shape->lineWidth = prop->lineWidth;
        shape->fontFamily = prop->fontFamily;
        shape->fontSize = prop->fontSize;
        // Only a sticker takes the path; setImage keeps it as text but loads a picture only for an
        // accepted sticker path.
        if (type == eShapeStamp)
            static_cast<LmStamp*>(shape)->setImage(prop->path);
    }
    return shape;
}
