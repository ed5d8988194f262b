#ifndef LMTABLEWIDGET_H
#define LMTABLEWIDGET_H

#include <QTableWidget>

class QScrollBar;

// A list of widgets that grows by whole rows, with a thin scroll bar over its right edge
// that shows only while the mouse is over the table or while it scrolls.
class LmTableWidget : public QTableWidget
{
    Q_OBJECT
public:
    LmTableWidget(const int& cols, QWidget* parent = nullptr);

    // w must already have its final height: it sets the height of the row it opens.
    void addTableWidget(QWidget* w);
    QWidget* widgetAt(const int& index) const;

    int curRow = 0;
    int curCol = -1;
    int rowSpacing = 20;
    QScrollBar* scrollBar = nullptr;

public slots:
    void onScrollRangeChanged(int min, int max);
    void onScrollValueChanged(int value);
    void onCustomScrollValueChanged(int value);

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

#endif
