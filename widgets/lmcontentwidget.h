#ifndef LMCONTENTWIDGET_H
#define LMCONTENTWIDGET_H

#include <QColor>
#include <QWidget>

class QLabel;
class QPushButton;

// Kind of a tab page; equal to its tab index.
enum eWidgetType {
    eWidgetScope = 0,
    eWidgetSlide = 1,
    eWidgetCamera = 2,
    eWidgetSample = 3,
    eWidgetLibrary = 4,
};

// Frame of every tab page: a rounded content area on which the page lays out its own
// widgets, and two navigation buttons floating over its left and right edges. Pages set
// the captions, show the buttons and override the click handlers.
class LmContentWidget : public QWidget
{
    Q_OBJECT
public:
    LmContentWidget(eWidgetType type, QColor accent, QWidget* parent);

    eWidgetType widgetType;
    QColor accentColor;
    QWidget* centerWidget = nullptr;
    QPushButton* leftBtn = nullptr;
    QLabel* leftBtnLabel = nullptr;
    QPushButton* rightBtn = nullptr;
    QLabel* rightBtnLabel = nullptr;

public slots:
    virtual void onLeftBtnClicked() {}
    virtual void onRightBtnClicked() {}

protected:
    void resizeEvent(QResizeEvent* event) override;
};

#endif
