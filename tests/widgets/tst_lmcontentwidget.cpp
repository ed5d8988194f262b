/*
 * Tests the page frame that LmContentWidget builds: its stored type and accent, the rounded centre
 * area and margins, the two hidden side buttons with their captions and icons, how those buttons
 * are placed as the page resizes, and whether clicks reach overridden handlers. Sizes follow the
 * global g_windowRatio. The construction and buttonPlacement tests set that ratio, and cleanup
 * puts it back to 1.0 so every test starts from the same scale. Fonts are initialised once, before
 * any page is built.
 */
#include "core/globals.h"
#include "core/lmfont.h"
#include "widgets/lmcontentwidget.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QtTest>

namespace {
class CountingPage : public LmContentWidget
{
public:
    // Counts calls to both button handlers, so the test can tell which override a click reached.
    CountingPage(QWidget* parent) : LmContentWidget(eWidgetSample, QColor(47, 170, 219), parent) {}
    void onLeftBtnClicked() override { ++left; }
    void onRightBtnClicked() override { ++right; }
    int left = 0;
    int right = 0;
};

// Overrides the right button only, as the library page does.
class RightOnlyPage : public LmContentWidget
{
public:
    RightOnlyPage(QWidget* parent) : LmContentWidget(eWidgetLibrary, QColor(255, 120, 59), parent) {}
    void onRightBtnClicked() override { ++right; }
    int right = 0;
};
} // namespace

class tst_LmContentWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void construction_data();
    void construction();
    void buttonPlacement();
    void clicksReachOverrides();
};

void tst_LmContentWidget::initTestCase()
{
    LmFont::instance().initFonts();
}

void tst_LmContentWidget::cleanup()
{
    // Runs after every test function and after every data row, so a ratio set by one test does not
    // carry over into pages built by later ones.
    g_windowRatio = 1.0f;
}

void tst_LmContentWidget::construction_data()
{
    QTest::addColumn<float>("ratio");
    QTest::addColumn<QSize>("button");
    QTest::addColumn<int>("radius");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("margin");
    QTest::addColumn<QString>("cornerRadius");
    // At ratio 1 the button is 180 by 72 with radius 36. The 2/3 row expects each value scaled,
    // for example 180 * 2/3 = 120, 72 * 2/3 = 48 and 15px becomes 10px.
    QTest::newRow("r=1") << 1.0f << QSize(180, 72) << 36 << 30 << 30 << "15px";
    QTest::newRow("r=2/3") << float(2.0 / 3.0) << QSize(120, 48) << 24 << 20 << 20 << "10px";
}

void tst_LmContentWidget::construction()
{
    QFETCH(float, ratio);
    QFETCH(QSize, button);
    QFETCH(int, radius);
    QFETCH(int, icon);
    QFETCH(int, margin);
    QFETCH(QString, cornerRadius);
    // Set before the page is built, since the expected sizes and stylesheet radii are checked
    // right after construction.
    g_windowRatio = ratio;

    LmContentWidget page(eWidgetCamera, QColor(5, 168, 87), nullptr);
    QCOMPARE(page.widgetType, eWidgetCamera);
    QCOMPARE(page.accentColor, QColor(5, 168, 87));
    QCOMPARE(page.centerWidget->objectName(), QStringLiteral("centerWidget"));
    QVERIFY(page.centerWidget->styleSheet().contains(
        QStringLiteral("border-bottom-left-radius:%1;").arg(cornerRadius)));
    QVERIFY(page.centerWidget->styleSheet().contains(QStringLiteral("inbackground.png")));
    QCOMPARE(page.layout()->contentsMargins(), QMargins(margin, 0, margin, 0));

    // Both buttons start hidden, so a page has to show the ones it uses.
    QVERIFY(page.leftBtn->isHidden());
    QVERIFY(page.rightBtn->isHidden());
    QCOMPARE(page.leftBtn->size(), button);
    QCOMPARE(page.rightBtn->size(), button);
    QVERIFY(page.leftBtn->isFlat());
    QVERIFY(page.leftBtn->styleSheet().contains(
        QStringLiteral("border-top-right-radius:%1px;").arg(radius)));
    QVERIFY(page.rightBtn->styleSheet().contains(
        QStringLiteral("border-bottom-left-radius:%1px;").arg(radius)));
    QVERIFY(page.leftBtn->styleSheet().contains(QStringLiteral("rgb(3, 161, 169)")));
    QCOMPARE(page.leftBtnLabel->parentWidget(), page.leftBtn);
    QCOMPARE(page.rightBtnLabel->parentWidget(), page.rightBtn);
    QVERIFY(page.leftBtnLabel->wordWrap());
    QCOMPARE(page.rightBtnLabel->alignment(), Qt::AlignRight | Qt::AlignVCenter);

    // The left button holds its caption label plus one icon label, so the single child that is not
    // the caption must be the icon.
    const QList<QLabel*> icons = page.leftBtn->findChildren<QLabel*>();
    QCOMPARE(icons.size(), 2);
    for (QLabel* l : icons) {
        if (l != page.leftBtnLabel)
            QCOMPARE(l->size(), QSize(icon, icon));
    }
}

void tst_LmContentWidget::buttonPlacement()
{
    g_windowRatio = float(2.0 / 3.0);
    QWidget window;
    auto* page = new LmContentWidget(eWidgetScope, QColor(249, 173, 46), &window);
    page->leftBtn->show();
    page->rightBtn->show();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A 101-high page centres the 48-high button at (101 - 48) / 2 = 26, and the right button sits
    // flush at 400 - 120 = 280.
    page->resize(400, 101);
    QCOMPARE(page->leftBtn->geometry(), QRect(0, 26, 120, 48));
    QCOMPARE(page->rightBtn->geometry(), QRect(280, 26, 120, 48));
    // Resizing moves the buttons again: (300 - 48) / 2 = 126, and the right button's last column
    // is the page's last one, 333 - 1 = 332.
    page->resize(333, 300);
    QCOMPARE(page->leftBtn->pos(), QPoint(0, 126));
    QCOMPARE(page->rightBtn->geometry().right(), 332);
}

void tst_LmContentWidget::clicksReachOverrides()
{
    CountingPage page(nullptr);
    page.leftBtn->show();
    page.rightBtn->show();
    page.resize(600, 400);
    page.show();
    // Real mouse clicks need an exposed window; the click() calls below do not.
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QTest::mouseClick(page.leftBtn, Qt::LeftButton);
    QCOMPARE(page.left, 1);
    QCOMPARE(page.right, 0);
    QTest::mouseClick(page.rightBtn, Qt::LeftButton);
    QCOMPARE(page.right, 1);

    // Its left handler is not overridden, so clicking the left button runs the base handler and
    // must leave the right counter alone.
    RightOnlyPage library(nullptr);
    library.leftBtn->show();
    library.rightBtn->show();
    library.leftBtn->click(); // the frame's empty handler
    library.rightBtn->click();
    QCOMPARE(library.right, 1);
}

QTEST_MAIN(tst_LmContentWidget)
#include "tst_lmcontentwidget.moc"
