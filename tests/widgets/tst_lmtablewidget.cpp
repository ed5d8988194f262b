/*
 * Tests LmTableWidget, which lays added widgets out left to right in a fixed number of columns and
 * opens a new row when one fills. It pairs the table with an overlay scroll bar, scrollBar, that
 * mirrors the table's own vertical bar. The layout tests check the row count, row heights of
 * widget height plus rowSpacing, the (curRow, curCol) cursor of the last filled cell, and index
 * lookup through widgetAt. The overlay tests show the table and send enter and leave events to
 * drive the bar's visibility.
 */
#include "widgets/lmtablewidget.h"
#include "widgettesthelpers.h"

#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QtTest>

using WidgetTest::enter;
using WidgetTest::leave;

namespace {
// A 30 pixel wide label of the given height, created without a parent. addTableWidget moves it
// into a cell, whose widget becomes its parent.
QWidget* block(int height)
{
    auto* w = new QLabel;
    w->setFixedSize(30, height);
    return w;
}
} // namespace

class tst_LmTableWidget : public QObject
{
    Q_OBJECT
private slots:
    void construction();
    void growsByRows();
    void addAfterRowRemoval();
    void widgetAtBounds_data();
    void widgetAtBounds();
    void overlayHiddenWhenContentFits();
    void overlayFollowsScrolling();
};

void tst_LmTableWidget::construction()
{
    LmTableWidget table(5, nullptr);
    QCOMPARE(table.columnCount(), 5);
    QCOMPARE(table.rowCount(), 0);
    QCOMPARE(table.rowSpacing, 20);
    QCOMPARE(table.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(table.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(table.focusPolicy(), Qt::NoFocus);
    QCOMPARE(table.selectionMode(), QAbstractItemView::NoSelection);
    QVERIFY(table.scrollBar);
    QVERIFY(table.scrollBar->isHidden());
    QCOMPARE(table.scrollBar->orientation(), Qt::Vertical);
    QCOMPARE(table.scrollBar->parentWidget(), &table);
    QVERIFY(table.scrollBar->styleSheet().contains(QStringLiteral("width:12px")));
}

void tst_LmTableWidget::growsByRows()
{
    LmTableWidget table(5, nullptr);
    QList<QWidget*> added;
    for (int i = 0; i < 12; ++i) {
        added << block(45);
        table.addTableWidget(added.last());
    }
    // Twelve widgets in five columns fill rows 0 and 1 and two cells of row 2. Each row is 45 + 20
    // = 65 pixels high.
    QCOMPARE(table.rowCount(), 3);
    for (int r = 0; r < 3; ++r)
        QCOMPARE(table.rowHeight(r), 65);
    // The cursor marks the last filled cell: widget 11 sits at row 11 / 5 = 2, column 11 % 5 = 1,
    // which widgetAt(11) confirms.
    QCOMPARE(table.curRow, 2);
    QCOMPARE(table.curCol, 1);
    QCOMPARE(table.widgetAt(7), added.at(7));
    QCOMPARE(table.widgetAt(0), added.at(0));
    QCOMPARE(table.widgetAt(11), added.at(11));

    // The row spacing set before a row opens decides its height.
    table.rowSpacing = 5;
    // Three of these four fill row 2's columns 2 to 4. The fourth opens row 3, which is 45 + 5 =
    // 50 pixels high.
    for (int i = 0; i < 4; ++i)
        table.addTableWidget(block(45));
    QCOMPARE(table.rowCount(), 4);
    QCOMPARE(table.rowHeight(3), 50);
    // A null widget leaves the cursor at column 0 of row 3.
    table.addTableWidget(nullptr);
    QCOMPARE(table.curCol, 0);
}

void tst_LmTableWidget::addAfterRowRemoval()
{
    LmTableWidget table(3, nullptr);
    QList<QPointer<QWidget>> added;
    for (int i = 0; i < 5; ++i) {
        added << block(45);
        table.addTableWidget(added.last());
    }
    // The cursor stays at (1, 1) while row 1 moves up into row 0.
    table.removeRow(0);
    // With row 0 gone only one row is left, so the cursor's row 1 is past the end. The next widget
    // opens a new row 1 and goes into column 0, 30 + 20 = 50 pixels high, while widgets 3 and 4
    // survive the move.
    QPointer<QWidget> late = block(30);
    table.addTableWidget(late);
    QVERIFY(added.at(3) && added.at(4));
    QCOMPARE(table.rowCount(), 2);
    QCOMPARE(late->parentWidget(), table.cellWidget(1, 0));
    QCOMPARE(table.rowHeight(1), 50);

    // The last row gone: the cursor's cell no longer exists.
    table.removeRow(1);
    QPointer<QWidget> last = block(45);
    // Row 1 is opened anew, which keeps the row count at 2.
    table.addTableWidget(last);
    QCOMPARE(table.rowCount(), 2);
    QCOMPARE(last->parentWidget(), table.cellWidget(1, 0));
}

void tst_LmTableWidget::widgetAtBounds_data()
{
    QTest::addColumn<int>("index");
    // Twelve widgets in five columns give rows 0 to 2. Index 15 maps to row 3, and 13 maps to row
    // 2 column 3, which has no widget.
    QTest::newRow("row past the end") << 15;
    QTest::newRow("unfilled cell of the last row") << 13;
    QTest::newRow("negative") << -1;
}

void tst_LmTableWidget::widgetAtBounds()
{
    QFETCH(int, index);
    LmTableWidget table(5, nullptr);
    for (int i = 0; i < 12; ++i)
        table.addTableWidget(block(45));
    QCOMPARE(table.widgetAt(index), nullptr);
}

void tst_LmTableWidget::overlayHiddenWhenContentFits()
{
    LmTableWidget table(2, nullptr);
    table.resize(200, 300);
    for (int i = 0; i < 4; ++i)
        table.addTableWidget(block(40));
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    // Two rows of 40 + 20 = 60 pixels fit within 300, so nothing scrolls and the bar stays hidden
    // even when the pointer enters.
    QCOMPARE(table.scrollBar->maximum(), 0);
    enter(&table);
    QVERIFY(table.scrollBar->isHidden());
}

void tst_LmTableWidget::overlayFollowsScrolling()
{
    LmTableWidget table(1, nullptr);
    table.resize(200, 150);
    // Twenty one-column rows of 60 pixels, 1200 in all, overflow the 150 pixel table.
    for (int i = 0; i < 20; ++i)
        table.addTableWidget(block(40));
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    // QTRY_VERIFY waits, since the table's scroll range may be set only after layout events have
    // run.
    QTRY_VERIFY(table.verticalScrollBar()->maximum() > 0);
    QCOMPARE(table.scrollBar->maximum(), table.verticalScrollBar()->maximum());
    // The overlay copies the table's range, and its page step is three quarters of the range plus
    // the bar's height.
    QCOMPARE(table.scrollBar->pageStep(),
             3 * (table.scrollBar->maximum() + table.scrollBar->height()) / 4);
    // The bar starts hidden until the pointer enters or the table scrolls.
    QVERIFY(table.scrollBar->isHidden());

    enter(&table);
    QVERIFY(table.scrollBar->isVisible());
    // The bar lies over the table's right edge.
    QCOMPARE(table.scrollBar->geometry().right(), table.rect().right());
    leave(&table);
    QVERIFY(table.scrollBar->isHidden());

    // Scrolling the table shows the bar and moves it along.
    table.verticalScrollBar()->setValue(3);
    QVERIFY(table.scrollBar->isVisible());
    QCOMPARE(table.scrollBar->value(), 3);

    // Dragging the bar scrolls the table.
    table.scrollBar->setValue(5);
    QCOMPARE(table.verticalScrollBar()->value(), 5);
}

QTEST_MAIN(tst_LmTableWidget)
#include "tst_lmtablewidget.moc"
