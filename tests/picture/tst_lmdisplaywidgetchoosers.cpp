// The picture view's choosers: shapes, stickers, frame patterns and the comparison
// beside the annotated picture.

#include "annotation/lmborder.h"
#include "annotation/lmmeasurebar.h"
#include "annotation/lmmeasurecolorwidget.h"
#include "annotation/lmmeasurelinestylewidget.h"
#include "annotation/lmmeasurefontwidget.h"
#include "annotation/lmmeasurepropwidget.h"
#include "annotation/lmmeasurewidget.h"
#include "annotation/lmstamp.h"
#include "annotation/lmtoolbutton.h"
#include "annotation/shapeproperty.h"
#include "core/globals.h"
#include "core/maploader.h"
#include "picture/lmdisplaywidget.h"
#include "picture/lmmimagewidget.h"
#include "picture/lmpictureopener.h"
#include "picture/lmthumbloader.h"
#include "picture/lmthumbimage.h"
#include "tests/testtime.h"
#include "widgets/lmpanel.h"
#include "widgets/lmtablewidget.h"
#include "widgets/panelhead.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// The size of the picture every view opens; stickerInTheMiddle expects a new sticker centred on
// half of each, at 200, 150.
constexpr int kPictureW = 400;
constexpr int kPictureH = 300;

// Fills an RGB32 image of the given size with one colour and saves it, with QImage picking the
// file format from the path's suffix, so the ".png" and ".jpg" names give those formats; returns
// false when saving fails, which every caller checks with QVERIFY.
bool writePicture(const QString& path, const QSize& size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path);
}

// A picture-mode view, shown at the design size, with a 400 x 300 picture open and its
// tool bar enabled, listing its comparison pictures from the given folders.
struct View {
    // Sets the chooser folders, then sizes and shows the view before presenting the picture and
    // enabling the tool bar; the tests read their folders only through clickTool.
    View(const QString& samples, const QString& library, const QString& picture)
        : view(false, nullptr)
    {
        view.choosers().setFolders(samples, library);
        view.resize(1600, 900);
        view.show();
        view.present(picture);
        view.measureBar->enableMeasureBar(true);
    }
    // The annotation canvas inside the picture widget; the tests reach shapes, the frame and the
    // undo stack through it.
    LmMeasureWidget* canvas() const { return view.imageWidget->measureWidget; }
    // Left-clicks the tool bar button stored for this act id, then polls for up to ten seconds,
    // scaled by LmTestTime, until no comparison listing runs, so the chooser is complete when this
    // returns.
    void clickTool(int act)
    {
        QTest::mouseClick(view.measureBar->buttons.value(act), Qt::LeftButton);
        // The comparison chooser lists its folders off the window's thread.
        QTRY_VERIFY_WITH_TIMEOUT(!view.choosers().compareListing(), LmTestTime::ms(10000));
    }
    LmDisplayWidget view;
};

// Gives null for a null table and for a position holding no LmThumbImage, which the tests use to
// find where a table ends: shape position 7 exists and 8 does not.
LmThumbImage* thumbAt(LmTableWidget* table, int index)
{
    return table ? qobject_cast<LmThumbImage*>(table->widgetAt(index)) : nullptr;
}

// QVERIFY returns from this helper only, recording the failure; a present thumbnail gets a left
// click at its centre.
void click(LmThumbImage* thumb)
{
    QVERIFY(thumb);
    QTest::mouseClick(thumb, Qt::LeftButton);
}

// An empty string stands for a hidden panel head, so the tests cannot tell a hidden head from an
// empty title.
QString title(const LmDisplayWidget& view)
{
    return view.toolPanel->head->isHidden() ? QString() : view.toolPanel->head->titleLabel->text();
}

// A comparison thumbnail: the samples' come first, then the saved pictures'.
LmThumbImage* compareThumb(const LmDisplayWidget& view, bool sample, int id)
{
    // findChildren is taken to list thumbnails in the order they were made; with one sample, saved
    // picture 0 is at position 1. The id check gives null when the position holds another
    // thumbnail.
    const QList<LmThumbImage*> thumbs = view.compareWidget()->findChildren<LmThumbImage*>();
    LmThumbImage* thumb = thumbs.value(sample ? id : view.sampleList().size() + id);
    return thumb && thumb->id == id ? thumb : nullptr;
}

// The comparison thumbnails and the compared picture are read off the window's thread.
bool compareRead(const LmDisplayWidget& view)
{
    // Both loads must be idle: no thumbnail still queued and the compared picture not being
    // opened. The tests poll this before checking any image read off the thread.
    return view.choosers().thumbLoader()->pendingCount() == 0 && !view.choosers().compareOpener()->isBusy();
}

QPushButton* closeButton(const LmDisplayWidget& view)
{
    // The first QPushButton found under the compared picture's widget is taken to be its close
    // button; null when no comparison is shown.
    const LmImageWidget* picture = view.choosers().compareImageWidget();
    return picture ? picture->findChild<QPushButton*>() : nullptr;
}

} // namespace

// QtTest runs each private slot as a test, calling init before each one and each row of a slot's
// _data function; initTestCase runs once before all.
class tst_LmDisplayWidgetChoosers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void shapeKinds_data();
    void shapeKinds();
    void chooserLayout_data();
    void chooserLayout();
    void borderPreviewsCrisp_data();
    void borderPreviewsCrisp();
    void firstShapeToolShowsDefaults();
    void selectedCirclePrimesChooser();
    void stickerInTheMiddle();
    void borderChooserMarksPattern();
    void borderPatternPastTheTable();
    void compareSample();
    void compareReclickAndReplace();
    void compareClose();
    void compareClosedByOtherActs_data();
    void compareClosedByOtherActs();
    void compareEmpty();
    void compareListsOnlyPictures();

private:
    // One temporary folder for the whole run; it holds the opened picture and every test's own
    // sample and library folders.
    QTemporaryDir dir;
    // Reset by init for each test, so each test lists only the files it writes itself.
    QString samples;
    QString library;
    // Path of the 400 x 300 grey picture, written once in initTestCase and opened by every View.
    QString picture;
};

// Checks the temporary folder, sets the window ratio to 1, starts MapLoader with the executable's
// folder and the C locale, and writes the shared picture before any test builds a view.
void tst_LmDisplayWidgetChoosers::initTestCase()
{
    QVERIFY(dir.isValid());
    g_windowRatio = 1.0f;
    MapLoader::instance().init(QCoreApplication::applicationDirPath(), QLocale::c());
    picture = dir.filePath(QStringLiteral("open.png"));
    QVERIFY(writePicture(picture, QSize(kPictureW, kPictureH), Qt::gray));
}

void tst_LmDisplayWidgetChoosers::init()
{
    // g_windowRatio is global and borderPreviewsCrisp changes it; resetting here keeps the later
    // 45 x 45 size checks at ratio 1.
    g_windowRatio = 1.0f;
    // Fresh folders for each test.
    static int n = 0;
    // The static counter keeps rising over tests and data rows, so the first run gets sample1 and
    // library1, the next sample2 and library2, and no test sees another's files.
    ++n;
    samples = dir.filePath(QStringLiteral("sample%1").arg(n));
    library = dir.filePath(QStringLiteral("library%1").arg(n));
    QVERIFY(QDir().mkpath(samples));
    QVERIFY(QDir().mkpath(library));
}

// Each row pairs a thumbnail position with the shape kind it must carry and the resource icon it
// must draw; positions 0 to 7 cover every thumbnail, as position 8 is checked to be empty.
void tst_LmDisplayWidgetChoosers::shapeKinds_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("icon");
    QTest::newRow("circle") << 0 << int(eShapeCircle) << "01circle.svg";
    QTest::newRow("square") << 1 << int(eShapeSquare) << "02square.svg";
    QTest::newRow("rect") << 2 << int(eShapeRect) << "03rect.svg";
    QTest::newRow("triangle") << 3 << int(eShapeTriangle) << "04triangle.svg";
    QTest::newRow("pentagon") << 4 << int(eShapePentagon) << "05pentagon.svg";
    QTest::newRow("star") << 5 << int(eShapeStar) << "06star.svg";
    QTest::newRow("ellipse") << 6 << int(eShapeEllipse) << "07ellipse.svg";
    QTest::newRow("roundrect") << 7 << int(eShapeRoundRect) << "08roundrect.svg";
}

void tst_LmDisplayWidgetChoosers::shapeKinds()
{
    QFETCH(int, index);
    QFETCH(int, kind);
    QFETCH(QString, icon);
    View v(samples, library, picture);
    // Opens the shape chooser, which must become the active widget.
    v.clickTool(LmMeasureBar::eActShape);
    QCOMPARE(v.view.curActiveWidget, static_cast<QWidget*>(v.view.shapeWidget()));
    QVERIFY(thumbAt(v.view.shapeWidget(), 7));
    QVERIFY(!thumbAt(v.view.shapeWidget(), 8));
    LmThumbImage* thumb = thumbAt(v.view.shapeWidget(), index);
    // The renderer must be present and valid before it is drawn below.
    QVERIFY(thumb && thumb->renderer && thumb->renderer->isValid());
    QCOMPARE(thumb->id, kind);
    // The icon shows the kind of shape that a click on it makes.
    auto drawn = [](QSvgRenderer& renderer) {
        QImage image(45, 45, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        return image;
    };
    QSvgRenderer expected(QStringLiteral(":/images/main/measure/shape/") + icon);
    QVERIFY(expected.isValid());
    QCOMPARE(drawn(*thumb->renderer), drawn(expected));
    click(thumb);
    // One click on a fresh view must make exactly one shape, of the row's kind.
    QVERIFY(v.canvas()->curShape());
    QCOMPARE(v.canvas()->curShape()->shapeType, kind);
    QCOMPARE(v.canvas()->shapes().size(), 1);
    // The new shape is selected, its chooser stays.
    QCOMPARE(v.view.measureBar->curAct, int(LmMeasureBar::eActShape));
    QCOMPARE(v.view.curActiveWidget, static_cast<QWidget*>(v.view.shapeWidget()));
}

void tst_LmDisplayWidgetChoosers::chooserLayout_data()
{
    QTest::addColumn<QString>("chooser");
    QTest::addColumn<int>("rowSpacing");
    QTest::addColumn<int>("minHeight");
    QTest::addColumn<int>("maxHeight");
    QTest::addColumn<QColor>("frame");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<bool>("keepAspect");
    QTest::addColumn<bool>("selectable");
    // QWIDGETSIZE_MAX marks a table with no height limit: the sticker table runs from 0 to
    // unlimited, while shape and border are fixed at 120 and samples at 230.
    const int none = QWIDGETSIZE_MAX;
    const QColor clear(Qt::transparent);
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    QTest::newRow("shape") << "shape" << 12 << 120 << 120 << clear << clear << true << false;
    QTest::newRow("sticker") << "sticker" << 12 << 0 << none << black << white << true << false;
    QTest::newRow("border") << "border" << 10 << 120 << 120 << white << clear << true << true;
    QTest::newRow("samples") << "samples" << 12 << 230 << 230 << white << clear << false << true;
    QTest::newRow("saved pictures") << "library" << 10 << 0 << 240 << white << clear << false << true;
}

// Each chooser table as it is built: its spacing and height, and the settings of its
// 45 x 45 thumbnails.
void tst_LmDisplayWidgetChoosers::chooserLayout()
{
    QFETCH(QString, chooser);
    QFETCH(int, rowSpacing);
    QFETCH(int, minHeight);
    QFETCH(int, maxHeight);
    QFETCH(QColor, frame);
    QFETCH(QColor, background);
    QFETCH(bool, keepAspect);
    QFETCH(bool, selectable);
    // One sample and one saved picture, written before the view lists its folders, so both
    // comparison tables have a first thumbnail.
    QVERIFY(writePicture(samples + QStringLiteral("/01_onion_skin.png"), QSize(60, 40), Qt::red));
    QVERIFY(writePicture(library + QStringLiteral("/IMG_1.png"), QSize(30, 90), Qt::blue));
    View v(samples, library, picture);
    LmTableWidget* table = nullptr;
    if (chooser == "shape") {
        v.clickTool(LmMeasureBar::eActShape);
        table = v.view.shapeWidget();
    } else if (chooser == "sticker") {
        v.clickTool(LmMeasureBar::eActSticker);
        table = v.view.stampWidget();
    } else if (chooser == "border") {
        v.clickTool(LmMeasureBar::eActBorder);
        table = v.view.borderWidget();
    } else {
        v.clickTool(LmMeasureBar::eActCompare);
        const QList<LmTableWidget*> tables = v.view.compareWidget()->findChildren<LmTableWidget*>();
        QCOMPARE(tables.size(), 2);
        // The "samples" row looks in the samples' table and the "saved pictures" row in the
        // library's, each at id 0.
        LmThumbImage* first = compareThumb(v.view, chooser == "samples", 0);
        QVERIFY(first);
        // The table that holds it, up from the table's viewport.
        for (QWidget* w = first->parentWidget(); w && !table; w = w->parentWidget())
            table = qobject_cast<LmTableWidget*>(w);
    }
    // For the comparison rows the table was found by climbing parents from the thumbnail, which
    // sits in the table's viewport.
    QVERIFY(table);
    QCOMPARE(table->columnCount(), 5);
    QCOMPARE(table->rowSpacing, rowSpacing);
    QCOMPARE(table->minimumHeight(), minHeight);
    QCOMPARE(table->maximumHeight(), maxHeight);
    LmThumbImage* thumb = thumbAt(table, 0);
    QVERIFY(thumb);
    QCOMPARE(thumb->size(), QSize(45, 45));
    QCOMPARE(thumb->minimumSize(), QSize(45, 45));
    QCOMPARE(thumb->maximumSize(), QSize(45, 45));
    // A row is one thumbnail high plus the row spacing: 45 + 12 = 57 for shapes, 45 + 10 = 55 for
    // frames.
    QCOMPARE(table->rowHeight(0), 45 + rowSpacing);
    QCOMPARE(thumb->frameColor, frame);
    QCOMPARE(thumb->selectedFrameColor, QColor(Qt::black));
    QCOMPARE(thumb->backgroundColor, background);
    QCOMPARE(thumb->keepAspect, keepAspect);
    QCOMPARE(thumb->selectable, selectable);
    QVERIFY(!thumb->removable);
}

void tst_LmDisplayWidgetChoosers::borderPreviewsCrisp_data()
{
    QTest::addColumn<float>("ratio");
    QTest::newRow("1") << 1.0f;
    // 1040 / 1080 is about 0.963; 2/3 about 0.667.
    QTest::newRow("1920 x 1080 less a task bar") << 1040.0f / 1080;
    QTest::newRow("2/3, as on a 1366 x 768 screen") << 2.0f / 3;
}

// The patterns are pixel patterns: a preview shown at another size than it was drawn
// blurs them into colours of neither the frame nor the picture.
void tst_LmDisplayWidgetChoosers::borderPreviewsCrisp()
{
    QFETCH(float, ratio);
    // Set before the view is built so its thumbnails are made at this ratio; init sets it back for
    // the next test.
    g_windowRatio = ratio;
    View v(samples, library, picture);
    v.clickTool(LmMeasureBar::eActBorder);
    // The side lmScaled gives at this ratio; both the thumbnail widget and its grabbed image must
    // be exactly this size.
    const int side = lmScaled(45);
    // The pattern value is used as the table position, so patterns from eBorderSolid to
    // eBorderDiagCross must sit in enum order.
    for (int pattern = eBorderSolid; pattern <= eBorderDiagCross; ++pattern) {
        LmThumbImage* thumb = thumbAt(v.view.borderWidget(), pattern);
        QVERIFY(thumb);
        QCOMPARE(thumb->size(), QSize(side, side));
        // Converted to ARGB32 so each pixel() compares with the two QRgb values below.
        const QImage shown = thumb->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(shown.size(), QSize(side, side));
        // framed counts pure red pixels and blurred counts any pixel of neither allowed colour;
        // one blurred pixel fails, and a preview with no red fails too, so a blank one cannot
        // pass. The loops start 2 pixels in from each edge.
        int blurred = 0;
        int framed = 0;
        // Inside the thumbnail's own frame line.
        for (int y = 2; y < side - 2; ++y)
            for (int x = 2; x < side - 2; ++x) {
                const QRgb c = shown.pixel(x, y);
                framed += c == QColor(Qt::red).rgb();
                blurred += c != QColor(Qt::red).rgb() && c != QColor(214, 234, 248).rgb();
            }
        QVERIFY2(blurred == 0, qPrintable(QStringLiteral("pattern %1: %2 blurred").arg(pattern).arg(blurred)));
        QVERIFY2(framed > 0, qPrintable(QString::number(pattern)));
    }
}

void tst_LmDisplayWidgetChoosers::firstShapeToolShowsDefaults()
{
    View v(samples, library, picture);
    v.clickTool(LmMeasureBar::eActShape);
    // The property panel is shared by the tools; before any shape exists it holds red, solid,
    // width 1.
    LmMeasurePropWidget* panel = v.view.propWidget;
    QCOMPARE(panel->color, QColor(255, 0, 0));
    QCOMPARE(panel->lineStyle, int(eLineSolid));
    QCOMPARE(panel->lineWidth, 1);
    QVERIFY(panel->isVisibleTo(&v.view));
    QVERIFY(panel->lineStyleWidget->isVisibleTo(&v.view));
    QVERIFY(!panel->fontWidget->isVisibleTo(&v.view));
    // The tool panel head names the open chooser.
    QCOMPARE(title(v.view), QStringLiteral("SHAPE"));

    click(thumbAt(v.view.shapeWidget(), 0));
    LmShape* first = v.canvas()->curShape();
    QVERIFY(first);
    QCOMPARE(first->color, QColor(255, 0, 0));
    QCOMPARE(first->lineStyle, int(eLineSolid));
    QCOMPARE(first->lineWidth, 1);

    // What the user sets in the panel goes into the next shape.
    v.canvas()->setCurShape(nullptr);
    v.clickTool(LmMeasureBar::eActShape);
    // Set through the panel's slots, as its own widgets would; no shape is selected, so only the
    // panel keeps the new values.
    panel->onColorChanged(QColor(0, 0, 255));
    panel->onLineWidthChanged(5);
    click(thumbAt(v.view.shapeWidget(), 1));
    LmShape* second = v.canvas()->curShape();
    QVERIFY(second && second != first);
    QCOMPARE(second->color, QColor(0, 0, 255));
    QCOMPARE(second->lineWidth, 5);
    QCOMPARE(first->color, QColor(255, 0, 0)); // no shape was selected to take it
}

// A shape made on the canvas, not through the tool bar, must still switch on the shape tool and
// load its colour, style and width into the panel; the next shape from the chooser then takes
// them.
void tst_LmDisplayWidgetChoosers::selectedCirclePrimesChooser()
{
    View v(samples, library, picture);
    ShapeProperty prop;
    prop.color = QColor(0, 128, 0);
    prop.lineStyle = eLineDashed;
    prop.lineWidth = 4;
    v.canvas()->createShape(eShapeCircle, &prop);
    LmShape* circle = v.canvas()->curShape();
    QVERIFY(circle);
    QCOMPARE(v.view.measureBar->curAct, int(LmMeasureBar::eActShape));
    QCOMPARE(v.view.curActiveWidget, static_cast<QWidget*>(v.view.shapeWidget()));
    QCOMPARE(v.view.propWidget->color, QColor(0, 128, 0));
    QCOMPARE(v.view.propWidget->lineStyle, int(eLineDashed));
    QCOMPARE(v.view.propWidget->lineWidth, 4);

    click(thumbAt(v.view.shapeWidget(), 5)); // star
    LmShape* star = v.canvas()->curShape();
    QVERIFY(star && star != circle);
    QCOMPARE(star->shapeType, int(eShapeStar));
    QCOMPARE(star->color, QColor(0, 128, 0));
    QCOMPARE(star->lineStyle, int(eLineDashed));
    QCOMPARE(star->lineWidth, 4);
}

void tst_LmDisplayWidgetChoosers::stickerInTheMiddle()
{
    View v(samples, library, picture);
    v.clickTool(LmMeasureBar::eActSticker);
    // Fifty stickers; position 8 holds the one named 08_heart.
    QCOMPARE(v.view.stampList().size(), 50);
    QCOMPARE(v.view.stampList().at(8).name, QStringLiteral("08_heart"));
    // Stickers use no colour or line settings, so the property panel is hidden.
    QVERIFY(!v.view.propWidget->isVisibleTo(&v.view));
    LmThumbImage* heart = thumbAt(v.view.stampWidget(), 8);
    QVERIFY(heart && heart->renderer && heart->renderer->isValid());

    click(heart);
    // dynamic_cast gives null unless the current shape is a sticker.
    auto* sticker = dynamic_cast<LmStamp*>(v.canvas()->curShape());
    QVERIFY(sticker);
    QCOMPARE(sticker->shapeType, int(eShapeStamp));
    // The sticker keeps its resource path in text, made from the name in the sticker list.
    QCOMPARE(sticker->text, QStringLiteral(":/images/main/measure/stamp/08_heart.svg"));
    QVERIFY(sticker->renderer->isValid());
    // Within a pixel of the picture's centre, 200, 150, whatever the sticker's own size.
    const QPointF centre = sticker->boundingRect().center();
    QVERIFY2(qAbs(centre.x() - kPictureW / 2.0) < 1 && qAbs(centre.y() - kPictureH / 2.0) < 1,
             qPrintable(QStringLiteral("%1, %2").arg(centre.x()).arg(centre.y())));
    QCOMPARE(v.view.curActiveWidget, static_cast<QWidget*>(v.view.stampWidget()));
    QCOMPARE(v.view.measureBar->curAct, int(LmMeasureBar::eActSticker));
}

void tst_LmDisplayWidgetChoosers::borderChooserMarksPattern()
{
    View v(samples, library, picture);
    LmMeasureWidget* canvas = v.canvas();
    // Set before the chooser opens, so opening must mark the matching thumbnail and make the frame
    // the current shape.
    canvas->setBorder(eBorderDense3);
    v.clickTool(LmMeasureBar::eActBorder);
    // Ten thumbnails, positions 0 to 9.
    QVERIFY(thumbAt(v.view.borderWidget(), 9));
    QVERIFY(!thumbAt(v.view.borderWidget(), 10));
    LmThumbImage* marked = thumbAt(v.view.borderWidget(), eBorderDense3);
    QCOMPARE(v.view.curBorderItem(), marked);
    QVERIFY(marked->selected);
    QCOMPARE(canvas->curShape(), static_cast<LmShape*>(canvas->border()));
    // A frame takes only a colour, so the line style widget is hidden.
    QVERIFY(v.view.propWidget->colorWidget->isVisibleTo(&v.view));
    QVERIFY(!v.view.propWidget->lineStyleWidget->isVisibleTo(&v.view));
    QCOMPARE(v.view.measureBar->curAct, int(LmMeasureBar::eActBorder));

    // Pattern 0: one undoable step.
    const int steps = canvas->undoStack()->count();
    LmThumbImage* none = thumbAt(v.view.borderWidget(), eBorderNone);
    click(none);
    QCOMPARE(canvas->border()->borderStyle, int(eBorderNone));
    QCOMPARE(canvas->undoStack()->count(), steps + 1);
    QCOMPARE(v.view.curBorderItem(), none);
    QVERIFY(none->selected);
    QVERIFY(!marked->selected);
    // The marked one again: nothing.
    click(none);
    // Clicking the marked pattern adds no undo entry.
    QCOMPARE(canvas->undoStack()->count(), steps + 1);
    // The undo puts the canvas back on Dense3 while the chooser still marks none; reopening below
    // shows the chooser reads the frame again.
    canvas->undo();
    QCOMPARE(canvas->border()->borderStyle, int(eBorderDense3));

    // Opened again, the chooser follows the frame.
    v.clickTool(LmMeasureBar::eActBorder); // off
    v.clickTool(LmMeasureBar::eActBorder);
    QCOMPARE(v.view.curBorderItem(), marked);
    QVERIFY(marked->selected && !none->selected);
}

void tst_LmDisplayWidgetChoosers::borderPatternPastTheTable()
{
    View v(samples, library, picture);
    LmMeasureWidget* canvas = v.canvas();
    v.clickTool(LmMeasureBar::eActBorder);
    LmThumbImage* zero = thumbAt(v.view.borderWidget(), 0);
    // On a fresh view the frame's pattern is 0, so the first thumbnail is marked.
    QCOMPARE(v.view.curBorderItem(), zero);
    v.clickTool(LmMeasureBar::eActBorder); // off

    // A number no thumbnail stands for, as a stored shape list could bring.
    canvas->border()->setBorderStyle(eBorderStyle(12));
    v.clickTool(LmMeasureBar::eActBorder);
    // No thumbnail matches, so none is marked and the earlier mark on zero is cleared; the frame
    // is still made the current shape.
    QVERIFY(!v.view.curBorderItem());
    QVERIFY(!zero->selected);
    QCOMPARE(canvas->curShape(), static_cast<LmShape*>(canvas->border()));
    // Any thumbnail then sets a real pattern.
    click(thumbAt(v.view.borderWidget(), eBorderSolid));
    QCOMPARE(canvas->border()->borderStyle, int(eBorderSolid));
}

void tst_LmDisplayWidgetChoosers::compareSample()
{
    // The sample named 03_leaf_cells gets the caption "leaf cells".
    QVERIFY(writePicture(samples + QStringLiteral("/01_onion_skin.png"), QSize(60, 40), Qt::red));
    QVERIFY(writePicture(samples + QStringLiteral("/03_leaf_cells.jpg"), QSize(80, 60), Qt::green));
    View v(samples, library, picture);
    v.clickTool(LmMeasureBar::eActCompare);
    // The comparison chooser becomes the active widget and the property panel hides.
    QCOMPARE(v.view.curActiveWidget, v.view.compareWidget());
    QVERIFY(!v.view.propWidget->isVisibleTo(&v.view));
    QCOMPARE(v.view.sampleList().size(), 2);
    QVERIFY(v.view.libraryList().isEmpty());
    // Two thumbnails and one label: with no saved pictures only one label is found, against two
    // when both folders hold pictures.
    QCOMPARE(v.view.compareWidget()->findChildren<LmThumbImage*>().size(), 2);
    QCOMPARE(v.view.compareWidget()->findChildren<QLabel*>().size(), 1); // no empty part
    QVERIFY(!v.view.isFrozen());

    LmThumbImage* leaf = compareThumb(v.view, true, 1);
    QVERIFY(leaf);
    // The thumbnail's image is read off the thread; the click waits for it.
    QTRY_VERIFY_WITH_TIMEOUT(!leaf->image.isNull(), LmTestTime::ms(10000));
    click(leaf);
    // The comparison layout and its caption exist at once after the click, while the picture
    // itself is still being read.
    QVERIFY(v.view.compareLayout());
    QCOMPARE(v.view.choosers().compareLabel()->text(), QStringLiteral("leaf cells"));
    QTRY_VERIFY_WITH_TIMEOUT(compareRead(v.view), LmTestTime::ms(10000));
    QCOMPARE(v.view.choosers().compareImageWidget()->image.size(), QSize(80, 60));
    QVERIFY(leaf->selected);
    // Beside the annotated picture, sharing the row equally.
    QCOMPARE(v.view.imageLayout->count(), 2);
    // The comparison layout is the second item of the picture row, both items with stretch 1.
    QCOMPARE(v.view.imageLayout->itemAt(1)->layout(), static_cast<QLayout*>(v.view.compareLayout()));
    QCOMPARE(v.view.imageLayout->stretch(0), 1);
    QCOMPARE(v.view.imageLayout->stretch(1), 1);
    const LmImageWidget* compared = v.view.choosers().compareImageWidget();
    // Polled because the widths settle only after the layout runs; they must match within a pixel.
    QTRY_VERIFY2(qAbs(compared->width() - v.view.imageWidget->width()) <= 1,
                 qPrintable(QStringLiteral("%1 %2").arg(compared->width()).arg(v.view.imageWidget->width())));
    QVERIFY(!v.view.isFrozen());
}

void tst_LmDisplayWidgetChoosers::compareReclickAndReplace()
{
    QVERIFY(writePicture(samples + QStringLiteral("/03_leaf_cells.jpg"), QSize(80, 60), Qt::green));
    QVERIFY(writePicture(library + QStringLiteral("/IMG_1.png"), QSize(30, 90), Qt::blue));
    View v(samples, library, picture);
    v.clickTool(LmMeasureBar::eActCompare);
    QCOMPARE(v.view.libraryList().size(), 1);
    QCOMPARE(v.view.libraryList().at(0).name, QStringLiteral("IMG_1"));
    // Both folders hold a picture, so two labels and two thumbnails.
    QCOMPARE(v.view.compareWidget()->findChildren<QLabel*>().size(), 2);
    QCOMPARE(v.view.compareWidget()->findChildren<LmThumbImage*>().size(), 2);
    LmThumbImage* leaf = compareThumb(v.view, true, 0);
    LmThumbImage* saved = compareThumb(v.view, false, 0);
    QVERIFY(leaf && saved);
    click(leaf);
    // QPointer turns null if the widget is deleted, so the later compare shows the same widget is
    // reused.
    QPointer<LmImageWidget> shown = v.view.choosers().compareImageWidget();
    QVERIFY(shown);
    QTRY_VERIFY_WITH_TIMEOUT(compareRead(v.view), LmTestTime::ms(10000));
    QCOMPARE(shown->image.size(), QSize(80, 60));

    // The one shown again: nothing, not even a reload.
    v.view.choosers().compareImageWidget()->image = QImage();
    click(leaf);
    QVERIFY(!v.view.choosers().compareOpener()->isBusy());
    QVERIFY(v.view.choosers().compareImageWidget()->image.isNull());

    // Another one: same column, new picture and caption.
    click(saved);
    // The same widget takes the new picture and the row still has two items.
    QCOMPARE(v.view.choosers().compareImageWidget(), shown.data());
    QCOMPARE(v.view.imageLayout->count(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(compareRead(v.view), LmTestTime::ms(10000));
    QCOMPARE(v.view.choosers().compareImageWidget()->image.size(), QSize(30, 90));
    QCOMPARE(v.view.choosers().compareLabel()->text(), QStringLiteral("IMG_1"));
    QVERIFY(saved->selected);
    QVERIFY(!leaf->selected);
}

void tst_LmDisplayWidgetChoosers::compareClose()
{
    QVERIFY(writePicture(samples + QStringLiteral("/03_leaf_cells.jpg"), QSize(80, 60), Qt::green));
    View v(samples, library, picture);
    v.clickTool(LmMeasureBar::eActCompare);
    LmThumbImage* leaf = compareThumb(v.view, true, 0);
    click(leaf);
    QPointer<LmImageWidget> shown = v.view.choosers().compareImageWidget();
    QPointer<QLabel> caption = v.view.choosers().compareLabel();
    QPushButton* close = closeButton(v.view);
    QVERIFY(close);
    // 36 x 36 at window ratio 1.
    QCOMPARE(close->size(), QSize(36, 36));

    // Closing removes the comparison, clears the active widget, the panel title, the mark and the
    // current compare item.
    QTest::mouseClick(close, Qt::LeftButton);
    QVERIFY(!v.view.compareLayout());
    QCOMPARE(v.view.imageLayout->count(), 1);
    QVERIFY(!v.view.curActiveWidget);
    QVERIFY(title(v.view).isEmpty());
    QVERIFY(!leaf->selected);
    QVERIFY(!v.view.curCompareItem());
    // Deleted widgets go only when DeferredDelete events run; sending them here lets the QPointers
    // turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!shown && !caption);
    // The compare tool stays on: the next click only turns it off.
    QCOMPARE(v.view.measureBar->curAct, int(LmMeasureBar::eActCompare));
    v.clickTool(LmMeasureBar::eActCompare);
    // -1: no tool is on.
    QCOMPARE(v.view.measureBar->curAct, -1);
    QVERIFY(!v.view.curActiveWidget);

    // Open again: the same chooser; a comparison comes back.
    v.clickTool(LmMeasureBar::eActCompare);
    // Reopening shows the same chooser object, and clicking the kept thumbnail brings a comparison
    // back.
    QCOMPARE(v.view.curActiveWidget, v.view.compareWidget());
    click(leaf);
    QVERIFY(v.view.compareLayout());
    // Any tool that turns compare off closes it.
    v.clickTool(LmMeasureBar::eActLine);
    QVERIFY(!v.view.compareLayout());
}

void tst_LmDisplayWidgetChoosers::compareClosedByOtherActs_data()
{
    QTest::addColumn<QString>("act");
    QTest::newRow("cancel") << QStringLiteral("cancel");
    QTest::newRow("shape selected") << QStringLiteral("select");
}

void tst_LmDisplayWidgetChoosers::compareClosedByOtherActs()
{
    QFETCH(QString, act);
    QVERIFY(writePicture(samples + QStringLiteral("/03_leaf_cells.jpg"), QSize(80, 60), Qt::green));
    View v(samples, library, picture);
    LmMeasureWidget* canvas = v.canvas();
    // A line made before comparing gives the select row a shape to pick; no properties are passed.
    canvas->createShape(eShapeLine, nullptr);
    LmShape* line = canvas->curShape();
    QVERIFY(line);
    v.clickTool(LmMeasureBar::eActCompare);
    click(compareThumb(v.view, true, 0));
    QVERIFY(v.view.compareLayout());

    // Each turns the compare tool off, and that closes the comparison.
    if (act == QLatin1String("cancel"))
        v.view.cancelBtn->click();
    else
        canvas->setCurShape(line);
    // Either route must remove the comparison layout and leave the tool off compare, without
    // pinning which tool follows.
    QVERIFY(!v.view.compareLayout());
    QCOMPARE(v.view.imageLayout->count(), 1);
    QVERIFY(v.view.measureBar->curAct != LmMeasureBar::eActCompare);
}

void tst_LmDisplayWidgetChoosers::compareEmpty()
{
    // The samples folder exists but is empty, and the library folder does not exist.
    View v(samples, dir.filePath(QStringLiteral("no such folder")), picture);
    v.clickTool(LmMeasureBar::eActCompare);
    QVERIFY(v.view.compareWidget());
    QCOMPARE(v.view.curActiveWidget, v.view.compareWidget());
    // No tables, labels or thumbnails at all, yet the chooser is active and titled.
    QVERIFY(v.view.compareWidget()->findChildren<QWidget*>().isEmpty());
    QCOMPARE(title(v.view), QStringLiteral("COMPARE"));
}

void tst_LmDisplayWidgetChoosers::compareListsOnlyPictures()
{
    // Only regular picture files; a broken one lists, shows nothing and opens empty.
    QVERIFY(writePicture(library + QStringLiteral("/IMG_2.jpg"), QSize(50, 50), Qt::yellow));
    // The link to IMG_2, a folder named like a picture and a text file holding PNG data must all
    // be left out.
    QVERIFY(QFile::link(library + QStringLiteral("/IMG_2.jpg"), library + QStringLiteral("/link.jpg")));
    QVERIFY(QDir().mkpath(library + QStringLiteral("/folder.jpg")));
    QVERIFY(QImage(5, 5, QImage::Format_RGB32).save(library + QStringLiteral("/notes.txt"), "PNG"));
    // A file that starts with a few bytes and then plain text, so no picture can be read from it.
    QFile broken(library + QStringLiteral("/IMG_0.jpg"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("\xff\xd8\xff\xe0 not really a picture");
    QVERIFY(broken.flush());
    // A minute older than IMG_2, so the newest-first order can be checked.
    QVERIFY(broken.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    broken.close();

    View v(samples, library, picture);
    v.clickTool(LmMeasureBar::eActCompare);
    // Only IMG_2 and the broken IMG_0 are listed.
    QCOMPARE(v.view.libraryList().size(), 2);
    QCOMPARE(v.view.libraryList().at(0).name, QStringLiteral("IMG_2")); // newest first
    QCOMPARE(v.view.libraryList().at(1).name, QStringLiteral("IMG_0"));
    QCOMPARE(v.view.compareWidget()->findChildren<LmThumbImage*>().size(), 2);
    // Saved id 1 is IMG_0, second in newest-first order.
    LmThumbImage* bad = compareThumb(v.view, false, 1);
    QVERIFY(bad);
    // Waits until loading is done, so the null image below is a failed read and not one still
    // pending.
    QTRY_VERIFY_WITH_TIMEOUT(compareRead(v.view), LmTestTime::ms(10000));
    QVERIFY(bad->image.isNull());
    QVERIFY(!compareThumb(v.view, false, 0)->image.isNull());
    // The broken picture still opens a comparison, with its name as caption and an empty image.
    click(bad);
    QVERIFY(v.view.compareLayout());
    QTRY_VERIFY_WITH_TIMEOUT(compareRead(v.view), LmTestTime::ms(10000));
    QVERIFY(v.view.choosers().compareImageWidget()->image.isNull());
    QCOMPARE(v.view.choosers().compareLabel()->text(), QStringLiteral("IMG_0"));
}

// QTEST_MAIN makes the application and runs the slots; the moc include is needed because Q_OBJECT
// is declared in this .cpp.
QTEST_MAIN(tst_LmDisplayWidgetChoosers)
#include "tst_lmdisplaywidgetchoosers.moc"
