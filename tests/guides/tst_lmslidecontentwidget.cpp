#include "core/globals.h"
#include "core/lmfont.h"
#include "guides/lmslidecontentwidget.h"
#include "guides/lmslideitem.h"
#include "slidetesthelpers.h"
#include "widgets/lmpopoverwidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

using SlideTest::isBlack;

class tst_LmSlideContentWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void emptyPage();
    void stepsAndBubbles();
    void cutAtFourSteps();
    void connectors_data();
    void connectors();
    void paintArrow_data();
    void paintArrow();

private:
    QList<tagSlideObject> steps(int count) const;

    QTemporaryDir dir;
};

void tst_LmSlideContentWidget::initTestCase()
{
    g_windowRatio = 1.0f;
    LmFont::instance().initFonts();
    QVERIFY(dir.isValid());
    QVERIFY(SlideTest::writeStepFolder(dir.path(), 6));
}

QList<tagSlideObject> tst_LmSlideContentWidget::steps(int count) const
{
    QList<tagSlideObject> list;
    for (int i = 0; i < count; ++i)
        list.append({dir.filePath(QStringLiteral("%1.svg").arg(i + 1)), QStringLiteral("text %1").arg(i + 1)});
    return list;
}

void tst_LmSlideContentWidget::emptyPage()
{
    LmSlideContentWidget page(nullptr);
    QCOMPARE(page.titleLabel->height(), 90);
    QCOMPARE(page.titleLabel->font().pixelSize(), 30);
    QCOMPARE(page.stepsLayout->spacing(), 80);
    QWidget* tip = page.findChild<QWidget*>(QStringLiteral("tipWidget"));
    QVERIFY(tip);
    QCOMPARE(page.tipLabel->parentWidget(), tip);
    QCOMPARE(tip->width(), 1080);
    QCOMPARE(tip->styleSheet(),
             QStringLiteral("#tipWidget{background-color:rgb(248, 206, 129);border:2px solid black;"
                            "border-radius:15px;}"));
    QVERIFY(page.tipLabel->wordWrap());

    // No steps: title and tip only, and painting joins nothing.
    page.setSlideSteps({});
    page.resize(1600, 800);
    QVERIFY(page.stepItems.isEmpty());
    QVERIFY(!page.grab().isNull());
}

// Step j takes picture j, text j and colour j; even steps sit high with their text below
// (bubble pointing up), odd steps low with their text above (bubble pointing down).
void tst_LmSlideContentWidget::stepsAndBubbles()
{
    LmSlideContentWidget page(nullptr);
    page.setSlideSteps(steps(4));
    page.resize(1600, 800);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    const QList<QColor> colours = {QColor(93, 78, 141), QColor(249, 173, 46), QColor(5, 168, 87),
                                   QColor(47, 170, 219)};
    QCOMPARE(page.stepItems.size(), 4);
    QCOMPARE(page.stepPopovers.size(), 4);
    for (int j = 0; j < 4; ++j) {
        LmSlideItem* item = page.stepItems.at(j);
        LmPopoverWidget* bubble = page.stepPopovers.at(j);
        QCOMPARE(item->number, j + 1);
        QCOMPARE(item->color, colours.at(j));
        QCOMPARE(item->size(), QSize(260, 325));
        QCOMPARE(bubble->borderColor, colours.at(j));
        QCOMPARE(bubble->fillColor, colours.at(j));
        QCOMPARE(bubble->size(), QSize(260, 162));
        auto* label = bubble->findChild<QLabel*>();
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("text %1").arg(j + 1));
        QCOMPARE(label->alignment(), Qt::AlignJustify);
        // The picture is the step's own file.
        const QImage shot = item->grab().toImage();
        QVERIFY(SlideTest::near(shot.pixelColor(shot.width() / 2, shot.height() / 2),
                                SlideTest::pictureColour(j)));

        const bool textAbove = j % 2 == 1;
        QCOMPARE(int(bubble->arrowPosition), textAbove ? 11 : 5);
        if (textAbove)
            QCOMPARE(bubble->geometry().bottom() + 1 + 20, item->geometry().top());
        else
            QCOMPARE(item->geometry().bottom() + 1 + 20, bubble->geometry().top());
        QCOMPARE(bubble->x(), item->x());
    }
    // The zig-zag: odd-numbered steps high, even-numbered steps low.
    QVERIFY(page.stepItems.at(0)->y() < page.stepItems.at(1)->y());
    QCOMPARE(page.stepItems.at(0)->y(), page.stepItems.at(2)->y());
    QCOMPARE(page.stepItems.at(1)->y(), page.stepItems.at(3)->y());
    QVERIFY(page.stepItems.at(0)->x() < page.stepItems.at(1)->x());

    // The tip box keeps its own height at the bottom of its share of the column, above
    // the page's bottom margin, centred under the steps.
    QWidget* tip = page.findChild<QWidget*>(QStringLiteral("tipWidget"));
    QVERIFY(tip);
    QCOMPARE(tip->height(), tip->sizeHint().height());
    QCOMPARE(tip->geometry().bottom() + 1, page.height() - 60);
    QCOMPARE(tip->geometry().center().x(), page.rect().center().x());
}

// Texts and colours exist for four steps: a longer list is cut, never read past them.
void tst_LmSlideContentWidget::cutAtFourSteps()
{
    LmSlideContentWidget page(nullptr);
    page.setSlideSteps(steps(6));
    QCOMPARE(page.stepItems.size(), 4);
    QCOMPARE(page.stepPopovers.size(), 4);
    QCOMPARE(page.stepItems.last()->number, 4);
    QVERIFY(!page.grab().isNull());
}

void tst_LmSlideContentWidget::connectors_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("one picture") << 1;
    QTest::newRow("two pictures") << 2;
    QTest::newRow("three pictures") << 3;
    QTest::newRow("four pictures") << 4;
}

// One dotted elbow with an arrow head at its middle between each pair of pictures that
// exist: down from a high picture to a low one, up from a low one to a high one.
void tst_LmSlideContentWidget::connectors()
{
    QFETCH(int, count);

    LmSlideContentWidget page(nullptr);
    page.setSlideSteps(steps(count));
    page.resize(1600, 800);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const QImage shot = page.grab().toImage();

    for (int k = 0; k + 1 < count; ++k) {
        const QRect from = page.stepItems.at(k)->geometry();
        const QRect to = page.stepItems.at(k + 1)->geometry();
        const QPoint m((from.right() + to.left()) / 2,
                       (from.top() + from.height() / 2 + to.top() + to.height() / 2) / 2);
        const bool down = k % 2 == 0;
        // The head's body lies behind its tip, beside the dotted line at m.x.
        const int behind = down ? -7 : 7;
        QVERIFY2(isBlack(shot.pixel(m.x() + 2, m.y() + behind)), qPrintable(QString::number(k)));
        QVERIFY2(isBlack(shot.pixel(m.x() - 2, m.y() + behind)), qPrintable(QString::number(k)));
        QVERIFY2(!isBlack(shot.pixel(m.x() + 3, m.y() - behind)), qPrintable(QString::number(k)));
        // The horizontal runs start at the pictures' vertical centres.
        const int dotsFrom = [&] {
            int n = 0;
            for (int x = from.right() + 2; x < m.x() - 6; ++x)
                n += isBlack(shot.pixel(x, from.top() + from.height() / 2));
            return n;
        }();
        QVERIFY(dotsFrom > 5);
    }
    // Nothing leads on from the last picture.
    const QRect last = page.stepItems.last()->geometry();
    for (int x = last.right() + 2; x < last.right() + 60; ++x)
        QVERIFY(!isBlack(shot.pixel(x, last.top() + last.height() / 2)));
}

void tst_LmSlideContentWidget::paintArrow_data()
{
    QTest::addColumn<bool>("up");
    QTest::newRow("up") << true;
    QTest::newRow("down") << false;
}

// A solid black head 12 wide and 9 deep, its point at the tip.
void tst_LmSlideContentWidget::paintArrow()
{
    QFETCH(bool, up);

    QImage image(60, 60, QImage::Format_ARGB32);
    image.fill(Qt::white);
    LmSlideContentWidget page(nullptr);
    {
        QPainter painter(&image);
        painter.setPen(QPen(Qt::red, 5)); // not used for the head
        page.paintArrow(painter, QPointF(30, 30), up);
    }
    const int s = up ? 1 : -1;
    QVERIFY(isBlack(image.pixel(30, 30 + s * 7)));
    QVERIFY(isBlack(image.pixel(26, 30 + s * 8)));
    QVERIFY(isBlack(image.pixel(34, 30 + s * 8)));
    QCOMPARE(image.pixel(30, 30 - s * 3), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(30, 30 + s * 11), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(22, 30 + s * 8), qRgb(255, 255, 255));
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 60; ++x)
            QVERIFY(qRed(image.pixel(x, y)) == qGreen(image.pixel(x, y)));
    }
}

QTEST_MAIN(tst_LmSlideContentWidget)
#include "tst_lmslidecontentwidget.moc"
