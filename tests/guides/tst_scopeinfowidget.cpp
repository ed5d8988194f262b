// The info box beside a microscope picture: its title badge is a slanted band in the
// guide's accent colour over the top of the dashed frame.

#include "core/globals.h"
#include "core/lmfont.h"
#include "guides/scopeinfowidget.h"

#include <QLabel>
#include <QtTest>

class tst_ScopeInfoWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void badge_data();
    void badge();
};

void tst_ScopeInfoWidget::initTestCase()
{
    LmFont::instance().initFonts();
}

void tst_ScopeInfoWidget::cleanup()
{
    g_windowRatio = 1.0f;
}

void tst_ScopeInfoWidget::badge_data()
{
    QTest::addColumn<float>("ratio");
    QTest::newRow("1") << 1.0f;
    QTest::newRow("2/3") << 2.0f / 3;
}

void tst_ScopeInfoWidget::badge()
{
    QFETCH(float, ratio);
    g_windowRatio = ratio;
    ScopeInfoWidget box(nullptr);
    box.setMaxLine(8);
    // No title, so nothing is drawn over the badge.
    const QImage shown = box.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QColor accent(249, 173, 46);
    const int c = box.width() / 2;
    const int half = lmScaled(150);
    const int height = lmScaled(60);
    auto at = [&](int x, int y) { return QColor(shown.pixel(x, y)); };

    QCOMPARE(at(c, height / 2), accent);
    // Slanted by 10 pixels: wider to the right at the top, to the left at the bottom.
    QCOMPARE(at(c + half + 5, 2), accent);
    QVERIFY(at(c + half + 5, height - 3) != accent);
    QCOMPARE(at(c - half - 5, height - 3), accent);
    QVERIFY(at(c - half - 5, 2) != accent);
    // Nothing of it below its height.
    QVERIFY(at(c, height + 5) != accent);
}

QTEST_MAIN(tst_ScopeInfoWidget)
#include "tst_scopeinfowidget.moc"
