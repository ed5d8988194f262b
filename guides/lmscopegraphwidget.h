#ifndef LMSCOPEGRAPHWIDGET_H
#define LMSCOPEGRAPHWIDGET_H

#include "metadata/escopepart.h"
#include "metadata/tagspoint.h"

#include <QList>
#include <QMap>
#include <QPainterPath>
#include <QPointF>
#include <QWidget>

// Transparent overlay over a microscope picture: finds the part under the mouse and
// tints it. Paths are kept in picture pixels; widget = picture * scale + offset.
class LmScopeGraphWidget : public QWidget
{
    Q_OBJECT
public:
    explicit LmScopeGraphWidget(QWidget* parent);

    // An empty list is ignored; a later path of the same part replaces the earlier one.
    void addPath(eScopePart part, const QList<tagSPOINT>& points);
    // The lowest part id whose path holds p (picture pixels), or eScopeOverview.
    eScopePart searchPath(const QPointF& p) const;

    // Outline points to a path: a point with x below 0 starts a new figure, control
    // points pair up into cubic segments, (0, 0) counts as no control point.
    static QPainterPath buildPath(const QList<tagSPOINT>& points);
    // A widget position, taken to the nearest whole pixel, in picture pixels.
    static QPointF toPicture(const QPointF& widgetPos, double scale, const QPointF& offset);

    double scale = 1.0;
    QPointF offset;
    eScopePart hoverPart = eScopeOverview;
    QMap<eScopePart, QPainterPath> paths;

signals:
    void scopePartSelected(eScopePart part);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

#endif
