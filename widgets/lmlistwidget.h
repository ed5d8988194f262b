#ifndef LMLISTWIDGET_H
#define LMLISTWIDGET_H

#include <QTableWidget>

// A fixed page of rows x columns cells, filled in reading order; taking a widget out of
// a cell closes the gap behind it, so the widgets always fill the first cells.
class LmListWidget : public QTableWidget
{
    Q_OBJECT
public:
    LmListWidget(int rows, int cols, QWidget* parent = nullptr);

    void addWidget(QWidget* w);
    void addWidget(QWidget* w, const int& row, const int& col);
    // The widget keeps its parent; it is the caller's to delete or to place elsewhere.
    QWidget* takeAt(int row, int col);

    int curRow = 0;
    int curCol = -1;
    int hSpacing = 0;
    int vSpacing = 0;

signals:
    void listEmpty();

private:
    QLayout* cellLayout(int row, int col) const;
    bool isFilled(int row, int col) const;
    void place(QWidget* w, int row, int col);
};

#endif
