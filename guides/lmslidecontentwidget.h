#ifndef LMSLIDECONTENTWIDGET_H
#define LMSLIDECONTENTWIDGET_H

#include "guides/tagslideobject.h"

#include <QColor>
#include <QList>
#include <QWidget>

class LmPopoverWidget;
class LmSlideItem;
class QHBoxLayout;
class QLabel;

// The page of one kind of slide: a title, the numbered step pictures in a zig-zag, each
// with its text in a bubble on the outer side, dotted connectors between them and a tip box.
class LmSlideContentWidget : public QWidget
{
    Q_OBJECT
public:
    explicit LmSlideContentWidget(QWidget* parent);

    // The guide has four steps: texts and colours exist for four, so pictures beyond the
    // fourth are left out.
    static constexpr int kStepCount = 4;
    static QColor stepColor(int step);

    void setSlideSteps(const QList<tagSlideObject>& steps);
    void paintArrow(QPainter& painter, const QPointF& tip, const bool& up);

    QLabel* titleLabel = nullptr;
    QHBoxLayout* stepsLayout = nullptr;
    QLabel* tipLabel = nullptr;
    QList<LmSlideItem*> stepItems;
    QList<LmPopoverWidget*> stepPopovers; // in step order, beside stepItems

protected:
    void paintEvent(QPaintEvent* event) override;
};

#endif
