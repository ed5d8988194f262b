/*
 * Gives the annotation shapes their shared behaviour: hit tests for handles, body and label,
 * default editing that moves one point or all of them, and painting. paintShape builds the pen
 * from the colour, style and width flags, lets the subclass paint, then paints the handles and
 * label of a selected shape. Sizes meant for the screen are divided by screen2img from
 * LmMeasureBuffer at each use, so they follow the zoom.
 */
#include "annotation/lmshape.h"

#include "annotation/lmmeasurebuffer.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <climits>
#include <cmath>

namespace {

constexpr double kDefaultSize = 100.0;    // screen pixels
constexpr double kLabelFontSize = 11.0;   // screen pixels
constexpr double kLabelWidth = 100.0;     // screen pixels
constexpr double kLabelLinePitch = 1.2;
const QColor kMarkFill(255, 255, 255, 160);
constexpr int kMaxPenWidth = 1 << 15; // QPen's own limit

} // namespace

LmShape::LmShape(const eShapeType& type, const QString& title)
    : shapeType(type), title(title), color(QStringLiteral("red"))
{
    const LmMeasureBuffer& buffer = LmMeasureBuffer::instance();
    // These values are read once here, so a shape keeps the default size and centre of the scale
    // and picture current at construction; e.g. screen2img 2 gives defaultSize 50.
    defaultSize = kDefaultSize / buffer.screen2img;
    centre = QPointF(buffer.imgW / 2, buffer.imgH / 2);
}

LmShape::~LmShape() = default;

double LmShape::handleRadius()
{
    return LmMeasureBuffer::instance().handleRadius;
}

double LmShape::tolerance()
{
    return LmMeasureBuffer::instance().tolerance;
}

double LmShape::screen2img()
{
    return LmMeasureBuffer::instance().screen2img;
}

int LmShape::toInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= double(INT_MAX))
        return INT_MAX;
    if (value <= double(INT_MIN))
        return INT_MIN;
    return int(value);
}

int LmShape::handleAt(const QList<QPointF>& points, const QPointF& p)
{
    const double reach = handleRadius() + tolerance();
    // Where handles overlap, the first one in list order wins, and reach is a strict bound.
    for (int i = 0; i < points.size(); ++i) {
        if (calcDistance(points.at(i), p) < reach)
            return i;
    }
    return -1;
}

bool LmShape::boxHit(const QPointF& a, const QPointF& c, const QPointF& p)
{
    const double t = tolerance();
    return QRectF(a.x() - t, a.y() - t, (c.x() - a.x()) + 2 * t, (c.y() - a.y()) + 2 * t)
        .contains(p);
}

void LmShape::dragCorner(QList<QPointF>& corners, int index, const QPointF& v, double aspect)
{
    // o is the opposite corner. The corner lands on the ratio line through o at the smaller of the
    // mouse's two spans: with aspect 1 and o at (0,0), a mouse at (30,10) or (10,30) both give
    // (10,10).
    const QPointF o = corners.at((index + 2) % 4);
    const double dx = std::fabs(v.x() - o.x());
    const double dy = std::fabs(v.y() - o.y());
    // dy / dx <= aspect, without the division: a mouse straight above or below the
    // opposite corner is no special case.
    QPointF corner;
    if (dy <= aspect * dx)
        corner = QPointF(o.x() < v.x() ? o.x() + dy / aspect : o.x() - dy / aspect, v.y());
    else
        corner = QPointF(v.x(), o.y() < v.y() ? o.y() + aspect * dx : o.y() - aspect * dx);
    corners[index] = corner;
    const int before = (index + 3) % 4;
    const int after = (index + 1) % 4;
    // Corners 0 and 2 share x with the corner before and y with the corner after; corners 1 and 3
    // do it the other way round.
    if (index == 0 || index == 2) {
        corners[before].setX(corner.x());
        corners[after].setY(corner.y());
    } else {
        corners[before].setY(corner.y());
        corners[after].setX(corner.x());
    }
}

QPainterPath LmShape::closedOutline(const QList<QPointF>& points)
{
    QPainterPath path;
    if (points.isEmpty())
        return path;
    // Starting at the last point makes the first segment the closing edge, so no closeSubpath is
    // needed.
    path.moveTo(points.last());
    for (const QPointF& pt : points)
        path.lineTo(pt);
    return path;
}

int LmShape::isResized(const QPointF& p)
{
    return handleAt(pts, p);
}

bool LmShape::isMoved(const QPointF&)
{
    // Shapes that keep this can be picked only by a handle.
    return false;
}

bool LmShape::isLabelMoved(const QPointF& p)
{
    return showLabel && labelRect.contains(p);
}

void LmShape::resize(int index, const QPointF& p)
{
    if (index >= 0 && index < pts.size())
        pts[index] = p;
}

void LmShape::move(const QPointF& delta)
{
    for (QPointF& pt : pts)
        pt += delta;
}

void LmShape::moveLabel(const QPointF& delta)
{
    labelOffset += delta;
}

void LmShape::paintShapeContent(QPainter&)
{
}

void LmShape::paintHandles(QPainter& painter, const QList<QPointF>& points)
{
    painter.save();
    QPen pen(QColor(255, 255, 255, 255));
    // Width 0 is Qt's cosmetic one-pixel pen, so the outline stays thin at every zoom. Save and
    // restore keep the caller's pen and brush.
    pen.setWidth(0);
    painter.setPen(pen);
    painter.setBrush(QBrush(kMarkFill, Qt::SolidPattern));
    const double r = handleRadius();
    for (const QPointF& pt : points)
        painter.drawEllipse(QRectF(pt.x() - r, pt.y() - r, 2 * r, 2 * r));
    painter.restore();
}

void LmShape::paintShapeMark(QPainter& painter)
{
    paintHandles(painter, pts);
}

QFont LmShape::labelFont()
{
    QFont font;
    // setPixelSize needs a positive size, and at high zoom the conversion can drop below one; e.g.
    // screen2img 20 gives 0.55, which truncates to 0 and is raised to 1.
    font.setPixelSize(qMax(1, toInt(kLabelFontSize / screen2img())));
    return font;
}

void LmShape::placeLabelLines(int n, const QFontMetrics& metrics)
{
    const double pitch = kLabelLinePitch * metrics.height();
    const QPointF root = labelRoot() + labelOffset;
    const int w = toInt(kLabelWidth / screen2img());
    // The label box is centred on labelRoot plus labelOffset, with its bottom one tolerance above
    // that point; e.g. root (100,200), 2 lines, font height 10, width 100 and tolerance 3 give x
    // 50, y 173, 100 by 24.
    labelRect = QRectF(toInt(root.x() - w / 2), toInt(root.y() - n * pitch - tolerance()), w,
                       toInt(n * pitch));
}

bool LmShape::placeLabel()
{
    // This is the same condition under which paintShape paints the label, so labelRect stays the
    // hit area of what is shown.
    if (!selected || !showLabel)
        return false;
    const QStringList lines = labelStringList();
    if (lines.isEmpty())
        return false;
    placeLabelLines(lines.size(), QFontMetrics(labelFont()));
    return true;
}

void LmShape::paintShapeLabel(QPainter& painter)
{
    const QStringList lines = labelStringList();
    if (lines.isEmpty())
        return;

    const QFont font = labelFont();
    const QFontMetrics metrics(font);
    const int n = lines.size();
    // labelRect is recomputed on every paint, so isLabelMoved tests the label where it is now
    // drawn.
    placeLabelLines(n, metrics);
    const double pitch = kLabelLinePitch * metrics.height();
    const QPointF root = labelRoot() + labelOffset;
    const double t = tolerance();

    painter.save();
    painter.setPen(Qt::transparent);
    painter.setBrush(QBrush(kMarkFill, Qt::SolidPattern));
    painter.drawRoundedRect(labelRect, 5, 5);
    painter.restore();

    painter.save();
    painter.setFont(font);
    for (int i = 0; i < n; ++i) {
        const double textWidth = kLabelLinePitch * metrics.horizontalAdvance(lines.at(i));
        // Line i fills the i-th pitch band counted down from the top of labelRect, so the last
        // line ends at its bottom.
        painter.drawText(QRectF(root.x() - textWidth / 2, root.y() - t - pitch * (n - i),
                                textWidth, pitch),
                         Qt::AlignCenter, lines.at(i));
    }
    painter.restore();
}

QRectF LmShape::boundingRect()
{
    // Plain box of the points, so points outside the picture count as well.
    if (pts.isEmpty())
        return QRectF();
    double left = pts.first().x();
    double top = pts.first().y();
    double right = left;
    double bottom = top;
    for (const QPointF& pt : pts) {
        left = qMin(left, pt.x());
        top = qMin(top, pt.y());
        right = qMax(right, pt.x());
        bottom = qMax(bottom, pt.y());
    }
    return QRectF(left, top, right - left, bottom - top);
}

QPointF LmShape::labelRoot()
{
    return QPointF(0, 0);
}

QStringList LmShape::labelStringList()
{
    return QStringList();
}

void LmShape::paintShape(QPainter& painter)
{
    painter.save();
    // The pen defaults to black, one wide and solid. A cleared flag, or a line style other than
    // dashed or dotted, keeps that default.
    QPen pen(Qt::black, 1, Qt::SolidLine);
    if (hasColor)
        pen.setColor(color);
    if (hasLineStyle) {
        if (lineStyle == eLineDashed)
            pen.setStyle(Qt::DashLine);
        else if (lineStyle == eLineDotted)
            pen.setStyle(Qt::DotLine);
    }
    // A width the toolkit refuses (only possible from a damaged file) keeps the plain one.
    if (hasLineWidth && lineWidth >= 0 && lineWidth < kMaxPenWidth)
        pen.setWidth(lineWidth);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    paintShapeContent(painter);
    painter.restore();

    if (selected) {
        paintShapeMark(painter);
        if (showLabel)
            paintShapeLabel(painter);
    }
}

void LmShape::backupPts()
{
    savedPts = pts;
}

void LmShape::setPts(const QList<QPointF>& newPts)
{
    pts = newPts;
}

QPointF LmShape::getPt(int index) const
{
    if (index < 0 || index >= pts.size())
        return QPointF(0, 0);
    return pts.at(index);
}

double LmShape::calcDistance(const QPointF& a, const QPointF& b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

bool LmShape::pointOnLine(const QPointF& a, const QPointF& b, const QPointF& p) const
{
    // The distances to both ends must exceed the segment length by less than the tolerance; e.g. a
    // (0,0), b (100,0) and p (50,5) give about 0.50.
    return calcDistance(a, p) + calcDistance(p, b) - calcDistance(a, b) < tolerance();
}

QPointF LmShape::calcFootPt(const QPointF& p, const QPointF& a, const QPointF& b)
{
    if (a.x() == b.x())
        return QPointF(a.x(), p.y());
    // Projection onto the direction a-b: the slope form loses all precision on lines
    // that are nearly vertical.
    const QPointF d = b - a;
    const double dd = QPointF::dotProduct(d, d);
    if (!(dd > 0.0)) // too short to square: treat as vertical
        return QPointF(a.x(), p.y());
    // This is the projection; e.g. p (3,4) on a (0,0), b (10,0) gives a dot product of 30 over
    // 100, so the foot is 0.3 of d, which is (3,0).
    return a + (QPointF::dotProduct(p - a, d) / dd) * d;
}

QString LmShape::getLabelString(eLabelType kind, double value)
{
    static const char* const words[] = {"Length", "Width", "Height", "Diameter", "Perimeter",
                                        "Area"};
    QString word;
    // A kind outside the table gives an empty word, leaving the leading space.
    if (kind >= eLabelLength && kind <= eLabelArea)
        word = QLatin1String(words[kind]);
    // Adding 0.5 before truncating rounds non-negative values half up; e.g. 12.5 gives 13 px.
    return word + QLatin1Char(' ') + QString::number(toInt(value + 0.5)) +
           QLatin1String(" px");
}
