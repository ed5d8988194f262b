/*
 * Holds a fixed grid of cells. Each cell is a QWidget with its own horizontal layout, which holds
 * at most one widget. curRow and curCol mark the last filled cell in reading order, and (0, -1)
 * means the page is empty. addWidget appends after that cell or jumps to a given one. takeAt
 * removes a widget and shifts every later one back a cell, then emits listEmpty once the cursor
 * falls before the first cell.
 */
#include "widgets/lmlistwidget.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>

LmListWidget::LmListWidget(int rows, int cols, QWidget* parent) : QTableWidget(parent)
{
    setStyleSheet(QStringLiteral("border:none;background-color:transparent"));
    // Negative counts become zero, which leaves a page with no cells.
    setRowCount(qMax(0, rows));
    setColumnCount(qMax(0, cols));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Stretch sizing shares the view's width and height equally among the cells, so no scrolling
    // is ever needed.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    horizontalScrollBar()->hide();
    verticalScrollBar()->hide();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    // A page is never a keyboard target, so it never shows a focus frame.
    setFocusPolicy(Qt::NoFocus);
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = 0; c < columnCount(); ++c) {
            auto* cell = new QWidget;
            // Constructing the layout with the cell as parent installs it, so cellLayout later
            // finds it through cell->layout().
            new QHBoxLayout(cell);
            setCellWidget(r, c, cell);
        }
    }
}

QLayout* LmListWidget::cellLayout(int row, int col) const
{
    QWidget* cell = cellWidget(row, col);
    return cell ? cell->layout() : nullptr;
}

bool LmListWidget::isFilled(int row, int col) const
{
    // Filled means at or before the cursor in reading order. With 3 columns and the cursor at (1,
    // 0), cells (0, 0) to (0, 2) and (1, 0) count as filled.
    return row < curRow || (row == curRow && col <= curCol);
}

void LmListWidget::place(QWidget* w, int row, int col)
{
    QLayout* box = cellLayout(row, col);
    if (!box)
        return;
    // Each side gets half the spacing, so two neighbouring cells together leave the full hSpacing
    // or vSpacing between their widgets.
    box->setContentsMargins(hSpacing / 2, vSpacing / 2, hSpacing / 2, vSpacing / 2);
    box->addWidget(w);
}

void LmListWidget::addWidget(QWidget* w)
{
    const int cols = columnCount();
    if (!w || cols <= 0)
        return;
    int row = curRow;
    // The next cell follows the cursor and wraps at the last column. With 3 columns, a cursor at
    // (0, 2) gives (1, 0).
    int col = curCol + 1;
    if (col >= cols) {
        col = 0;
        ++row;
    }
    // A full page takes nothing more.
    if (row >= rowCount())
        return;
    curRow = row;
    curCol = col;
    place(w, row, col);
}

void LmListWidget::addWidget(QWidget* w, const int& row, const int& col)
{
    if (!w || row < 0 || col < 0 || row >= rowCount() || col >= columnCount())
        return;
    // The cursor moves to the given cell, so later appends continue after it, whatever lies before
    // it.
    curRow = row;
    curCol = col;
    place(w, row, col);
}

QWidget* LmListWidget::takeAt(int row, int col)
{
    const int cols = columnCount();
    if (row < 0 || col < 0 || row >= rowCount() || col >= cols || !isFilled(row, col))
        return nullptr;
    QLayout* box = cellLayout(row, col);
    QLayoutItem* item = box ? box->itemAt(0) : nullptr;
    QWidget* w = item ? item->widget() : nullptr;
    if (!w)
        return nullptr;
    box->removeWidget(w);

    // Every later filled cell hands its widget to the cell before it.
    int prevRow = row;
    int prevCol = col;
    int r = row;
    int c = col + 1;
    if (c >= cols) {
        c = 0;
        ++r;
    }
    // The loop stops at the first cell past the cursor, or at the end of the page.
    while (isFilled(r, c) && r < rowCount()) {
        QLayout* from = cellLayout(r, c);
        QLayoutItem* moving = from ? from->itemAt(0) : nullptr;
        if (QWidget* next = moving ? moving->widget() : nullptr) {
            from->removeWidget(next);
            place(next, prevRow, prevCol);
        }
        prevRow = r;
        prevCol = c;
        if (++c >= cols) {
            c = 0;
            ++r;
        }
    }

    // The cursor steps back one cell. With 3 columns, (1, 0) becomes (0, 2). From (0, 0) it
    // reaches row -1, which is reset below to the empty state (0, -1).
    if (--curCol < 0) {
        curCol = cols - 1;
        --curRow;
    }
    if (curRow < 0) {
        curRow = 0;
        curCol = -1;
        emit listEmpty();
    }
    return w;
}
