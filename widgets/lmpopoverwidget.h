#ifndef LMPOPOVERWIDGET_H
#define LMPOPOVERWIDGET_H

#include <QColor>
#include <QSize>
#include <QWidget>

class QGraphicsOpacityEffect;

// Arrow place of a pop-over: edge and place along it, counted from the edge's start
// (top end of a vertical edge, left end of a horizontal one). Any other value: no arrow,
// so the type is int-wide.
enum eDirection : int {
    eDirectionNone = 0,
    eDirectionLeftStart = 1,
    eDirectionLeftMiddle = 2,
    eDirectionLeftEnd = 3,
    eDirectionTopStart = 4,
    eDirectionTopMiddle = 5,
    eDirectionTopEnd = 6,
    eDirectionRightStart = 7,
    eDirectionRightMiddle = 8,
    eDirectionRightEnd = 9,
    eDirectionBottomStart = 10,
    eDirectionBottomMiddle = 11,
    eDirectionBottomEnd = 12,
};

// A painted speech bubble holding one content widget, placed by the tip of its arrow.
// Set the arrow and colour members, then setContentSize, then setPopoverPos. The bubble
// is never smaller than its content needs: a content that needs more than contentSize
// grows it, with the tip kept where it was placed.
class LmPopoverWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(qreal opacity READ opacity WRITE setOpacity)
public:
    LmPopoverWidget(bool asWindow, QWidget* parent);

    void setWidget(QWidget* w);
    void setContentSize(const QSize& s);
    void setPopoverPos(QPoint p);
    // Fades in or out; does not show, hide or close the bubble.
    void popover(bool show);

    qreal opacity() const;
    void setOpacity(qreal value);

    bool asWindow;
    eDirection arrowPosition = eDirectionLeftMiddle;
    int arrowHalfWidth;
    int arrowLength;
    int arrowDepth;
    int arrowOffset = 0;
    QSize contentSize;
    QColor borderColor;
    QColor fillColor = Qt::white;
    int fadeDuration = 400;
    QGraphicsOpacityEffect* opacityEffect = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // 0 no arrow, else 1 left, 2 top, 3 right, 4 bottom.
    int arrowEdge() const;
    // Fixes the size and margins for contentSize, grown to what the content needs.
    void fitContent();

    bool sized = false;
    bool placed = false;
    QPoint tip; // as given to setPopoverPos
};

#endif
