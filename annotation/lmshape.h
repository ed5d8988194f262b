#ifndef LMSHAPE_H
#define LMSHAPE_H

#include "annotation/lmshapetypes.h"

#include <QColor>
#include <QList>
#include <QMetaType>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

class QFont;
class QFontMetrics;
class QPainter;
class QPainterPath;

// Base of the annotation shapes. Plain object: the canvas owns the shapes, the undo
// commands and the burner change and paint them through these members. Geometry is in
// picture pixels; zoom-independent sizes are read from LmMeasureBuffer at each use.
class LmShape
{
public:
    LmShape(const eShapeType& type, const QString& title);
    virtual ~LmShape();

    // Index of the handle under p, -1 for none.
    virtual int isResized(const QPointF& p);
    // Whether a press at p picks the shape.
    virtual bool isMoved(const QPointF& p);
    virtual bool isLabelMoved(const QPointF& p);
    virtual void resize(int index, const QPointF& p);
    virtual void move(const QPointF& delta);
    virtual void moveLabel(const QPointF& delta);
    virtual void paintShapeContent(QPainter& painter);
    virtual void paintShapeMark(QPainter& painter);
    virtual void paintShapeLabel(QPainter& painter);
    virtual QRectF boundingRect();
    virtual QPointF labelRoot();
    virtual QStringList labelStringList();

    // The one painting entry of the canvas and the burner.
    void paintShape(QPainter& painter);
    // Where a shown measurement label lies (labelRect), as painting it places it; false,
    // leaving labelRect alone, when the shape shows no label now.
    bool placeLabel();
    void backupPts();
    void setPts(const QList<QPointF>& pts);
    QPointF getPt(int index) const;

    static double calcDistance(const QPointF& a, const QPointF& b);
    // p lies within the tolerance ellipse around the segment a-b.
    bool pointOnLine(const QPointF& a, const QPointF& b, const QPointF& p) const;
    // Foot of the perpendicular from p onto the straight line through a and b.
    static QPointF calcFootPt(const QPointF& p, const QPointF& a, const QPointF& b);
    static QString getLabelString(eLabelType kind, double value);

    // Truncates toward zero, clamped to the int range (NaN gives 0).
    static int toInt(double value);

    int shapeType;
    QString title;
    bool selected = false;
    bool hasColor = true;
    bool hasLineStyle = true;
    bool hasLineWidth = true;
    bool hasFont = false;
    double defaultSize;
    QPointF centre;
    QList<QPointF> pts;
    QPointF labelOffset;
    QList<QPointF> savedPts;
    QPointF labelOffsetBackup;
    QRectF labelRect;
    QColor color;
    int lineStyle = eLineSolid;
    int lineWidth = 2;
    int fontFamily = 13;
    int fontSize = 12;
    bool showLabel = false;
    QString text;

protected:
    // Draws handle dots in the common style at the given points.
    static void paintHandles(QPainter& painter, const QList<QPointF>& points);
    // Index of the first of points within reach of p, -1 for none.
    static int handleAt(const QList<QPointF>& points, const QPointF& p);
    // The box from a to c with its interior, grown by the tolerance; a box turned inside
    // out shrinks instead.
    static bool boxHit(const QPointF& a, const QPointF& c, const QPointF& p);
    // Drags corner index of the four corners (0 top-left, 1 top-right, 2 bottom-right,
    // 3 bottom-left) to v while the opposite corner stays and the box keeps the ratio
    // height / width = aspect (1 for a square); the neighbours follow. The box may flip.
    static void dragCorner(QList<QPointF>& corners, int index, const QPointF& v, double aspect);
    // The closed outline that starts at the last point and runs through all of them.
    static QPainterPath closedOutline(const QList<QPointF>& points);
    static double handleRadius();
    static double tolerance();
    static double screen2img();

private:
    static QFont labelFont();
    // labelRect for a label of n lines.
    void placeLabelLines(int n, const QFontMetrics& metrics);

    LmShape(const LmShape&) = delete;
    LmShape& operator=(const LmShape&) = delete;
};

// Signals carry shapes; spies and queued connections read them back from variants.
Q_DECLARE_METATYPE(LmShape*)

#endif
