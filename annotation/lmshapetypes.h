#ifndef LMSHAPETYPES_H
#define LMSHAPETYPES_H

// The enumerations have int as their underlying type, so any number read from a file can
// be held in them and checked afterwards.

// Kinds of annotation shapes. Stored in files and used as chooser ids: only grow at the end.
enum eShapeType : int {
    eShapeLine = 0,
    eShapeArrow = 1,
    eShapeCircle = 2,
    eShapeSquare = 3,
    eShapeRect = 4,
    eShapeTriangle = 5,
    eShapePentagon = 6,
    eShapeStar = 7,
    eShapeEllipse = 8,
    eShapeRoundRect = 9,
    eShapeText = 10,
    eShapePen = 11,
    eShapeStamp = 12,
    eShapeBorder = 13,
    eShapeSelection = 14,
    eShapeImageRect = 15,
};

enum eLineStyle : int {
    eLineSolid = 0,
    eLineDashed = 1,
    eLineDotted = 2,
};

// Lines of a measurement label.
enum eLabelType : int {
    eLabelLength = 0,
    eLabelWidth = 1,
    eLabelHeight = 2,
    eLabelDiameter = 3,
    eLabelPerimeter = 4,
    eLabelArea = 5,
};

// Patterns of the picture border; the values are the border chooser's item indices.
enum eBorderStyle : int {
    eBorderNone = 0,
    eBorderSolid = 1,
    eBorderDense2 = 2,
    eBorderDense3 = 3,
    eBorderDense4 = 4,
    eBorderDense5 = 5,
    eBorderDense6 = 6,
    eBorderBDiag = 7,
    eBorderFDiag = 8,
    eBorderDiagCross = 9,
};

// How an annotation reset treats the edits: undo them all, or remove every shape.
enum eResetState : int {
    eResetUndoAll = 1,
    eResetRemoveAll = 2,
};

#endif
