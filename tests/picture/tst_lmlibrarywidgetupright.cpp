// Camera pictures of every Exif orientation in "MY LIBRARY", followed the way a pupil
// meets them: as a tile, in the side column, opened large with a click, drawn on and saved
// over, and the saved file then read by ImageMagick and exiftool.

#include "picture/lmlibrarywidget.h"

#include "annotation/lmmeasurebar.h"
#include "annotation/lmmeasurewidget.h"
#include "annotation/lmtoolbutton.h"
#include "core/globals.h"
#include "core/maploader.h"
#include "picture/lmdisplaywidget.h"
#include "picture/lmmimagewidget.h"
#include "picture/lmpicturefolder.h"
#include "picture/lmpictureopener.h"
#include "picture/lmthumbimage.h"
#include "picture/lmthumbitem.h"
#include "picture/lmthumbwidget.h"
#include "tests/picture/filetesthelpers.h"
#include "tests/picture/picturefixtures.h"
#include "tests/testtime.h"
#include "widgets/lmtablewidget.h"

#include <QBuffer>
#include <QImageReader>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

namespace {

// The upright picture is three cells across and two down, each its own colour, so any
// turn or mirror shows other colours in the cells; the stored thumbnail has darker ones,
// so it can be told from the picture scaled down.
const QRgb kColours[12] = {
    qRgb(230, 20, 20),  qRgb(20, 200, 20),  qRgb(20, 20, 230),
    qRgb(230, 230, 20), qRgb(230, 20, 230), qRgb(20, 210, 230),
    qRgb(110, 0, 0),    qRgb(0, 100, 0),    qRgb(0, 0, 110),
    qRgb(110, 110, 0),  qRgb(110, 0, 110),  qRgb(0, 100, 110),
};
constexpr int kCols = 3;
constexpr int kRows = 2;
const QSize kPictureSize(360, 240);
const QSize kThumbSize(90, 60);
// The cells as the picture shows them, and as its thumbnail does.
const QVector<int> kPicture = {0, 1, 2, 3, 4, 5};
const QVector<int> kThumb = {6, 7, 8, 9, 10, 11};

QImage cells(const QSize& size, bool dark)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, kColours[(dark ? 6 : 0) + (y * kRows / size.height()) * kCols
                                          + x * kCols / size.width()]);
    return image;
}

QByteArray encoded(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 95);
    return bytes;
}

int nearest(QRgb c)
{
    int best = -1;
    int bestDistance = INT_MAX;
    for (int i = 0; i < 12; ++i) {
        const QRgb q = kColours[i];
        const int d = qAbs(qRed(c) - qRed(q)) + qAbs(qGreen(c) - qGreen(q)) + qAbs(qBlue(c) - qBlue(q));
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// The colour shown at the centre of each upright cell, where the part of the picture
// within source (picture pixels) is drawn onto target (pixels of shown); -1 for a cell
// whose centre is not shown.
QVector<int> cellColours(const QImage& shown, const QSizeF& picture, const QRectF& source, const QRectF& target)
{
    QVector<int> found;
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kCols; ++col) {
            const QPointF centre(picture.width() * (col + 0.5) / kCols, picture.height() * (row + 0.5) / kRows);
            if (!source.contains(centre)) {
                found << -1;
                continue;
            }
            const QPointF at = target.topLeft()
                + QPointF((centre.x() - source.x()) * target.width() / source.width(),
                          (centre.y() - source.y()) * target.height() / source.height());
            found << nearest(shown.pixel(at.toPoint()));
        }
    }
    return found;
}

QVector<int> cellColours(const QImage& image)
{
    const QRectF whole(QPointF(0, 0), QSizeF(image.size()));
    return cellColours(image, image.size(), whole, whole);
}

// What a tile or a side row shows on the screen, read from its painted pixels.
QVector<int> shownColours(LmThumbImage* cell)
{
    const QImage painted = cell->grab().toImage();
    const QSizeF picture(cell->image.size());
    const QRectF whole(painted.rect());
    if (cell->keepAspect)
        return cellColours(painted, picture, QRectF(QPointF(0, 0), picture),
                           LmPictureCell::fittedRect(whole.size(), picture));
    return cellColours(painted, picture, LmPictureCell::croppedSource(whole.size(), picture), whole);
}

// The cells a square cut from the top-left corner of a landscape picture shows.
QVector<int> cropped(const QVector<int>& colours)
{
    return {colours[0], colours[1], -1, colours[3], colours[4], -1};
}

LmThumbItem* itemAt(LmLibraryWidget& page, int index)
{
    return static_cast<LmThumbItem*>(page.thumbWidget->thumbItems.value(index));
}

LmThumbImage* sideAt(LmLibraryWidget& page, int index)
{
    return static_cast<LmThumbImage*>(page.thumbWidget->sideStrip->widgetAt(index));
}

void sendMouse(QWidget* widget, QEvent::Type type, const QPointF& at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at.toPoint()), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// ImageMagick's own tools, as Debian installs them: another program of the same name may
// come first on the path.
QByteArray imageMagick(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("/usr/bin/") + tool, arguments);
    if (!process.waitForFinished(LmTestTime::ms(60000)) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning() << tool << "failed:" << process.errorString() << process.readAllStandardError();
        return QByteArray();
    }
    return process.readAllStandardOutput();
}

QImage imageMagickPixels(const QString& path, bool autoOrient)
{
    QStringList arguments{path};
    if (autoOrient)
        arguments << QStringLiteral("-auto-orient");
    arguments << QStringLiteral("ppm:-");
    QImage decoded;
    decoded.loadFromData(imageMagick(QStringLiteral("convert"), arguments), "PPM");
    return decoded;
}

QString exiftoolOrientation(const QString& path)
{
    QProcess tool;
    tool.start(QStringLiteral("exiftool"), {QStringLiteral("-s3"), QStringLiteral("-n"), QStringLiteral("-Orientation"), path});
    if (!tool.waitForFinished(LmTestTime::ms(60000)) || tool.exitCode() != 0)
        return QStringLiteral("exiftool did not run: ") + tool.errorString();
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

} // namespace

class tst_LmLibraryWidgetUpright : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void uprightEverywhere_data();
    void uprightEverywhere();

private:
    QString folder() const { return m_home.path() + "/Documents/Scopora"; }
    QTemporaryDir m_home;
};

void tst_LmLibraryWidgetUpright::initTestCase()
{
    g_windowRatio = 1.0f;
    qputenv("HOME", m_home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.path() + "/.local/share"));
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DOCUMENTS_DIR");
    MapLoader::instance().init(QCoreApplication::applicationDirPath(), QLocale::c());
    QCOMPARE(LmPictureFolder::libraryPath(), folder());
    QVERIFY2(QFileInfo(QStringLiteral("/usr/bin/convert")).isExecutable(), "ImageMagick is not installed");
}

void tst_LmLibraryWidgetUpright::init()
{
    QVERIFY(QDir(m_home.path()).mkpath("Documents/Scopora"));
}

void tst_LmLibraryWidgetUpright::cleanup()
{
    QDir(m_home.path() + "/Documents").removeRecursively();
}

void tst_LmLibraryWidgetUpright::uprightEverywhere_data()
{
    QTest::addColumn<int>("orientation");
    QTest::newRow("1 top left") << 1;
    QTest::newRow("2 top right") << 2;
    QTest::newRow("3 bottom right") << 3;
    QTest::newRow("4 bottom left") << 4;
    QTest::newRow("5 left top") << 5;
    QTest::newRow("6 right top") << 6;
    QTest::newRow("7 right bottom") << 7;
    QTest::newRow("8 left bottom") << 8;
}

// One folder holds a picture of each orientation with a stored thumbnail that lies as its
// picture does; the row's picture is followed from the grid to the saved file and back.
void tst_LmLibraryWidgetUpright::uprightEverywhere()
{
    QFETCH(int, orientation);
    // Per orientation: whether stored rows are upright columns, whether stored row 0 is
    // the top (or left) edge, whether stored column 0 is the left (or top) edge.
    const bool layout[8][3] = {{false, true, true},  {false, true, false}, {false, false, false},
                               {false, false, true}, {true, true, true},   {true, false, true},
                               {true, false, false}, {true, true, false}};
    for (int o = 1; o <= 8; ++o) {
        const bool* l = layout[o - 1];
        const QString path = folder() + QString("/IMG_%1.jpg").arg(o);
        writeFile(path, encoded(PictureFixtures::storedFor(cells(kPictureSize, false), l[0], l[1], l[2])));
        QVERIFY(PictureFixtures::setOrientation(path, o, encoded(PictureFixtures::storedFor(cells(kThumbSize, true), l[0], l[1], l[2]))));
        setAge(path, 100 - o);
    }
    const QString path = folder() + QString("/IMG_%1.jpg").arg(orientation);

    LmLibraryWidget page(nullptr);
    page.resize(1800, 945);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Listed off the window's thread.
    QTRY_VERIFY_WITH_TIMEOUT(!page.isListing(), LmTestTime::ms(10000));
    QCOMPARE(page.fileList.size(), 8);
    const int index = 8 - orientation; // newest first
    QCOMPARE(page.fileList.at(index).path, path);
    QTRY_VERIFY_WITH_TIMEOUT(!page.thumbWidget->thumbnailsPending(), LmTestTime::ms(60000));

    // The grid shows the stored thumbnail, upright, as a tile and in the side column.
    LmThumbImage* tile = itemAt(page, index)->thumbImage;
    LmThumbImage* side = sideAt(page, index);
    QVERIFY(side);
    QCOMPARE(tile->image.size(), kThumbSize);
    QCOMPARE(shownColours(tile), kThumb);
    QCOMPARE(side->image.size(), kThumbSize);
    QCOMPARE(shownColours(side), cropped(kThumb));

    // Opened large with a click: the picture itself, upright.
    QTest::mouseClick(tile, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    LmDisplayWidget* view = page.displayWidget;
    QVERIFY(view);
    QCOMPARE(page.stackWidget->currentWidget(), view);
    QTRY_VERIFY_WITH_TIMEOUT(!page.opener->isBusy(), LmTestTime::ms(10000));
    QCOMPARE(view->imageWidget->image.size(), kPictureSize);
    QCOMPARE(cellColours(view->imageWidget->image), kPicture);
    LmMeasureWidget* canvas = view->imageWidget->measureWidget;
    QTRY_VERIFY_WITH_TIMEOUT(!canvas->displayRect().isEmpty(), LmTestTime::ms(5000));
    const QRectF shownAt = canvas->displayRect().translated(canvas->mapTo(view->imageWidget, QPoint(0, 0)));
    QCOMPARE(cellColours(view->imageWidget->grab().toImage(), kPictureSize, QRectF(QPoint(0, 0), kPictureSize), shownAt),
             kPicture);

    // A red pen stroke in the blue cell's top-right corner, away from the cells'
    // centres, then SAVE.
    QTest::mouseClick(view->measureBar->buttons.value(LmMeasureBar::eActPen), Qt::LeftButton);
    QVERIFY(canvas->penMode());
    const QPointF from = canvas->displayRect().topRight() + QPointF(-40, 4);
    const QPointF strokeMiddle = (from + QPointF(10, 5) - canvas->displayRect().topLeft()) / canvas->scale();
    sendMouse(canvas, QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int step = 1; step <= 5; ++step)
        sendMouse(canvas, QEvent::MouseMove, from + QPointF(4 * step, 2 * step), Qt::LeftButton);
    sendMouse(canvas, QEvent::MouseButtonRelease, from + QPointF(20, 10), Qt::NoButton);
    QVERIFY(view->isFrozen());
    QVERIFY(view->saveBtn->isVisible());
    const QString caption = view->captionLabel->text();
    QTest::mouseClick(view->saveBtn, Qt::LeftButton);
    QVERIFY(!view->isFrozen());
    QCOMPARE(view->captionLabel->text(), caption); // no failure shown

    // The saved file stands upright for other programs: stored so, and said so.
    const QString tag = exiftoolOrientation(path);
    QVERIFY2(tag == QLatin1String("1") || tag.isEmpty(), qPrintable(tag));
    const QString said = QString::fromUtf8(
        imageMagick(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%[orientation]"), path}));
    QVERIFY2(said == QLatin1String("TopLeft") || said == QLatin1String("Undefined"), qPrintable(said));
    for (const bool autoOrient : {false, true}) {
        const QImage decoded = imageMagickPixels(path, autoOrient);
        QCOMPARE(decoded.size(), kPictureSize);
        QCOMPARE(cellColours(decoded), kPicture);
    }
    QImageReader stored(path);
    stored.setAutoTransform(false);
    const QImage storedPixels = stored.read();
    QCOMPARE(storedPixels.size(), kPictureSize);
    QCOMPARE(cellColours(storedPixels), kPicture);
    // The drawing went into the file: the thin red stroke reddens the blue beneath it.
    const int strokeRed = qRed(storedPixels.pixel(strokeMiddle.toPoint()));
    QVERIFY2(strokeRed > 80, qPrintable(QString::number(strokeRed)));
    QVERIFY(qRed(storedPixels.pixel(strokeMiddle.toPoint() + QPoint(0, 12))) < 60);

    // Back in the grid, the saved file has no thumbnail: tile and side row show the
    // picture, still upright.
    QTest::mouseClick(page.rightBtn, Qt::LeftButton);
    QCOMPARE(page.stackWidget->currentWidget(), page.thumbWidget);
    QTRY_VERIFY_WITH_TIMEOUT(!page.thumbWidget->thumbnailsPending(), LmTestTime::ms(60000));
    QCOMPARE(tile->image.width() * kPictureSize.height(), tile->image.height() * kPictureSize.width());
    QCOMPARE(shownColours(tile), kPicture);
    QCOMPARE(shownColours(side), cropped(kPicture));
}

QTEST_MAIN(tst_LmLibraryWidgetUpright)
#include "tst_lmlibrarywidgetupright.moc"
