/*
 * Tests LmListWidget, a fixed rows-by-columns table whose cells each hold a layout with at most
 * one widget, filled in reading order. The pair curRow/curCol marks the last filled cell and
 * starts at (0, -1) when the list is empty. addWidget advances the marker. takeAt removes a
 * widget, shifts every later widget back one cell, moves the marker back and emits listEmpty when
 * the last one goes. The helpers read each cell's first layout item, so contents gives the whole
 * grid as a flat list of object names that one comparison can check.
 */
#include "widgets/lmlistwidget.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QLayout>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

namespace {
QWidget* inCell(const LmListWidget& list, int row, int col)
{
    QWidget* cell = list.cellWidget(row, col);
    // A cell with no layout, or with an empty layout, counts as empty; the first layout item is
    // taken as the cell's widget.
    QLayoutItem* item = cell && cell->layout() ? cell->layout()->itemAt(0) : nullptr;
    return item ? item->widget() : nullptr;
}

// Widget names in reading order; "-" for an empty cell.
QStringList contents(const LmListWidget& list)
{
    QStringList names;
    for (int r = 0; r < list.rowCount(); ++r)
        for (int c = 0; c < list.columnCount(); ++c)
            names << (inCell(list, r, c) ? inCell(list, r, c)->objectName() : QStringLiteral("-"));
    return names;
}

void fill(LmListWidget& list, int count)
{
    for (int i = 1; i <= count; ++i) {
        auto* w = new QLabel;
        // The names w1, w2, ... follow insertion order, so a grid can be compared with a string
        // such as "w1 w2 - -".
        w->setObjectName(QStringLiteral("w%1").arg(i));
        list.addWidget(w);
    }
}
} // namespace

class tst_LmListWidget : public QObject
{
    Q_OBJECT
private slots:
    void construction();
    void addFillsInReadingOrder();
    void takeAt_data();
    void takeAt();
    void takeLastEmitsOnce();
    void takeRejects_data();
    void takeRejects();
    void addAtCell();
    void fullGridIgnoresMore();
    void spacingMargins();
    void clickTakesNoFocus();
};

void tst_LmListWidget::construction()
{
    LmListWidget list(2, 4, nullptr);
    QCOMPARE(list.rowCount(), 2);
    QCOMPARE(list.columnCount(), 4);
    QVERIFY(list.horizontalHeader()->isHidden());
    QVERIFY(list.verticalHeader()->isHidden());
    QCOMPARE(list.selectionMode(), QAbstractItemView::NoSelection);
    QCOMPARE(list.editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(!list.showGrid());
    // An empty list keeps its marker just before the first cell, so the first addWidget lands at
    // (0, 0).
    QCOMPARE(list.curRow, 0);
    QCOMPARE(list.curCol, -1);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c)
            QVERIFY(list.cellWidget(r, c) && list.cellWidget(r, c)->layout());

    // The cells share the table's area.
    list.resize(400, 200);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    // 400 / 4 columns = 100 and 200 / 2 rows = 100; the table is shown first so that the sizes are
    // laid out before they are read.
    QCOMPARE(list.columnWidth(0), 100);
    QCOMPARE(list.rowHeight(1), 100);
}

void tst_LmListWidget::addFillsInReadingOrder()
{
    LmListWidget list(2, 4, nullptr);
    fill(list, 5);
    QCOMPARE(contents(list), QString("w1 w2 w3 w4 w5 - - -").split(' '));
    // Five widgets in four columns put w5 at (1, 0), which is where the marker ends.
    QCOMPARE(list.curRow, 1);
    QCOMPARE(list.curCol, 0);
    // A null widget is skipped and leaves the marker where it was.
    list.addWidget(nullptr);
    QCOMPARE(list.curCol, 0);
}

void tst_LmListWidget::takeAt_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("taken");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("curRow");
    QTest::addColumn<int>("curCol");

    // The columns are: widgets filled, cell taken, grid after, and the expected marker. Taking w2
    // of five shifts w3 to w5 back one cell each; w5 moves from (1, 0) to (0, 3), so the marker
    // ends at (0, 3).
    QTest::newRow("middle of row 0") << 5 << 0 << 1 << "w2" << "w1 w3 w4 w5 - - - -" << 0 << 3;
    QTest::newRow("first cell") << 5 << 0 << 0 << "w1" << "w2 w3 w4 w5 - - - -" << 0 << 3;
    QTest::newRow("last filled") << 5 << 1 << 0 << "w5" << "w1 w2 w3 w4 - - - -" << 0 << 3;
    QTest::newRow("end of row across the break")
        << 6 << 0 << 3 << "w4" << "w1 w2 w3 w5 w6 - - -" << 1 << 0;
    // A full grid of eight has its marker at (1, 3); after any take seven remain, so the last one
    // sits at (1, 2).
    QTest::newRow("full grid, first cell")
        << 8 << 0 << 0 << "w1" << "w2 w3 w4 w5 w6 w7 w8 -" << 1 << 2;
    QTest::newRow("full grid, last cell")
        << 8 << 1 << 3 << "w8" << "w1 w2 w3 w4 w5 w6 w7 -" << 1 << 2;
}

void tst_LmListWidget::takeAt()
{
    QFETCH(int, count);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QString, taken);
    QFETCH(QString, after);
    QFETCH(int, curRow);
    QFETCH(int, curCol);

    LmListWidget list(2, 4, nullptr);
    fill(list, count);
    QSignalSpy empty(&list, &LmListWidget::listEmpty);
    // QPointer becomes null if the list deletes the widget, which the next check would catch.
    QPointer<QWidget> w = list.takeAt(row, col);
    QVERIFY(w);
    QCOMPARE(w->objectName(), taken);
    QVERIFY(w->parentWidget()); // kept alive with a parent, the caller's to dispose of
    QCOMPARE(contents(list), after.split(' '));
    QCOMPARE(list.curRow, curRow);
    QCOMPARE(list.curCol, curCol);
    // listEmpty is emitted only when the last widget goes, never on a take that leaves others
    // behind.
    QCOMPARE(empty.count(), 0);
    delete w;
}

void tst_LmListWidget::takeLastEmitsOnce()
{
    LmListWidget list(2, 4, nullptr);
    fill(list, 2);
    QSignalSpy empty(&list, &LmListWidget::listEmpty);
    QWidget* a = list.takeAt(0, 1);
    QCOMPARE(empty.count(), 0);
    QWidget* b = list.takeAt(0, 0);
    // The take that empties the list emits the signal once and puts the marker back at (0, -1).
    QCOMPARE(empty.count(), 1);
    QVERIFY(a && b);
    QCOMPARE(list.curRow, 0);
    QCOMPARE(list.curCol, -1);
    // Nothing left to take, and no second signal.
    QCOMPARE(list.takeAt(0, 0), nullptr);
    QCOMPARE(empty.count(), 1);

    // A taken widget can be added again; as the first widget after the list was emptied, it fills
    // (0, 0).
    list.addWidget(a);
    QCOMPARE(inCell(list, 0, 0), a);
    QCOMPARE(list.curCol, 0);
    delete b;
}

void tst_LmListWidget::takeRejects_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::newRow("negative row") << -1 << 0;
    QTest::newRow("negative column") << 0 << -1;
    QTest::newRow("row past the end") << 2 << 0;
    QTest::newRow("column past the end") << 0 << 4;
    // With three widgets only (0,0) to (0,2) are filled, so (0, 3) and all of row 1 are refused
    // like cells out of range.
    QTest::newRow("unfilled cell") << 1 << 2;
    QTest::newRow("unfilled cell in the filled row") << 0 << 3;
}

void tst_LmListWidget::takeRejects()
{
    QFETCH(int, row);
    QFETCH(int, col);
    LmListWidget list(2, 4, nullptr);
    fill(list, 3);
    QSignalSpy empty(&list, &LmListWidget::listEmpty);
    QCOMPARE(list.takeAt(row, col), nullptr);
    QCOMPARE(contents(list), QString("w1 w2 w3 - - - - -").split(' '));
    // After every refused take the marker stays on w3 at (0, 2).
    QCOMPARE(list.curCol, 2);
    QCOMPARE(empty.count(), 0);
}

void tst_LmListWidget::addAtCell()
{
    LmListWidget list(2, 4, nullptr);
    auto* w = new QLabel;
    w->setObjectName(QStringLiteral("last"));
    // Adding at a given cell sets the marker to that cell directly, even past unfilled cells.
    list.addWidget(w, 1, 3);
    QCOMPARE(inCell(list, 1, 3), w);
    QCOMPARE(list.curRow, 1);
    QCOMPARE(list.curCol, 3);

    QLabel stray;
    // Cells out of range and a null widget are refused: stray is never reparented and the marker
    // does not move.
    list.addWidget(&stray, 2, 0);
    list.addWidget(&stray, 0, 4);
    list.addWidget(&stray, -1, 0);
    list.addWidget(nullptr, 0, 0);
    QCOMPARE(list.curRow, 1);
    QCOMPARE(list.curCol, 3);
    QCOMPARE(stray.parentWidget(), nullptr);
}

void tst_LmListWidget::fullGridIgnoresMore()
{
    // A 1 x 2 grid is full after two widgets; a third add is dropped without reparenting it.
    LmListWidget list(1, 2, nullptr);
    fill(list, 2);
    QLabel extra;
    list.addWidget(&extra);
    QCOMPARE(extra.parentWidget(), nullptr);
    QCOMPARE(list.curRow, 0);
    QCOMPARE(list.curCol, 1);
    QCOMPARE(contents(list), QString("w1 w2").split(' '));
}

void tst_LmListWidget::spacingMargins()
{
    LmListWidget list(2, 4, nullptr);
    list.hSpacing = 20;
    list.vSpacing = 30;
    fill(list, 2);
    // Each cell's margins are half the spacing on each side: 20 / 2 = 10 left and right and 30 / 2
    // = 15 top and bottom, so two neighbouring cells together make the full gap.
    QCOMPARE(list.cellWidget(0, 1)->layout()->contentsMargins(), QMargins(10, 15, 10, 15));
    // A widget moved back by takeAt takes the margins of its new cell.
    list.hSpacing = 8;
    list.vSpacing = 6;
    // The margins come from the spacing at the moment of the move: w2, now in (0, 0), gets 8 / 2 =
    // 4 and 6 / 2 = 3.
    delete list.takeAt(0, 0);
    QCOMPARE(list.cellWidget(0, 0)->layout()->contentsMargins(), QMargins(4, 3, 4, 3));
}

// A click on an empty cell leaves the keyboard focus where it was, so no focus frame
// appears around the page.
void tst_LmListWidget::clickTakesNoFocus()
{
    QWidget window;
    auto* edit = new QLineEdit(&window);
    auto* list = new LmListWidget(2, 4, &window);
    auto* box = new QVBoxLayout(&window);
    box->addWidget(edit);
    box->addWidget(list);
    fill(*list, 1);
    window.resize(400, 300);
    window.show();
    // Keyboard focus is only checked once the window is active, because a widget in an inactive
    // window cannot hold it.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    QWidget* empty = list->cellWidget(1, 3);
    // (1, 3) is empty, since only one widget was added.
    QTest::mouseClick(empty, Qt::LeftButton, Qt::NoModifier, empty->rect().center());
    QVERIFY(!list->hasFocus());
    QVERIFY(edit->hasFocus());
    // Nor does the focus chain stop at it.
    QTest::keyClick(edit, Qt::Key_Tab);
    QVERIFY(!list->hasFocus());
}

QTEST_MAIN(tst_LmListWidget)
#include "tst_lmlistwidget.moc"
