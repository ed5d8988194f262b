/*
 * Places widgets into table cells left to right, then row by row, with curRow and curCol marking
 * the last cell filled; widgetAt reads them back by the same running index. The table's own scroll
 * bars are switched off. A separately styled bar laid over the right edge mirrors the hidden
 * vertical bar: its range is copied over, values pass both ways, and hovering or scrolling shows
 * it.
 */
#include "widgets/lmtablewidget.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>

namespace {
const char* const kScrollBarStyle =
    "QScrollBar:vertical{background-color:transparent;border:none;width:12px;margin:0px 0px 0px "
    "0px;padding:2px;}QScrollBar::handle:vertical{background-color:rgba(0, 0, 0, "
    "0.25);border-radius:4px;}QScrollBar::handle:vertical:hover {background-color:rgba(0, 0, 0, "
    "0.4);}QScrollBar::sub-page:vertical {background-color:transparent;}QScrollBar::add-page:vertical "
    "{background-color:transparent;}QScrollBar::sub-line:vertical "
    "{height:0px;}QScrollBar::add-line:vertical {height:0px;}";
} // namespace

LmTableWidget::LmTableWidget(const int& cols, QWidget* parent) : QTableWidget(parent)
{
    setStyleSheet(QStringLiteral("border:none;background-color:transparent"));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Columns stretch to share the width, while each row keeps the fixed height set when it is
    // opened.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    scrollBar = new QScrollBar(Qt::Vertical, this);
    // The range stays 0 to 0 until the table has something to scroll.
    scrollBar->setRange(0, 0);
    scrollBar->setStyleSheet(QString::fromLatin1(kScrollBarStyle));
    scrollBar->hide();
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this,
            &LmTableWidget::onScrollRangeChanged);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
            &LmTableWidget::onScrollValueChanged);
    // Values pass both ways without looping, because a scroll bar emits valueChanged only when its
    // value actually changes.
    connect(scrollBar, &QScrollBar::valueChanged, this, &LmTableWidget::onCustomScrollValueChanged);

    // The bar lies over the right edge of the rows.
    auto* overlay = new QHBoxLayout(this);
    overlay->setContentsMargins(0, 0, 0, 0);
    overlay->addWidget(scrollBar, 1, Qt::AlignRight);

    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setFocusPolicy(Qt::NoFocus);
    setColumnCount(qMax(0, cols));
}

void LmTableWidget::addTableWidget(QWidget* w)
{
    const int cols = columnCount();
    if (!w || cols <= 0)
        return;
    // The cursor starts at column −1, so the first widget goes to column 0. Reaching column 0
    // always appends a new row at the end of the table.
    if (++curCol >= cols) {
        curCol = 0;
        ++curRow;
    }
    // An owner may have removed rows behind the cursor's back: a cursor cell that no longer
    // exists or already holds a widget (which setCellWidget would delete) opens a new row too.
    if (curCol == 0 || curRow >= rowCount() || cellWidget(curRow, curCol)) {
        const int row = rowCount();
        insertRow(row);
        // The row height comes from the widget that opens the row plus rowSpacing; later widgets
        // in the same row do not change it.
        setRowHeight(row, w->height() + rowSpacing);
        curRow = row;
        curCol = 0;
    }
    // The widget is wrapped in a holder that centres it in its cell; widgetAt unwraps it again.
    auto* cell = new QWidget(this);
    auto* box = new QHBoxLayout(cell);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(w, 0, Qt::AlignCenter);
    setCellWidget(curRow, curCol, cell);
}

QWidget* LmTableWidget::widgetAt(const int& index) const
{
    const int cols = columnCount();
    if (index < 0 || cols <= 0)
        return nullptr;
    // Example: with 3 columns, index 7 gives row 2 and column 1.
    const int row = index / cols;
    const int col = index % cols;
    if (row >= rowCount())
        return nullptr;
    QWidget* cell = cellWidget(row, col);
    QLayoutItem* item = cell && cell->layout() ? cell->layout()->itemAt(0) : nullptr;
    return item ? item->widget() : nullptr;
}

void LmTableWidget::onScrollRangeChanged(int min, int max)
{
    scrollBar->setRange(min, max);
    // The page step is three quarters of the scroll maximum plus the bar's height.
    scrollBar->setPageStep((3 * (max + scrollBar->height())) / 4);
}

void LmTableWidget::onScrollValueChanged(int value)
{
    // Any scroll, including one from the wheel or from code, shows the bar until the mouse leaves
    // the table.
    if (scrollBar->isHidden())
        scrollBar->show();
    scrollBar->setValue(value);
}

void LmTableWidget::onCustomScrollValueChanged(int value)
{
    verticalScrollBar()->setValue(value);
}

void LmTableWidget::enterEvent(QEvent* event)
{
    // Entering the table shows the bar only when there is something to scroll.
    if (scrollBar->maximum() != 0)
        scrollBar->show();
    QTableWidget::enterEvent(event);
}

void LmTableWidget::leaveEvent(QEvent* event)
{
    scrollBar->hide();
    QTableWidget::leaveEvent(event);
}
