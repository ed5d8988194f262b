/*
 * Tests LmBackgroundWidget, a page whose corner picture switches between two sizes with
 * switchSubSize() and stays anchored to the page's bottom-right corner, and LmLaunchWidget, the
 * launch page with its texts, start button, pictures and link. Sizes follow the global
 * g_windowRatio, and texts come from the MapLoader singleton. Both are shared across tests:
 * initTestCase fills the texts, cleanup() resets the ratio and cleanupTestCase clears the texts.
 * https links are routed through QDesktopServices to a UrlCatcher, so each link test can check
 * which URLs the page tried to open.
 */
#include "core/globals.h"
#include "core/lmfont.h"
#include "core/maploader.h"
#include "widgets/lmbackgroundwidget.h"
#include "widgets/lmlaunchwidget.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QUrl>
#include <QtTest>

// Stands in for the browser: footer links are caught here.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Every URL handed over, in order; cleared after each test.
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls this by its name "handleUrl", so renaming the slot silently breaks
    // the catch.
    void handleUrl(const QUrl& url) { urls << url; }
};

class tst_LmBackgroundWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void alternatingLooks_data();
    void alternatingLooks();
    void cornerFollowsResize();
    void collapsedCornerPicture();
    void clicksPassTheCornersTransparentPart_data();
    void clicksPassTheCornersTransparentPart();
    void backgroundLinkOpensAndFocusesStack();
    void launchTextBlock();
    void launchStartButton_data();
    void launchStartButton();
    void launchPicturesInCorners();
    void launchPictureFilesAreItsBorderImages();
    void launchLinkOpens();

private:
    // Registered as the https handler for the whole run, and unset in cleanupTestCase while it
    // still exists.
    UrlCatcher catcher;
};

void tst_LmBackgroundWidget::initTestCase()
{
    // Loaded once, before any page is built.
    LmFont::instance().initFonts();
    // Footer links go to the catcher instead of opening a browser.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "handleUrl");
    // The text alternatingLooks expects on the age label in the menu look.
    MapLoader::instance().insert(QStringLiteral("id_age"), QStringLiteral("Ages 8+"), false);
    // The only inserted text with an example.org link, which the link test looks for on the page.
    MapLoader::instance().insert(QStringLiteral("id_copyright"),
                                 QStringLiteral("<a href=\"https://example.org/help\">Help</a>"),
                                 false);
}

void tst_LmBackgroundWidget::cleanupTestCase()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    MapLoader::instance().clear();
}

void tst_LmBackgroundWidget::cleanup()
{
    // Tests that set the ratio would otherwise pass it on to the next test.
    g_windowRatio = 1.0f;
    catcher.urls.clear();
}

void tst_LmBackgroundWidget::alternatingLooks_data()
{
    // Each row lists the corner size expected after each of four switches, starting with the menu
    // look.
    QTest::addColumn<float>("ratio");
    QTest::addColumn<QList<QSize>>("sizes");
    // At ratio 1 the looks alternate between 612 x 360 and 408 x 240. The other rows scale these,
    // for example 612 x 360 at 2/3 gives 408 x 240.
    QTest::newRow("r=1") << 1.0f
                         << QList<QSize>{{612, 360}, {408, 240}, {612, 360}, {408, 240}};
    QTest::newRow("r=2/3") << float(2.0 / 3.0)
                           << QList<QSize>{{408, 240}, {272, 160}, {408, 240}, {272, 160}};
    // The third size, 789, differs from the first, 790. The result therefore depends on the
    // picture's size before the switch, not only on the ratio.
    QTest::newRow("r=1.2916666") << 1.2916666f
                                 << QList<QSize>{{790, 465}, {526, 310}, {789, 465}, {526, 310}};
}

void tst_LmBackgroundWidget::alternatingLooks()
{
    QFETCH(float, ratio);
    QFETCH(QList<QSize>, sizes);
    g_windowRatio = ratio;

    LmBackgroundWidget page(nullptr);
    page.resize(1920, 1080);
    // Starts true, so the first switch gives the menu look, matching i % 2 == 0 below.
    QVERIFY(page.menuLookNext);
    // The size before any switch, at this page size.
    QCOMPARE(page.cornerPicture->size(), QSize(483, 284));
    // The age text shows only in the menu look and not before the first switch.
    QVERIFY(page.ageLabel->text().isEmpty());

    for (int i = 0; i < sizes.size(); ++i) {
        page.switchSubSize();
        const bool menuLook = i % 2 == 0;
        QCOMPARE(page.cornerPicture->size(), sizes.at(i));
        // Whatever its size, the picture's bottom-right pixel is the page's last pixel.
        QCOMPARE(page.cornerPicture->geometry().bottomRight(), QPoint(1919, 1079));
        QCOMPARE(page.ageLabel->text(), menuLook ? QStringLiteral("Ages 8+") : QString());
        QCOMPARE(page.menuLookNext, !menuLook);
    }
}

void tst_LmBackgroundWidget::cornerFollowsResize()
{
    LmBackgroundWidget page(nullptr);
    page.resize(1280, 720);
    page.show();
    // Geometry set after showing is checked once the window is actually exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QCOMPARE(page.cornerPicture->geometry().bottomRight(), QPoint(1279, 719));
    page.switchSubSize();
    page.resize(1000, 700);
    // QTRY_ because the corner moves only once the resize has been handled.
    QTRY_COMPARE(page.cornerPicture->geometry().bottomRight(), QPoint(999, 699));
    // One switch at ratio 1 gives the menu size; a smaller page does not shrink it.
    QCOMPARE(page.cornerPicture->size(), QSize(612, 360));
    // Built last, it lies above the page stack.
    QCOMPARE(page.children().last(), page.cornerPicture);
}

void tst_LmBackgroundWidget::collapsedCornerPicture()
{
    // A corner picture with no height has no aspect to carry: the shipped one is used.
    LmBackgroundWidget page(nullptr);
    page.resize(1920, 1080);
    // Zero height; the switch still yields the ratio-1 menu size.
    page.cornerPicture->setFixedSize(0, 0);
    page.switchSubSize();
    QCOMPARE(page.cornerPicture->size(), QSize(612, 360));
    // Width alone is not enough: with no height, the shipped tab size 408 x 240 is used.
    page.cornerPicture->setFixedSize(100, 0);
    page.switchSubSize();
    QCOMPARE(page.cornerPicture->size(), QSize(408, 240));
}

void tst_LmBackgroundWidget::clicksPassTheCornersTransparentPart_data()
{
    QTest::addColumn<float>("ratio");
    QTest::addColumn<int>("looks");
    // looks is how many times switchSubSize is called: 1 ends in the menu look, 2 in the tab look.
    QTest::newRow("menu look at 1") << 1.0f << 1;
    QTest::newRow("tab look at 1") << 1.0f << 2;
    QTest::newRow("tab look at 2/3, as on a 1366 x 768 screen") << 2.0f / 3 << 2;
}

// A button under the corner picture: a click where the picture is transparent reaches
// it, a click on the girl herself does not.
void tst_LmBackgroundWidget::clicksPassTheCornersTransparentPart()
{
    QFETCH(float, ratio);
    QFETCH(int, looks);
    g_windowRatio = ratio;
    LmBackgroundWidget page(nullptr);
    // The page takes the screen the ratio stands for, for example 2/3 gives 1280 x 720.
    const QSize screen(qRound(1920 * ratio), qRound(1080 * ratio));
    page.resize(screen);
    auto* under = new QPushButton;
    // The button fills the page stack and reaches under the corner, as checked below.
    page.pageStack->addWidget(under);
    QSignalSpy clicked(under, &QPushButton::clicked);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    for (int i = 0; i < looks; ++i)
        page.switchSubSize();
    QTRY_COMPARE(page.cornerPicture->geometry().bottomRight(), QPoint(screen.width() - 1, screen.height() - 1));
    QVERIFY(under->geometry().contains(page.cornerPicture->geometry().topLeft()));

    // The picture as the corner shows it, to find a clear and a drawn pixel.
    const QImage shown = QImage(QStringLiteral(":/images/main/girl.png"))
                             .scaled(page.cornerPicture->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_ARGB32);
    QPoint clear(-1, -1);
    QPoint drawn(-1, -1);
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const int alpha = qAlpha(shown.pixel(x, y));
            // The first fully clear pixel in row order, and the last fully opaque one.
            if (alpha == 0 && clear.x() < 0)
                clear = QPoint(x, y);
            if (alpha == 255)
                drawn = QPoint(x, y);
        }
    QVERIFY(clear.x() >= 0 && drawn.x() >= 0);

    const QPoint origin = page.cornerPicture->pos();
    // childAt already skips the corner at a clear pixel, so that point belongs to the button.
    QCOMPARE(page.childAt(origin + clear), under);
    // Sent through the window so the click goes through the same hit testing a real one would.
    QTest::mouseClick(page.window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, origin + clear);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(page.childAt(origin + drawn), page.cornerPicture);
    QTest::mouseClick(page.window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, origin + drawn);
    // Still one click: a click on a drawn pixel is taken by the picture and never reaches the
    // button.
    QCOMPARE(clicked.count(), 1);
}

void tst_LmBackgroundWidget::backgroundLinkOpensAndFocusesStack()
{
    LmBackgroundWidget page(nullptr);
    auto* other = new QPushButton(&page);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Focus starts elsewhere so that the move to the stack can be seen.
    other->setFocus();
    QCOMPARE(page.focusWidget(), other);
    QVERIFY(page.linkLabel->text().contains(QStringLiteral("example.org")));

    // Emitted directly, as a click on the link would do.
    emit page.linkLabel->linkActivated(QStringLiteral("https://example.org/help"));
    // Exactly one URL, and it reached the handler through QDesktopServices.
    QCOMPARE(catcher.urls, QList<QUrl>{QUrl(QStringLiteral("https://example.org/help"))});
    QCOMPARE(page.focusWidget(), page.pageStack);
}

void tst_LmBackgroundWidget::launchTextBlock()
{
    MapLoader& texts = MapLoader::instance();
    texts.insert(QStringLiteral("id_content1"), QStringLiteral("Line one"), false);
    texts.insert(QStringLiteral("id_content2"), QStringLiteral("line two"), false);
    texts.insert(QStringLiteral("id_stem"), QStringLiteral("STEM"), false);
    const auto labelTexts = [](const QWidget& w) {
        QStringList found;
        for (const QLabel* l : w.findChildren<QLabel*>())
            found << l->text();
        return found;
    };

    // An empty third line of content gets no label: 8 labels here, 9 once it has text.
    texts.insert(QStringLiteral("id_content3"), QString(), false);
    {
        LmLaunchWidget page(nullptr);
        const QStringList found = labelTexts(page);
        QVERIFY(found.contains(QStringLiteral("Line one")));
        QVERIFY(found.contains(QStringLiteral("STEM")));
        QCOMPARE(found.size(), 8);
    }
    texts.insert(QStringLiteral("id_content3"), QStringLiteral("Line three"), false);
    {
        LmLaunchWidget page(nullptr);
        const QStringList found = labelTexts(page);
        QVERIFY(found.contains(QStringLiteral("Line three")));
        QCOMPARE(found.size(), 9);
        for (const QLabel* l : page.findChildren<QLabel*>()) {
            if (l->text() == QStringLiteral("STEM"))
                QCOMPARE(l->font().weight(), 75);
        }
    }
}

void tst_LmBackgroundWidget::launchStartButton_data()
{
    QTest::addColumn<float>("ratio");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("radius");
    // At 2/3 the button is 240 x 60 and the 10px radius becomes 10 * 2/3, printed as 6.66667px.
    QTest::newRow("r=1") << 1.0f << QSize(360, 90) << "border-radius:10px;";
    QTest::newRow("r=2/3") << float(2.0 / 3.0) << QSize(240, 60) << "border-radius:6.66667px;";
}

void tst_LmBackgroundWidget::launchStartButton()
{
    QFETCH(float, ratio);
    QFETCH(QSize, size);
    QFETCH(QString, radius);
    g_windowRatio = ratio;

    LmLaunchWidget page(nullptr);
    QCOMPARE(page.objectName(), QStringLiteral("launchWidget"));
    QCOMPARE(page.startButton->size(), size);
    QVERIFY(page.startButton->styleSheet().contains(radius));
    QVERIFY(page.startButton->styleSheet().contains(QStringLiteral("rgb(3, 161, 169)")));
    // One getStarted per click of the start button.
    QSignalSpy started(&page, &LmLaunchWidget::getStarted);
    page.startButton->click();
    QCOMPARE(started.count(), 1);
}

void tst_LmBackgroundWidget::launchPicturesInCorners()
{
    LmLaunchWidget page(nullptr);
    page.resize(1920, 1080);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // The logo is 50 px in from the top left. The camera picture sits bottom-left (600 + 480 =
    // 1080) and the people picture top-right (1120 + 800 = 1920).
    QTRY_COMPARE(page.logo->geometry(), QRect(50, 50, 460, 75));
    QCOMPARE(page.cameraPicture->geometry(), QRect(0, 600, 480, 480));
    QCOMPARE(page.peoplePicture->geometry(), QRect(1120, 0, 800, 800));
    // Built first, they lie beneath the title and the button.
    const QObjectList kids = page.children();
    // Built earlier, so it lies beneath the start button.
    QVERIFY(kids.indexOf(page.peoplePicture) < kids.indexOf(page.startButton));
}

void tst_LmBackgroundWidget::launchPictureFilesAreItsBorderImages()
{
    // The start-up decodes exactly these ahead: every border image of the page, no other.
    LmLaunchWidget page(nullptr);
    QCOMPARE(page.styleSheet(),
             QStringLiteral("#launchWidget{border-image:url(:/images/main/launchbackground.png)}"));
    QCOMPARE(page.cameraPicture->styleSheet(),
             QStringLiteral("border-image:url(:/images/main/insert_camera.png)"));
    QCOMPARE(page.peoplePicture->styleSheet(),
             QStringLiteral("border-image:url(:/images/main/insert_people.png)"));
    // Collects every border-image URL set on the page and its children, so that pictureFiles() can
    // be checked against it.
    QStringList named;
    const QRegularExpression url(QStringLiteral("border-image:url\\(([^)]+)\\)"));
    QList<QWidget*> widgets = page.findChildren<QWidget*>();
    widgets << &page;
    for (const QWidget* w : qAsConst(widgets)) {
        auto match = url.globalMatch(w->styleSheet());
        while (match.hasNext())
            named << match.next().captured(1);
    }
    QStringList files = LmLaunchWidget::pictureFiles();
    // Both lists are sorted, so order does not matter but a duplicate would still fail.
    named.sort();
    files.sort();
    QCOMPARE(files, named);
    // Each listed file must exist, here as a resource.
    for (const QString& file : qAsConst(files))
        QVERIFY2(QFileInfo::exists(file), qPrintable(file));
}

void tst_LmBackgroundWidget::launchLinkOpens()
{
    LmLaunchWidget page(nullptr);
    // Found by object name, so renaming the label breaks this test.
    QLabel* links = page.findChild<QLabel*>(QStringLiteral("linkLabel"));
    QVERIFY(links);
    emit links->linkActivated(QStringLiteral("https://example.org/privacy"));
    QCOMPARE(catcher.urls, QList<QUrl>{QUrl(QStringLiteral("https://example.org/privacy"))});
}

QTEST_MAIN(tst_LmBackgroundWidget)
#include "tst_lmbackgroundwidget.moc"
