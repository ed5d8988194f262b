/*
 * Drives LmDisplayWidget through Qt Test in its two modes: live, where camera frames keep arriving
 * until an edit freezes the view, and picture, where an opened file is annotated and written back.
 * Each test builds a view, acts through onBarActionClicked, the canvas or real mouse clicks, and
 * then checks freezing, tool panels, the files written, the clipboard or the print output. The
 * askSaveName hook stands in for the file dialog. Real modal dialogs are closed by zero-delay
 * timers that fire inside the dialog's own event loop. initTestCase must run first, since it
 * points HOME at a temporary folder and loads the string map the captions read.
 */
#include "annotation/lmborder.h"
#include "annotation/lmexifmanager.h"
#include "annotation/lmmeasurebar.h"
#include "annotation/lmmeasurefontwidget.h"
#include "annotation/lmmeasurelinestylewidget.h"
#include "annotation/lmmeasurelinewidthwidget.h"
#include "annotation/lmtoolbutton.h"
#include "annotation/lmmeasurepropwidget.h"
#include "annotation/lmmeasurewidget.h"
#include "annotation/lmshape.h"
#include "annotation/lmshapefactory.h"
#include "annotation/shapeproperty.h"
#include "core/globals.h"
#include "core/maploader.h"
#include "tests/testtime.h"
#include "widgets/lmpanel.h"
#include "widgets/lmpanelwidget.h"
#include "widgets/lmtablewidget.h"
#include "widgets/panelhead.h"
#include "picture/lmdisplaywidget.h"
#include "picture/lmmimagewidget.h"
#include "picture/lmthumbmanager.h"
#include "tests/picture/exiftoolcheck.h"
#include "tests/picture/exiv2testlog.h"


#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFileDialog>
#include <QFile>
#include <QImageReader>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QStandardPaths>
#include <QPrinter>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <vector>

#include <csignal>
#include <memory>
#include <pwd.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Default live-frame size: 320 × 240 packed RGB888 pixels, which is 230400 bytes per frame.
constexpr int kFrameW = 320;
constexpr int kFrameH = 240;

// A camera frame: a colour ramp that differs with seed.
std::vector<uchar> makeFrame(int seed, int w = kFrameW, int h = kFrameH)
{
    // Packed RGB with no row padding, indexed as (y*w + x)*3; sizes are computed in size_t before
    // multiplying.
    std::vector<uchar> frame(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uchar* p = &frame[(size_t(y) * w + x) * 3];
            // Each channel is a known function of x, y and seed. For seed 1 at (5,7) this gives
            // R=6, G=15 and B=40, the pixel newViewIsLive expects; seed 9 at (0,0) gives
            // (9,9,104), since 360 % 256 = 104.
            p[0] = uchar((x + seed) % 256);
            p[1] = uchar((y * 2 + seed) % 256);
            p[2] = uchar((seed * 40) % 256);
        }
    return frame;
}

// While it lives, an administrator's process acts with nobody's rights, as a pupil's
// would, so that folder permissions hold; for anyone else it changes nothing.
class NobodysRights
{
public:
    // Switches only the effective uid, and only when it is 0, an account "nobody" exists and
    // seteuid succeeds; otherwise m_switched stays false and the destructor does nothing. The real
    // uid stays 0, which is what lets seteuid(0) succeed later.
    NobodysRights()
    {
        const passwd* nobody = ::getpwnam("nobody");
        if (::geteuid() == 0 && nobody && ::seteuid(nobody->pw_uid) == 0)
            m_switched = true;
    }
    ~NobodysRights()
    {
        // If the rights cannot be taken back, the whole run stops, so no later test runs with the
        // wrong user.
        if (m_switched && ::seteuid(0) != 0)
            qFatal("cannot take the administrator's rights back");
    }
    // Not copyable, so exactly one object owns the switch and restores it once.
    NobodysRights(const NobodysRights&) = delete;
    NobodysRights& operator=(const NobodysRights&) = delete;

private:
    bool m_switched = false;
};
// A detailed camera frame: random colours in cells as large as one pixel of the
// thumbnail, so its thumbnail is as hard to fit as a thumbnail gets.
std::vector<uchar> makeNoisyFrame(int w, int h)
{
    // Each cell is cell × cell pixels. For a 2592-wide camera, cell = 12 and one row of cells is
    // 216 colours, which is the thumbnail width the save test checks; for 1944 wide, cell = 9. The
    // qMax keeps cell at 1 for frames narrower than 216.
    const int cell = qMax(1, w / 216);
    std::vector<uchar> frame(size_t(w) * h * 3);
    // Fixed seed, so every run and every row builds the same picture.
    quint32 seed = 777;
    // One colour per cell column; the +1 covers a last partial cell, e.g. 2592/12 + 1 = 217
    // entries.
    std::vector<quint32> row(size_t(w / cell + 1));
    for (int y = 0; y < h; ++y) {
        // New colours are drawn only on the first line of each band of cells, so every line of a
        // band repeats the same colours and cells come out square.
        if (y % cell == 0) {
            for (quint32& c : row) {
                // Linear congruential step in 32-bit unsigned arithmetic, wrapping modulo 2^32;
                // the shift keeps the upper 24 bits as the colour.
                seed = seed * 1103515245u + 12345u;
                c = seed >> 8;
            }
        }
        // p starts at the beginning of line y and advances by one 3-byte pixel per x.
        uchar* p = &frame[size_t(y) * w * 3];
        for (int x = 0; x < w; ++x, p += 3) {
            const quint32 c = row[size_t(x / cell)];
            // The 24 colour bits are split into bytes: bits 16–23 are red, 8–15 green and 0–7
            // blue, each cut to its low byte by the uchar cast.
            p[0] = uchar(c >> 16);
            p[1] = uchar(c >> 8);
            p[2] = uchar(c);
        }
    }
    return frame;
}

// An unreadable or missing file yields an empty array, so comparing it with expected bytes fails
// instead of throwing.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// How a JPEG of image at quality 100 decodes: the reference for a saved picture.
QImage jpegRoundTrip(const QImage& image, const QString& path)
{
    // A failed write gives a null image, which never equals a real decode. Converting to RGB32
    // makes the comparison ignore the format the reader picks.
    if (!image.save(path, "JPG", 100))
        return QImage();
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

// Print opens a modal preview: turn it down as soon as it runs.
void rejectPreviewSoon()
{
    // A zero-delay timer first runs inside the event loop that the modal preview starts, so
    // activeModalWidget is the preview by then. If no dialog is open, the lambda does nothing.
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
}

// A view at the design size, shown, with one frame in it.
// Stands in for the camera page's adjustment panel; keeps the last one it built.
LmPanel* builtPanel = nullptr;
// Builder handed to the view's constructor. It records the panel it made so tests can check that
// the view placed this very object; the parent passed in owns it.
LmPanel* newPanel(QWidget* parent)
{
    builtPanel = new LmPanel(QStringLiteral("ADJUST"), parent);
    return builtPanel;
}

struct LiveView {
    // live=false gives picture mode, in which no frame is presented until a file or image is
    // given.
    explicit LiveView(bool live = true)
        : view(live, nullptr, &newPanel)
    {
        // 1600 × 900 is treated as the design size; it is used together with g_windowRatio 1.0
        // from initTestCase.
        view.resize(1600, 900);
        view.show();
        // The frame is kept as a member so its buffer outlives the present() call, which receives
        // only a raw pointer.
        frame = makeFrame(1);
        if (live)
            view.present(frame.data(), kFrameW, kFrameH);
    }
    // Canvas holding the shapes, reached through the image widget.
    LmMeasureWidget* canvas() const { return view.imageWidget->measureWidget; }
    LmDisplayWidget view;
    std::vector<uchar> frame;
};

} // namespace

// Each slot builds its own views; the _data slots feed rows to the slot of the same name.
class tst_LmDisplayWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void newViewIsLive();
    void layoutSizes_data();
    void layoutSizes();
    void freezeTable_data();
    void freezeTable();
    void frozenViewDropsFrames();
    void pasteFreezes();
    void selectionFollowUp();
    void selectionFollowUpInPenMode();
    void regionSelectionKeepsToolPanel();
    void dispatch_data();
    void dispatch();
    void checkedToolDropsSelectionSilently();
    void borderToolShowsItselfOnce();
    void save_data();
    void save();
    void cancelledSaveKeepsEverything();
    void saveDialog_data();
    void saveDialog();
    void failedSaveKeepsDrawing_data();
    void failedSaveKeepsDrawing();
    void saveNeverThroughALink_data();
    void saveNeverThroughALink();
    void pictureModeSaveKeepsFormat();
    void savedPicturesValidate_data();
    void savedPicturesValidate();
    void grayPictureKeepsDrawingColours_data();
    void grayPictureKeepsDrawingColours();
    void pictureModeFailedSaveKeepsOriginal_data();
    void pictureModeFailedSaveKeepsOriginal();
    void suggestedName();
    void cancel_data();
    void cancel();
    void regionCopy();
    void printRect_data();
    void printRect();
    void printToPdf();
    void printPreview();
    void printJob_data();
    void printJob();

private:
    // Temporary home for the whole run; its folder exists until the test object is destroyed,
    // after every slot has run.
    QTemporaryDir home;
};

void tst_LmDisplayWidget::initTestCase()
{
    // The live save makes the picture folder under Documents: keep it in the test's own home.
    QVERIFY(home.isValid());
    // Set before any view exists, so pictureFolder() and the live save's folder creation resolve
    // under the temporary home.
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
    // Scale factor the view's sizes are multiplied by; 1.0 keeps design sizes for every test
    // except layoutSizes.
    g_windowRatio = 1.0f;
    // Loads localized strings with the C locale; some tests then insert their own caption entries
    // through MapLoader::instance().insert.
    MapLoader::instance().init(QCoreApplication::applicationDirPath(), QLocale::c());
}

void tst_LmDisplayWidget::newViewIsLive()
{
    LiveView v;
    // A fresh live view shows frames at once, with no save or cancel button offered.
    QVERIFY(!v.view.isFrozen());
    QVERIFY(v.view.saveBtn->isHidden());
    QVERIFY(v.view.cancelBtn->isHidden());
    // The adjustment panel comes from the builder, first in the side column.
    QVERIFY(v.view.ctrlPanel);
    QCOMPARE(v.view.ctrlPanel, builtPanel);
    auto* column = qobject_cast<LmPanelWidget*>(v.view.ctrlPanel->parentWidget());
    QVERIFY(column);
    // Builder panel first, tool panel second in the side column's layout.
    QCOMPARE(column->panelLayout->indexOf(v.view.ctrlPanel), 0);
    QCOMPARE(column->panelLayout->indexOf(v.view.toolPanel), 1);
    // Seed-1 pixel at (5,7), as worked out in makeFrame: the frame reached the image.
    QCOMPARE(v.view.imageWidget->image.pixel(5, 7), qRgb(6, 15, 40));
    // Cleared so the next check proves that picture mode never calls the builder.
    builtPanel = nullptr;
    LmDisplayWidget picture(false, nullptr, &newPanel);
    QVERIFY(!picture.ctrlPanel);
    QVERIFY(!builtPanel);
    LmDisplayWidget unbuilt(true, nullptr);
    QVERIFY(!unbuilt.ctrlPanel);
    // Without a builder the tool panel moves up to index 0.
    QCOMPARE(qobject_cast<LmPanelWidget*>(unbuilt.toolPanel->parentWidget())->panelLayout->indexOf(unbuilt.toolPanel), 0);
}

void tst_LmDisplayWidget::layoutSizes_data()
{
    QTest::addColumn<float>("ratio");
    QTest::newRow("design size") << 1.0f;
    QTest::newRow("small screen") << 0.75f;
}

void tst_LmDisplayWidget::layoutSizes()
{
    QFETCH(float, ratio);
    // Changed only while the view is built and restored at once, so a failing comparison cannot
    // leave the ratio set for later tests.
    g_windowRatio = ratio;
    // Truncates like an int cast. At 0.75: 330→247, 135→101, 45→33, 30→22, 10→7.
    auto scaled = [&](int n) { return int(float(n) * ratio); };
    LmDisplayWidget view(true, nullptr);
    g_windowRatio = 1.0f;
    QLayout* row = view.layout();
    // The row holds three items: a side column, a nested layout and a right column.
    QCOMPARE(row->count(), 3);
    QWidget* side = row->itemAt(0)->widget();
    QWidget* right = row->itemAt(2)->widget();
    QVERIFY(side && right && row->itemAt(1)->layout());
    QCOMPARE(side->minimumWidth(), scaled(330));
    QCOMPARE(side->maximumWidth(), scaled(330));
    QCOMPARE(right->minimumWidth(), scaled(330));
    QCOMPARE(right->maximumWidth(), scaled(330));
    QCOMPARE(row->contentsMargins(), QMargins(scaled(10), scaled(10), scaled(10), scaled(10)));
    QCOMPARE(view.captionLabel->maximumHeight(), scaled(30));
    for (QPushButton* button : {view.saveBtn, view.cancelBtn}) {
        QCOMPARE(button->minimumSize(), QSize(scaled(135), scaled(45)));
        QCOMPARE(button->maximumSize(), QSize(scaled(135), scaled(45)));
        QCOMPARE(button->styleSheet(), QStringLiteral("QPushButton{background-color:rgb(3, 161, 169);border-radius:5px;}"));
        QCOMPARE(button->parentWidget()->maximumHeight(), scaled(45));
    }
    // Label texts are gathered in button order, save then cancel, skipping empty labels such as
    // icon holders.
    QStringList texts;
    for (QPushButton* button : {view.saveBtn, view.cancelBtn})
        for (QLabel* label : button->findChildren<QLabel*>())
            if (!label->text().isEmpty())
                texts << label->text();
    QCOMPARE(texts, (QStringList{QStringLiteral("SAVE"), QStringLiteral("CANCEL")}));
    QVERIFY(view.saveBtn->findChild<QLabel*>()->styleSheet().contains(QLatin1String(":/images/main/ok.svg")));
}

void tst_LmDisplayWidget::freezeTable_data()
{
    QTest::addColumn<int>("act");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("frozen");
    const char* const names[] = {"line", "arrow", "shape", "text", "pen", "sticker",
                                 "border", "select", "undo", "redo", "compare", "print"};
    // 12 actions × on/off = 24 rows, indexed as the bar's action numbers. Every action freezes the
    // view except 10 (compare) and 11 (print).
    for (int act = 0; act < 12; ++act)
        for (bool checked : {true, false})
            QTest::addRow("%d %s %s", act, names[act], checked ? "on" : "off")
                << act << checked << (act != 10 && act != 11);
    // No action at all leaves the view live.
    QTest::newRow("none") << -1 << false << false;
}

void tst_LmDisplayWidget::freezeTable()
{
    QFETCH(int, act);
    QFETCH(bool, checked);
    QFETCH(bool, frozen);
    LiveView v;
    // The print action opens a modal preview, so a rejection is queued first or the call would not
    // return.
    if (act == LmMeasureBar::eActPrint)
        rejectPreviewSoon();
    v.view.onBarActionClicked(act, checked);
    QCOMPARE(v.view.isFrozen(), frozen);
    QCOMPARE(v.view.cancelBtn->isHidden(), !frozen);

    // Frames show exactly while the view is live.
    const QRgb before = v.view.imageWidget->image.pixel(5, 7);
    std::vector<uchar> next = makeFrame(2);
    v.view.present(next.data(), kFrameW, kFrameH);
    QCOMPARE(v.view.imageWidget->image.pixel(5, 7) == before, frozen);
}

void tst_LmDisplayWidget::frozenViewDropsFrames()
{
    LiveView v;
    const QImage shown = v.view.imageWidget->image.copy();
    // Created straight on the canvas, not through the bar, so freezing must follow the canvas's
    // change itself.
    v.canvas()->createShape(eShapeLine, nullptr); // an edit freezes, whatever made it
    QVERIFY(v.view.isFrozen());
    for (int seed = 2; seed < 5; ++seed) {
        std::vector<uchar> next = makeFrame(seed);
        v.view.present(next.data(), kFrameW, kFrameH);
    }
    QCOMPARE(v.view.imageWidget->image, shown);
    // Unfrozen, the next frame shows at once: nothing dropped was kept for later.
    v.view.onCancelBtnClicked();
    std::vector<uchar> last = makeFrame(9);
    v.view.present(last.data(), kFrameW, kFrameH);
    QCOMPARE(v.view.imageWidget->image.pixel(0, 0), qRgb(9, 9, 104));
}

void tst_LmDisplayWidget::pasteFreezes()
{
    LiveView v;
    QImage pasted(20, 10, QImage::Format_RGB32);
    pasted.fill(Qt::blue);
    QApplication::clipboard()->setImage(pasted);
    // Reads the clipboard image set just above and adds it as one shape.
    v.canvas()->onPasteAction();
    QCOMPARE(v.canvas()->shapes().size(), 1);
    QVERIFY(v.view.isFrozen());
    // Button 8 is undo: enabled because the paste put a step on the undo stack.
    QVERIFY(v.view.measureBar->buttons.value(8)->isEnabled()); // undo follows the stack
}

void tst_LmDisplayWidget::selectionFollowUp()
{
    LiveView v;
    v.canvas()->createShape(eShapeText, nullptr);
    LmShape* text = v.canvas()->curShape();
    QVERIFY(text);
    // A text shape shows the property panel with its font controls.
    QVERIFY(v.view.propWidget->isVisibleTo(&v.view));
    QVERIFY(v.view.propWidget->fontWidget->isVisibleTo(&v.view));
    v.canvas()->createShape(eShapeLine, nullptr);
    // Selecting a line swaps the font controls for the line-style ones.
    QVERIFY(!v.view.propWidget->fontWidget->isVisibleTo(&v.view));
    QVERIFY(v.view.propWidget->lineStyleWidget->isVisibleTo(&v.view));

    // The panel's choice reaches the selected shape as one undoable step.
    LmShape* line = v.canvas()->curShape();
    // Goes through the view's handler, as the panel would, so the change lands on the selected
    // shape and on the undo stack.
    v.view.onShapeColorChanged(QColor(0, 0, 255));
    QCOMPARE(line->color, QColor(0, 0, 255));
    v.canvas()->undo();
    // One undo brings the old colour back, so the change was a single step.
    QVERIFY(line->color != QColor(0, 0, 255));

    v.canvas()->setCurShape(nullptr);
    QVERIFY(!v.view.propWidget->isVisibleTo(&v.view));
    // With no selection the property panel hides and the bar has no current action (-1).
    QCOMPARE(v.view.measureBar->curAct, -1);

    v.canvas()->setCurShape(v.canvas()->border());
    // Selecting the frame band turns the bar to action 6, the border tool.
    QCOMPARE(v.view.measureBar->curAct, 6);
}

// A shape selected or the selection dropped while drawing with the pen leaves the pen on.
void tst_LmDisplayWidget::selectionFollowUpInPenMode()
{
    LiveView v;
    // Enables the bar so its buttons react to the simulated click, which then travels through the
    // bar's own signals instead of a direct call.
    v.view.measureBar->enableMeasureBar(true);
    QTest::mouseClick(v.view.measureBar->buttons.value(LmMeasureBar::eActPen), Qt::LeftButton);
    LmMeasureWidget* canvas = v.canvas();
    QVERIFY(canvas->penMode());
    QCOMPARE(v.view.measureBar->curAct, int(LmMeasureBar::eActPen));
    // Pen mode makes a current pen shape, and the tool head shows that shape's title.
    QVERIFY(canvas->curShape());
    QCOMPARE(v.view.toolPanel->head->titleLabel->text(), canvas->curShape()->title);
    QVERIFY(!v.view.toolPanel->head->isHidden());
    QVERIFY(v.view.propWidget->isVisibleTo(&v.view));

    // Dropping the selection leaves pen mode and the bar as they were, hiding only the properties
    // and the head.
    canvas->setCurShape(nullptr);
    QVERIFY(canvas->penMode());
    QCOMPARE(v.view.measureBar->curAct, int(LmMeasureBar::eActPen));
    QVERIFY(!v.view.propWidget->isVisibleTo(&v.view));
    QVERIFY(v.view.toolPanel->head->isHidden());
}

void tst_LmDisplayWidget::regionSelectionKeepsToolPanel()
{
    LiveView v;
    v.view.measureBar->enableMeasureBar(true);
    QTest::mouseClick(v.view.measureBar->buttons.value(LmMeasureBar::eActSticker), Qt::LeftButton);
    // The sticker tool's chooser is the stamp widget, titled STICKER in the head.
    QCOMPARE(v.view.curActiveWidget, static_cast<QWidget*>(v.view.stampWidget()));
    QCOMPARE(v.view.toolPanel->head->titleLabel->text(), QStringLiteral("STICKER"));
    // A region selection switches the bar to select, yet the sticker chooser and its head stay.
    v.canvas()->setSelection(true);
    QCOMPARE(v.view.measureBar->curAct, int(LmMeasureBar::eActSelect));
    QCOMPARE(v.view.curActiveWidget, static_cast<QWidget*>(v.view.stampWidget()));
    QVERIFY(!v.view.toolPanel->head->isHidden());
    QCOMPARE(v.view.toolPanel->head->titleLabel->text(), QStringLiteral("STICKER"));
}

void tst_LmDisplayWidget::dispatch_data()
{
    // Each row gives the action and check state, an optional tool turned on first, an optional
    // undo, and the expected shape count, current shape kind, chooser, pen mode and region
    // selection.
    QTest::addColumn<int>("act");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<int>("before");     // a tool turned on first, -2 for none
    QTest::addColumn<bool>("undoFirst");
    QTest::addColumn<int>("shapes");      // every view starts with one line
    QTest::addColumn<int>("newKind");     // kind of the current shape, -1 for none
    QTest::addColumn<QString>("chooser");
    QTest::addColumn<bool>("pen");
    QTest::addColumn<bool>("selection");
    const int none = -2;
    const int noKind = -1;
    const QString no;
    QTest::newRow("line on") << 0 << true << none << false << 2 << int(eShapeLine) << no << false << false;
    QTest::newRow("line off") << 0 << false << none << false << 2 << int(eShapeLine) << no << false << false;
    QTest::newRow("arrow") << 1 << true << none << false << 2 << int(eShapeArrow) << no << false << false;
    QTest::newRow("shape on") << 2 << true << none << false << 1 << noKind << "shape" << false << false;
    QTest::newRow("shape off keeps chooser") << 2 << false << 2 << false << 1 << noKind << "shape" << false << false;
    QTest::newRow("text") << 3 << true << none << false << 2 << int(eShapeText) << no << false << false;
    // Pen on keeps the count at 1 while the current shape is a pen shape.
    QTest::newRow("pen on") << 4 << true << none << false << 1 << int(eShapePen) << no << true << false;
    QTest::newRow("pen off") << 4 << false << 4 << false << 1 << noKind << no << false << false;
    QTest::newRow("sticker on") << 5 << true << none << false << 1 << noKind << "stamp" << false << false;
    QTest::newRow("sticker off keeps chooser") << 5 << false << 5 << false << 1 << noKind << "stamp" << false << false;
    QTest::newRow("border on") << 6 << true << none << false << 1 << int(eShapeBorder) << "border" << false << false;
    QTest::newRow("border off keeps chooser") << 6 << false << 6 << false << 1 << int(eShapeBorder) << "border" << false << false;
    QTest::newRow("select on") << 7 << true << none << false << 1 << int(eShapeSelection) << no << false << true;
    QTest::newRow("select off") << 7 << false << 7 << false << 1 << noKind << no << false << false;
    // Undo removes the one starting line, so 0 shapes.
    QTest::newRow("undo") << 8 << false << none << false << 0 << noKind << no << false << false;
    // The row undoes first; redo then restores the line and makes it current.
    QTest::newRow("redo") << 9 << false << none << true << 1 << int(eShapeLine) << no << false << false;
    QTest::newRow("compare on") << 10 << true << none << false << 1 << noKind << "compare" << false << false;
    QTest::newRow("compare off") << 10 << false << 10 << false << 1 << noKind << no << false << false;
    QTest::newRow("print") << 11 << false << none << false << 1 << noKind << no << false << false;
    // -1 and the unknown act 12 both clear a chooser that an earlier tool had opened.
    QTest::newRow("no act clears the chooser") << -1 << false << 5 << false << 1 << noKind << no << false << false;
    QTest::newRow("unknown act clears the chooser") << 12 << true << 2 << false << 1 << noKind << no << false << false;
}

void tst_LmDisplayWidget::dispatch()
{
    QFETCH(int, act);
    QFETCH(bool, checked);
    QFETCH(int, before);
    QFETCH(bool, undoFirst);
    QFETCH(int, shapes);
    QFETCH(int, newKind);
    QFETCH(QString, chooser);
    QFETCH(bool, pen);
    QFETCH(bool, selection);
    LiveView v;
    LmMeasureWidget* canvas = v.canvas();
    // Every row starts from one line with nothing selected.
    canvas->createShape(eShapeLine, nullptr);
    canvas->setCurShape(nullptr);
    if (undoFirst)
        canvas->undo();
    // -2 means no earlier tool; otherwise that tool is turned on first, so the "off" rows turn off
    // an active tool.
    if (before != -2)
        v.view.onBarActionClicked(before, true);
    // Queued before the print action so its modal preview closes.
    if (act == LmMeasureBar::eActPrint)
        rejectPreviewSoon();

    v.view.onBarActionClicked(act, checked);
    QCOMPARE(canvas->shapes().size(), shapes);
    QCOMPARE(canvas->curShape() ? int(canvas->curShape()->shapeType) : -1, newKind);
    // A border row must select the canvas's own frame band, not a new shape.
    if (newKind == eShapeBorder)
        QCOMPARE(canvas->curShape(), static_cast<LmShape*>(canvas->border()));
    const QMap<QString, QWidget*> choosers{{QStringLiteral("shape"), v.view.shapeWidget()},
                                           {QStringLiteral("stamp"), v.view.stampWidget()},
                                           {QStringLiteral("border"), v.view.borderWidget()},
                                           {QStringLiteral("compare"), v.view.compareWidget()}};
    // An empty chooser name means no chooser widget may be active.
    QWidget* expected = chooser.isEmpty() ? nullptr : choosers.value(chooser);
    // Guards against a name in the data that is missing from the map.
    QVERIFY(chooser.isEmpty() || expected);
    QCOMPARE(v.view.curActiveWidget, expected);
    // The head must be hidden only when nothing calls for it: no chooser, no line, arrow or text
    // tool, and no current shape.
    if (!expected && act != LmMeasureBar::eActLine && act != LmMeasureBar::eActArrow && act != LmMeasureBar::eActText
        && newKind == -1)
        QVERIFY(v.view.toolPanel->head->isHidden());
    QCOMPARE(canvas->penMode(), pen);
    QCOMPARE(canvas->selection() != nullptr, selection);
}

// Turning a tool on drops the selection without telling the view; turning one off keeps it.
void tst_LmDisplayWidget::checkedToolDropsSelectionSilently()
{
    LiveView v;
    LmMeasureWidget* canvas = v.canvas();
    canvas->createShape(eShapeArrow, nullptr);
    LmShape* arrow = canvas->curShape();
    QVERIFY(arrow);
    QSignalSpy selected(canvas, &LmMeasureWidget::shapeSelected);
    // Turning the sticker tool off leaves the arrow selected.
    v.view.onBarActionClicked(LmMeasureBar::eActSticker, false);
    QCOMPARE(canvas->curShape(), arrow);
    v.view.onBarActionClicked(LmMeasureBar::eActSticker, true);
    // Turning it on deselects the arrow without a shapeSelected signal, which the spy counts as 0.
    QVERIFY(!canvas->curShape());
    QVERIFY(!arrow->selected);
    QCOMPARE(selected.count(), 0);
    QCOMPARE(v.view.curActiveWidget, static_cast<QWidget*>(v.view.stampWidget()));
}

// One press of the border tool selects the frame, and the view follows that selection
// once: it never selects the frame again from there, which would show the tool twice.
void tst_LmDisplayWidget::borderToolShowsItselfOnce()
{
    // Registered so QSignalSpy can store these enum arguments and qvariant_cast them back.
    qRegisterMetaType<LmDisplayToolController::Properties>();
    qRegisterMetaType<LmDisplayToolController::Chooser>();
    LiveView v;
    v.view.measureBar->enableMeasureBar(true);
    LmMeasureWidget* canvas = v.canvas();
    QSignalSpy selected(canvas, &LmMeasureWidget::shapeSelected);
    QSignalSpy chooser(&v.view.tools(), &LmDisplayToolController::chooserShown);
    QSignalSpy properties(&v.view.tools(), &LmDisplayToolController::propertiesShown);
    // Two rounds, each checking that the counts rise by exactly one, so each press shows the
    // chooser and properties once.
    for (int press = 1; press <= 2; ++press) {
        QTest::mouseClick(v.view.measureBar->buttons.value(LmMeasureBar::eActBorder), Qt::LeftButton);
        QCOMPARE(v.view.measureBar->curAct, int(LmMeasureBar::eActBorder));
        QCOMPARE(canvas->curShape(), static_cast<LmShape*>(canvas->border()));
        QCOMPARE(v.view.curActiveWidget, static_cast<QWidget*>(v.view.borderWidget()));
        // The frame band shows line width but not line style.
        QVERIFY(v.view.propWidget->lineWidthWidget->isVisibleTo(&v.view));
        QVERIFY(!v.view.propWidget->lineStyleWidget->isVisibleTo(&v.view));
        QCOMPARE(selected.count(), press);
        QCOMPARE(chooser.count(), press);
        QCOMPARE(chooser.last().at(0).value<LmDisplayToolController::Chooser>(),
                 LmDisplayToolController::Chooser::Border);
        QCOMPARE(properties.count(), press);
        // Off again: the chooser stays, the next press selects the frame anew.
        QTest::mouseClick(v.view.measureBar->buttons.value(LmMeasureBar::eActBorder), Qt::LeftButton);
        // The second click unchecks the tool; the next round's press must select the frame again.
        QCOMPARE(v.view.measureBar->curAct, int(LmMeasureBar::kNoAct));
    }
}

void tst_LmDisplayWidget::save_data()
{
    // answer is what the dialog hook returns; written is the file name expected on disk.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("written");
    QTest::newRow("as the dialog adds it") << QStringLiteral("IMG_1.JPG") << QStringLiteral("IMG_1.JPG");
    // A name without a suffix is saved with .JPG appended.
    QTest::newRow("bare name") << QStringLiteral("IMG_2") << QStringLiteral("IMG_2.JPG");
}

void tst_LmDisplayWidget::save()
{
    QFETCH(QString, answer);
    QFETCH(QString, written);
    QTemporaryDir dir;
    LiveView v;
    QString suggestion;
    // Replaces the file dialog: records the suggested path and answers with a path in the test's
    // folder.
    v.view.askSaveName = [&](QWidget*, const QString& s) {
        suggestion = s;
        return dir.filePath(answer);
    };
    // Action 0 unchecked still adds a line and freezes, as the "line off" row of dispatch shows.
    v.view.onBarActionClicked(0, false); // a line
    QVERIFY(v.view.isFrozen());
    // annotatedImage() has the shapes drawn into the picture; the shown image does not.
    const QImage expected = v.view.annotatedImage();
    QVERIFY(expected != v.view.imageWidget->image); // the line is in it

    v.view.onSaveBtnClicked();
    // The suggestion lies under the picture folder with the IMG_ prefix, and saving creates that
    // folder.
    QVERIFY(suggestion.startsWith(LmDisplayWidget::pictureFolder() + QStringLiteral("/IMG_")));
    QVERIFY(QDir(LmDisplayWidget::pictureFolder()).exists());
    const QString path = dir.filePath(written);
    QImageReader reader(path);
    // Checks the real encoding from the file's contents, whatever its suffix.
    reader.setDecideFormatFromContent(true);
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    // Quality 100: the file decodes exactly as the burned picture written at 100.
    QCOMPARE(QImage(path).convertToFormat(QImage::Format_RGB32),
             jpegRoundTrip(expected, dir.filePath(QStringLiteral("reference.jpg"))));
    // A 320-wide frame gets a stored thumbnail 216 pixels wide.
    QCOMPARE(storedThumbnail(path).width(), 216);

    // After a successful save the shapes are gone and frames flow again.
    QVERIFY(v.canvas()->shapes().isEmpty());
    QVERIFY(!v.view.isFrozen());
    QCOMPARE(v.view.imageWidget->image, expected); // shown until the next frame
    std::vector<uchar> next = makeFrame(3);
    v.view.present(next.data(), kFrameW, kFrameH);
    // The seed-3 frame gives (3,3,120) at (0,0), since 3 × 40 = 120.
    QCOMPARE(v.view.imageWidget->image.pixel(0, 0), qRgb(3, 3, 120));
}

void tst_LmDisplayWidget::cancelledSaveKeepsEverything()
{
    LiveView v;
    // An empty string from the hook means the user cancelled.
    v.view.askSaveName = [](QWidget*, const QString&) { return QString(); };
    v.view.onBarActionClicked(1, false);
    v.view.onSaveBtnClicked();
    // The arrow (action 1) stays and the view stays frozen.
    QCOMPARE(v.canvas()->shapes().size(), 1);
    QVERIFY(v.view.isFrozen());
    QVERIFY(!v.canvas()->curShape()); // save first drops the selection
}

void tst_LmDisplayWidget::saveDialog_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("a bare name typed") << true;
    QTest::newRow("cancelled") << false;
}

void tst_LmDisplayWidget::saveDialog()
{
    QFETCH(bool, accept);
    QTemporaryDir dir;
    // Uses the real QFileDialog, which the timer below inspects while it runs modally.
    LiveView v; // no seam: the real dialog
    v.view.onBarActionClicked(0, false);
    QString suffix, selected;
    QStringList filters;
    bool hidesDetails = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Read while the dialog is open: default suffix, filters, option and the preselected file.
        suffix = dialog->defaultSuffix();
        filters = dialog->nameFilters();
        hidesDetails = dialog->testOption(QFileDialog::HideNameFilterDetails);
        selected = dialog->selectedFiles().value(0);
        if (!accept) {
            dialog->reject();
            return;
        }
        dialog->selectFile(dir.filePath(QStringLiteral("IMG_typed")));
        // accept is called through the meta-object once selectFile has set the typed bare name.
        QMetaObject::invokeMethod(dialog, "accept"); // a public slot of QDialog
    });
    v.view.onSaveBtnClicked();
    QCOMPARE(suffix, QStringLiteral("JPG"));
    QCOMPARE(filters, QStringList{QStringLiteral("*.JPG")});
    QVERIFY(hidesDetails);
    QVERIFY(QFileInfo(selected).fileName().startsWith(QStringLiteral("IMG_")));
    QCOMPARE(QFileInfo(selected).absolutePath(), LmDisplayWidget::pictureFolder());
    // Accepted: the bare name was saved with .JPG appended. Rejected: nothing was written.
    QCOMPARE(QFile::exists(dir.filePath(QStringLiteral("IMG_typed.JPG"))), accept);
    QCOMPARE(v.view.isFrozen(), !accept);
    // An accepted save clears the line; a cancelled one keeps it and the freeze.
    QCOMPARE(v.canvas()->shapes().size(), accept ? 0 : 1);
}

void tst_LmDisplayWidget::failedSaveKeepsDrawing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    const QString notSaved = QStringLiteral("Not saved");
    // A folder that is a file cannot be written into, not even by the administrator.
    QTest::newRow("folder is a file") << QStringLiteral("blocker/IMG_3.JPG") << notSaved;
    // gif is given as a suffix with no writer for it.
    QTest::newRow("suffix without a writer") << QStringLiteral("IMG_4.gif") << notSaved;
    QTest::newRow("folder deleted while running") << QStringLiteral("gone/IMG_5.JPG") << notSaved;
    // A file size limit fails the write the way a full disk does.
    QTest::newRow("disk full") << QStringLiteral("full/IMG_6.JPG") << QStringLiteral("Disk full");
    // locked/ is made read and execute only for its owner and for others, with no write bit.
    QTest::newRow("read-only folder") << QStringLiteral("locked/IMG_7.JPG") << QStringLiteral("Read-only");
}

void tst_LmDisplayWidget::failedSaveKeepsDrawing()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QTemporaryDir dir;
    {
        QFile blocker(dir.filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("gone")));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("full")));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("locked")));
    QVERIFY(QFile::setPermissions(dir.filePath(QStringLiteral("locked")),
                                  QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                      | QFileDevice::ExeOther));
    // Caption strings for the three failure ids, so the expected captions match any locale.
    MapLoader::instance().insert(QStringLiteral("id_save_failed"), QStringLiteral("Not saved"), false);
    MapLoader::instance().insert(QStringLiteral("id_save_failed_full"), QStringLiteral("Disk full"), false);
    MapLoader::instance().insert(QStringLiteral("id_save_failed_readonly"), QStringLiteral("Read-only"), false);
    LiveView v;
    // Set so the last step can show the caption coming back after an action.
    v.view.captionLabel->setText(QStringLiteral("Live"));
    const QString path = dir.filePath(name);
    v.view.askSaveName = [&](QWidget*, const QString&) { return path; };
    // A line and an arrow, so 2 shapes must survive the failed save.
    v.view.onBarActionClicked(0, false);
    v.view.onBarActionClicked(1, false);
    const QImage shown = v.view.imageWidget->image.copy();
    // Removed after the view exists, so the folder is missing only at save time.
    QVERIFY(QDir(dir.filePath(QStringLiteral("gone"))).removeRecursively());

    // Both warnings the failed save logs are declared beforehand, so they are not taken as
    // unexpected output.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Picture not written")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Save failed")));
    const bool full = name.startsWith(QLatin1String("full/"));
    rlimit limit{};
    QVERIFY(::getrlimit(RLIMIT_FSIZE, &limit) == 0);
    // With the signal ignored, going past the size limit makes the write fail with an error
    // instead of killing the process. The old handler is restored below.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    if (full) {
        rlimit small = limit;
        // Far smaller than any JPEG, so the write always stops early.
        small.rlim_cur = 16;
        QVERIFY(::setrlimit(RLIMIT_FSIZE, &small) == 0);
    }
    {
        // The administrator may write anywhere: the read-only folder is tried with a
        // pupil's rights, in a test folder they may enter.
        std::unique_ptr<NobodysRights> pupil;
        if (name.startsWith(QLatin1String("locked/"))) {
            // The test folder is opened to others (read and execute) so that "nobody" can reach
            // locked/; rights drop only for that row.
            QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                          | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                          | QFileDevice::ExeOther));
            pupil = std::make_unique<NobodysRights>();
        }
        // The block ends right after the save, so rights are back before the limits are restored
        // and the checks run.
        v.view.onSaveBtnClicked();
    }
    // Restored before the checks, so any later writes are no longer limited.
    QVERIFY(::setrlimit(RLIMIT_FSIZE, &limit) == 0);
    std::signal(SIGXFSZ, oldSignal);
    QVERIFY(!QFile::exists(path));
    QCOMPARE(v.view.captionLabel->text(), caption); // shown on the page, with the reason
    QCOMPARE(v.canvas()->shapes().size(), 2);
    QVERIFY(v.view.isFrozen());
    // The shown image must not be replaced by the burned copy, or the live shapes would be drawn
    // over it a second time.
    QCOMPARE(v.view.imageWidget->image, shown); // not the burned copy: shapes would show twice
    std::vector<uchar> next = makeFrame(4);
    // Still frozen, so this frame is dropped.
    v.view.present(next.data(), kFrameW, kFrameH);
    QCOMPARE(v.view.imageWidget->image, shown);
    QCOMPARE(v.view.captionLabel->text(), caption); // until the next action
    // Action 2 (shape) puts back the caption that was there before the failure.
    v.view.onBarActionClicked(2, false);
    QCOMPARE(v.view.captionLabel->text(), QStringLiteral("Live"));
}

void tst_LmDisplayWidget::saveNeverThroughALink_data()
{
    QTest::addColumn<bool>("live");
    QTest::addColumn<bool>("dangling");
    // Three cases: in picture mode the opened file is replaced by a link after opening; in live
    // mode a link sits at the chosen name, pointing to an existing or to a missing target.
    QTest::newRow("opened picture replaced by a link") << false << false;
    QTest::newRow("link at the live save's name") << true << false;
    QTest::newRow("dangling link at the live save's name") << true << true;
}

// A link where the picture goes: not saved, and said so; the link's target stays as it
// was and the drawing stays for another try.
void tst_LmDisplayWidget::saveNeverThroughALink()
{
    QFETCH(bool, live);
    QFETCH(bool, dangling);
    QTemporaryDir dir;
    // home/ is the link target's folder, so the top folder holds exactly home/ and IMG_8.JPG.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("home")));
    const QString document = dir.filePath(QStringLiteral("home/letter.txt"));
    // In the dangling row the target file is never created.
    if (!dangling) {
        QFile f(document);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("a letter");
    }
    const QString path = dir.filePath(QStringLiteral("IMG_8.JPG"));
    MapLoader::instance().insert(QStringLiteral("id_save_failed"), QStringLiteral("Not saved"), false);
    LiveView v(live);
    if (live) {
        QVERIFY(QFile::link(document, path));
        v.view.askSaveName = [&](QWidget*, const QString&) { return path; };
    } else {
        QImage original(120, 80, QImage::Format_RGB32);
        original.fill(QColor(30, 160, 60));
        QVERIFY(original.save(path));
        // Picture mode opens the real PNG at path.
        v.view.present(path);
    }
    v.view.onBarActionClicked(0, false);
    v.view.onBarActionClicked(1, false);
    // Count taken now, to show that the failure kept every shape.
    const int shapes = v.canvas()->shapes().size();
    QVERIFY(v.view.isFrozen());
    if (!live) {
        // Between opening and saving.
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::link(document, path));
    }
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Picture not written")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Save failed")));
    v.view.onSaveBtnClicked();
    QCOMPARE(v.view.captionLabel->text(), QStringLiteral("Not saved"));
    QCOMPARE(v.canvas()->shapes().size(), shapes);
    QVERIFY(v.view.isFrozen());
    // The link still points where it did, so it was not replaced.
    QCOMPARE(QFileInfo(path).symLinkTarget(), document);
    if (dangling) {
        QVERIFY(!QFileInfo::exists(document));
    } else {
        QFile f(document);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("a letter"));
    }
    // Exactly two entries, home/ and the link: no temporary or stray file is left beside them.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(), 2);
}

void tst_LmDisplayWidget::pictureModeSaveKeepsFormat()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("leaf.png"));
    QImage original(120, 80, QImage::Format_RGB32);
    original.fill(QColor(30, 160, 60));
    QVERIFY(original.save(path));

    LiveView v(false);
    // Picture mode must write back to its own path; calling the hook aborts the run.
    v.view.askSaveName = [](QWidget*, const QString&) {
        qFatal("picture mode must not ask for a name");
        return QString();
    };
    v.view.present(path);
    // The opened path is remembered as the save target.
    QCOMPARE(v.view.imagePath, path);
    v.view.onBarActionClicked(0, false);
    QVERIFY(v.view.isFrozen());
    const QImage expected = v.view.annotatedImage();
    v.view.onSaveBtnClicked();

    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    // Written in its own PNG format despite the live default of JPEG.
    QCOMPARE(reader.format(), QByteArray("png"));
    // PNG is lossless, so the file must equal the annotated picture exactly.
    QCOMPARE(QImage(path).convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
    // Picture-mode saves store no thumbnail.
    QVERIFY(storedThumbnail(path).isNull());
    QVERIFY(!v.view.isFrozen());
    QVERIFY(v.canvas()->shapes().isEmpty());
}

void tst_LmDisplayWidget::savedPicturesValidate_data()
{
    QTest::addColumn<QSize>("camera");
    QTest::addColumn<bool>("savedOver");
    // 3 camera shapes × live/saved-over = 6 rows.
    const QList<QPair<const char*, QSize>> cameras = {{"landscape", QSize(2592, 1944)},
                                                      {"portrait", QSize(1944, 2592)},
                                                      {"square", QSize(1944, 1944)}};
    // The window's size does not reach the file, so one size serves.
    for (const auto& camera : cameras) {
        for (const bool over : {false, true})
            QTest::addRow("%s, %s", camera.first, over ? "saved over" : "live") << camera.second << over;
    }
}

// exiftool finds nothing to warn of in any saved picture; a live one has its thumbnail.
void tst_LmDisplayWidget::savedPicturesValidate()
{
    QFETCH(QSize, camera);
    QFETCH(bool, savedOver);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("IMG_1.JPG"));
    QString frozen;
    {
        // Scoped so the live view is gone before its file is read or reopened.
        LmDisplayWidget view(true, nullptr);
        view.resize(1600, 900);
        view.show();
        // Full camera size with maximum detail, the hardest case for fitting the thumbnail.
        std::vector<uchar> frame = makeNoisyFrame(camera.width(), camera.height());
        view.present(frame.data(), camera.width(), camera.height());
        view.askSaveName = [&](QWidget*, const QString&) { return path; };
        // Pen on freezes without drawing anything.
        view.onBarActionClicked(LmMeasureBar::eActPen, true);
        QVERIFY(view.isFrozen());
        // Formatted as EXIF writes dates, to compare with DateTimeOriginal below.
        frozen = view.frozenAt().toString(QStringLiteral("yyyy:MM:dd hh:mm:ss"));
        view.onSaveBtnClicked();
        QVERIFY(!view.isFrozen());
    }
    // Thumbnail size follows the camera's shape, as LmThumbManager computes it.
    QCOMPARE(storedThumbnail(path).size(), LmThumbManager::thumbnailSize(camera));
    if (savedOver) {
        LmDisplayWidget view(false, nullptr);
        view.resize(1600, 900);
        view.show();
        // Reopens the live save in picture mode and saves over it with one line.
        view.present(path);
        view.onBarActionClicked(LmMeasureBar::eActLine, false);
        QVERIFY(view.isFrozen());
        view.onSaveBtnClicked();
        QVERIFY(!view.isFrozen());
        // Saving over keeps the picture's pixel size.
        QCOMPARE(QImageReader(path).size(), camera);
        QVERIFY(storedThumbnail(path).isNull()); // saving over writes none
    }
    // exiftool must report no warnings, and the tags must still hold the freeze time and the
    // camera size after any saving over.
    const ExiftoolReport report = exiftoolReport(
        path, {QStringLiteral("DateTimeOriginal"), QStringLiteral("ExifImageWidth"), QStringLiteral("ExifImageHeight")});
    QVERIFY2(report.warnings.isEmpty(), qPrintable(report.warnings.join(QLatin1Char('\n'))));
    QCOMPARE(report.values.value(QStringLiteral("DateTimeOriginal")), frozen);
    QCOMPARE(report.values.value(QStringLiteral("ExifImageWidth")), QString::number(camera.width()));
    QCOMPARE(report.values.value(QStringLiteral("ExifImageHeight")), QString::number(camera.height()));
}

void tst_LmDisplayWidget::grayPictureKeepsDrawingColours_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("format");
    QTest::newRow("8-bit gray png") << QStringLiteral("gray.png") << int(QImage::Format_Grayscale8);
    QTest::newRow("16-bit gray png") << QStringLiteral("gray16.png") << int(QImage::Format_Grayscale16);
    // JPEG has no 16-bit gray, so only 8-bit is tested for it.
    QTest::newRow("gray jpeg") << QStringLiteral("gray.jpg") << int(QImage::Format_Grayscale8);
}

// A red line on a gray picture is saved red, not as a gray line.
void tst_LmDisplayWidget::grayPictureKeepsDrawingColours()
{
    QFETCH(QString, name);
    QFETCH(int, format);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QImage gray(120, 80, QImage::Format(format));
    gray.fill(QColor(128, 128, 128));
    // Quality 100 keeps the gray JPEG close to 128 gray.
    QVERIFY(gray.save(path, nullptr, 100));

    LiveView v(false);
    v.view.present(path);
    // The picture stays gray when opened, which is the case under test.
    QCOMPARE(int(v.view.imageWidget->image.format()), format);
    ShapeProperty red;
    red.color = QColor(255, 0, 0);
    // Width 8 so the line covers enough pixels to count.
    red.lineWidth = 8;
    v.canvas()->createShape(eShapeLine, &red);
    QVERIFY(v.view.isFrozen());
    v.view.onSaveBtnClicked();
    QVERIFY(!v.view.isFrozen());

    const QImage saved = QImage(path).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(saved.size(), gray.size());
    int reddish = 0;
    for (int y = 0; y < saved.height(); ++y)
        for (int x = 0; x < saved.width(); ++x) {
            const QRgb p = saved.pixel(x, y);
            // Counts clearly red pixels; gray pixels and a line turned gray both fail this test.
            reddish += qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80;
        }
    QVERIFY2(reddish > 20, qPrintable(QString::number(reddish)));
}

void tst_LmDisplayWidget::pictureModeFailedSaveKeepsOriginal_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<bool>("opens");
    // Gif pictures open but cannot be written back: the attempt must leave the file whole.
    static const char gif[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff!\xf9\x04\x01"
                              "\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;";
    // The bytes are written as given; sizeof minus 1 leaves out the literal's closing null.
    QTest::newRow("no writer for the format") << QStringLiteral("dot.gif") << QByteArray(gif, int(sizeof gif - 1)) << true;
    // A picture cut short shows nothing; saving it must not turn it into an empty file.
    QImage leaf(64, 64, QImage::Format_RGB32);
    leaf.fill(Qt::darkGreen);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    leaf.save(&buffer, "PNG");
    // Only the first half of a valid PNG, which does not decode, so the picture shows nothing.
    QTest::newRow("damaged picture") << QStringLiteral("cut.png") << png.left(png.size() / 2) << false;
}

void tst_LmDisplayWidget::pictureModeFailedSaveKeepsOriginal()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, original);
    QFETCH(bool, opens);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(original);
    }
    LiveView v(false);
    v.view.present(path);
    // The gif opens; the cut PNG gives a null image.
    QCOMPARE(!v.view.imageWidget->image.isNull(), opens);
    v.view.onBarActionClicked(0, false);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Picture not written")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Save failed")));
    v.view.onSaveBtnClicked();
    // Byte for byte the same as before: a failed save neither empties nor rewrites the file.
    QCOMPARE(fileBytes(path), original);
    QCOMPARE(v.canvas()->shapes().size(), 1);
    QVERIFY(v.view.isFrozen());
    // With a null picture printImage must return without a modal dialog; no timer rejects one
    // here, so an opened preview would block.
    if (!opens)
        v.view.printImage(); // nothing to print, no preview opens
}

void tst_LmDisplayWidget::suggestedName()
{
    // Under the temporary HOME set in initTestCase.
    QCOMPARE(LmDisplayWidget::pictureFolder(), home.filePath(QStringLiteral("Documents/Scopora")));
    const QString name = LmDisplayWidget::suggestedName();
    // IMG_ followed by 14 digits that start with 20, at the end of a path in the picture folder.
    QVERIFY(QRegularExpression(QStringLiteral("/Documents/Scopora/IMG_20\\d{12}$")).match(name).hasMatch());
    // No suffix gets .JPG; a dot in a folder name is not a suffix.
    QCOMPARE(LmDisplayWidget::withDefaultSuffix(QStringLiteral("/a/IMG_1")), QStringLiteral("/a/IMG_1.JPG"));
    QCOMPARE(LmDisplayWidget::withDefaultSuffix(QStringLiteral("/a.b/x.jpeg")), QStringLiteral("/a.b/x.jpeg"));
    QCOMPARE(LmDisplayWidget::withDefaultSuffix(QStringLiteral("/a.b/x")), QStringLiteral("/a.b/x.JPG"));
    // An unknown suffix is kept and .JPG added after it.
    QCOMPARE(LmDisplayWidget::withDefaultSuffix(QStringLiteral("/a/leaf.cells")), QStringLiteral("/a/leaf.cells.JPG"));
    // A known image suffix stays as typed, in any case.
    QCOMPARE(LmDisplayWidget::withDefaultSuffix(QStringLiteral("/a/x.PNG")), QStringLiteral("/a/x.PNG"));
    // An empty name, as from a cancelled dialog, stays empty.
    QCOMPARE(LmDisplayWidget::withDefaultSuffix(QString()), QString());
}

void tst_LmDisplayWidget::cancel_data()
{
    QTest::addColumn<bool>("live");
    QTest::addColumn<int>("patternAfter");
    // Live cancel deletes the shapes and keeps the frame band; picture cancel undoes all.
    QTest::newRow("live") << true << int(eBorderSolid);
    QTest::newRow("picture") << false << int(eBorderNone);
}

void tst_LmDisplayWidget::cancel()
{
    QFETCH(bool, live);
    QFETCH(int, patternAfter);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.png"));
    QImage original(100, 100, QImage::Format_RGB32);
    original.fill(Qt::white);
    QVERIFY(original.save(path));
    LiveView v(live);
    if (!live)
        v.view.present(path);
    v.view.onBarActionClicked(0, false);
    // The band is set after the line, so picture cancel has two steps to undo.
    v.canvas()->setBorder(eBorderSolid);
    // Pen on too, so cancel must also leave pen mode and clear the bar (-1).
    v.view.onBarActionClicked(4, true); // pen on
    QVERIFY(v.canvas()->penMode());
    v.view.onCancelBtnClicked();
    QVERIFY(!v.view.isFrozen());
    QVERIFY(v.canvas()->shapes().isEmpty());
    QCOMPARE(int(v.canvas()->border()->borderStyle), patternAfter);
    QCOMPARE(v.view.measureBar->curAct, -1);
}

void tst_LmDisplayWidget::regionCopy()
{
    LiveView v;
    LmMeasureWidget* canvas = v.canvas();
    // A circle, then a full-frame pasted image as a second shape.
    canvas->createShape(eShapeCircle, nullptr);
    QImage pasted(kFrameW, kFrameH, QImage::Format_RGB32);
    pasted.fill(QColor(0, 0, 255));
    QApplication::clipboard()->setImage(pasted);
    canvas->onPasteAction();
    QCOMPARE(canvas->shapes().size(), 2);
    canvas->setSelection(true);
    QVERIFY(canvas->selection());

    // The expected copy: the frame with the circle and the band burned, nothing else.
    QImage expected = v.view.imageWidget->image.copy();
    // Everything but the pasted image, plus the frame band, goes into the expected copy.
    QList<LmShape*> burned;
    for (LmShape* s : canvas->shapes())
        if (s->shapeType != eShapeImageRect)
            burned.append(s);
    burned.append(canvas->border());
    LmExifManager::instance().burn(expected, burned);

    // Lies inside the 320 × 240 frame.
    const QRect region(10, 20, 200, 150);
    // Handled as the canvas's region signal would be; the result goes to the clipboard.
    v.view.onRoiSelected(region);
    const QImage copied = QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(copied, expected.copy(region).convertToFormat(QImage::Format_RGB32));
    // Differs from the plain frame, so the copy has the circle burned in.
    QVERIFY(copied != v.view.imageWidget->image.copy(region)); // the circle is in it
    QVERIFY(canvas->selection()); // the selection stays
    QVERIFY(v.view.isFrozen());
}

void tst_LmDisplayWidget::printRect_data()
{
    QTest::addColumn<QSizeF>("page");
    QTest::addColumn<QSizeF>("picture");
    QTest::addColumn<QRectF>("rect");
    // Scale min(600/400, 800/200) = 1.5 gives 600 × 300, centred at y = (800 − 300)/2 = 250.
    QTest::newRow("wide picture fills the width") << QSizeF(600, 800) << QSizeF(400, 200)
                                                  << QRectF(0, 250, 600, 300);
    // Scale min(800/100, 600/200) = 3 gives 300 × 600, centred at x = (800 − 300)/2 = 250.
    QTest::newRow("tall picture fills the height") << QSizeF(800, 600) << QSizeF(100, 200)
                                                   << QRectF(250, 0, 300, 600);
    // Scale 10 on both axes fills the page.
    QTest::newRow("same aspect") << QSizeF(400, 300) << QSizeF(40, 30) << QRectF(0, 0, 400, 300);
    // An empty picture gives a null rect.
    QTest::newRow("no picture") << QSizeF(400, 300) << QSizeF(0, 0) << QRectF();
}

void tst_LmDisplayWidget::printRect()
{
    QFETCH(QSizeF, page);
    QFETCH(QSizeF, picture);
    QFETCH(QRectF, rect);
    QCOMPARE(LmDisplayWidget::printRect(page, picture), rect);
}

void tst_LmDisplayWidget::printToPdf()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("print.pdf"));
    // Prints to a PDF file; no real printer is used.
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    QImage picture(300, 100, QImage::Format_RGB32);
    picture.fill(QColor(200, 0, 0));
    LmDisplayWidget::paintPage(&printer, picture);
    const QByteArray bytes = fileBytes(pdf);
    QVERIFY(bytes.startsWith("%PDF"));
    // "/Type /Page" followed by a newline, carriage return or space matches page objects only, not
    // "/Type /Pages", and exactly one page is expected.
    QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 1);
    QVERIFY(bytes.contains("/Subtype /Image"));
}

void tst_LmDisplayWidget::printPreview()
{
    LiveView v;
    // Freezes through the line, so the freeze below cannot come from printing.
    v.view.onBarActionClicked(0, false);
    bool previewed = false;
    // Fires inside the preview's modal loop, records the dialog and closes it.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        previewed = dialog != nullptr;
        if (dialog)
            dialog->reject();
    });
    // Action 11 is print.
    v.view.onBarActionClicked(11, false);
    QVERIFY(previewed);
    QVERIFY(v.view.isFrozen()); // frozen by the line, not by printing

    // Without a picture nothing opens.
    LmDisplayWidget empty(false, nullptr);
    bool looked = false;
    // With no modal dialog the timer fires only after printImage returns, so QTRY waits until it
    // has looked.
    QTimer::singleShot(0, [&] {
        previewed = QApplication::activeModalWidget() != nullptr;
        looked = true;
    });
    empty.printImage();
    // Timeout scaled by LmTestTime.
    QTRY_VERIFY_WITH_TIMEOUT(looked, LmTestTime::ms(5000));
    QVERIFY(!previewed);
}

namespace {

// What pdfinfo says of a PDF, field by field ("Title", "Creator", "Page size", ...).
QHash<QString, QString> pdfInfo(const QString& pdf)
{
    QHash<QString, QString> fields;
    QProcess info;
    // Runs the external pdfinfo tool. A timeout or a non-zero exit returns an empty hash, so every
    // later lookup fails visibly.
    info.start(QStringLiteral("pdfinfo"), {pdf});
    if (!info.waitForFinished(LmTestTime::ms(30000)) || info.exitCode() != 0)
        return fields;
    for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const int colon = line.indexOf(QLatin1Char(':'));
        // Split at the first colon: keys may contain spaces ("Page size"), and values are trimmed.
        if (colon > 0)
            fields.insert(line.left(colon), line.mid(colon + 1).trimmed());
    }
    return fields;
}

} // namespace

void tst_LmDisplayWidget::printJob_data()
{
    QTest::addColumn<bool>("live");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("landscape");
    QTest::newRow("live, landscape: the program's name")
        << true << "Live view" << QSize(640, 480) << "Scopora" << "Scopora.pdf" << true;
    QTest::newRow("opened portrait: its name")
        << false << "Onion skin" << QSize(480, 640) << "Onion skin" << "Onion skin.pdf" << false;
    QTest::newRow("opened square") << false << "Salt" << QSize(300, 300) << "Salt" << "Salt.pdf" << false;
    QTest::newRow("a name that looks like a path stays in the folder")
        << false << "../../cells/x" << QSize(640, 480) << "../../cells/x" << "_.._cells_x.pdf" << true;
    QTest::newRow("control characters dropped from the title as from the file")
        << false << QString::fromLatin1("Onion\x01 skin\x1b\x7f\tred") << QSize(640, 480) << "Onion skin red"
        << "Onion skin red.pdf" << true;
}

// The print of a picture as the preview's print button makes it: the job named after
// the picture, by the program, the page turned like the picture, and "Print to File"
// proposing a PDF of that name in the picture folder. Checked in the PDF by pdfinfo.
void tst_LmDisplayWidget::printJob()
{
    QFETCH(bool, live);
    QFETCH(QString, caption);
    QFETCH(QSize, picture);
    QFETCH(QString, title);
    QFETCH(QString, fileName);
    QFETCH(bool, landscape);
    // Fails with a message when pdfinfo is not installed, not with empty fields.
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty(), "pdfinfo is not installed");

    LmDisplayWidget view(live, nullptr, &newPanel);
    view.captionLabel->setText(caption);
    QImage shown(picture, QImage::Format_RGB32);
    shown.fill(QColor(0, 120, 200));
    // present(QImage) supplies the picture directly, without a file.
    view.present(shown);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));

    QString proposed, offeredInDialog;
    bool printed = false;
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (!preview)
            return;
        QPrinter* printer = preview->printer();
        // Read before anything changes it: the file name the view proposed.
        proposed = printer->outputFileName();
        // The print button opens the print dialog; its file field holds the proposal.
        QTimer::singleShot(0, [&] {
            if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
                for (const QLineEdit* field : dialog->findChildren<QLineEdit*>()) {
                    // Takes the field that ends in .pdf, the proposed output file.
                    if (field->text().endsWith(QStringLiteral(".pdf")))
                        offeredInDialog = field->text();
                }
                dialog->reject();
            }
        });
        for (QAction* action : preview->findChildren<QAction*>()) {
            if (action->text() == QStringLiteral("Print")) {
                // Clicks the preview's own Print action, which opens the print dialog closed
                // above.
                action->trigger();
                break;
            }
        }
        // Printed to a file of the test's, as "Print to File" would.
        printer->setOutputFormat(QPrinter::PdfFormat);
        // Sends the output to the test's PDF in place of the proposal.
        printer->setOutputFileName(pdf);
        if (auto* widget = preview->findChild<QPrintPreviewWidget*>()) {
            // Renders the preview's pages into that PDF.
            widget->print();
            printed = true;
        }
        preview->reject();
    });
    view.printImage();
    QVERIFY(printed);

    const QString expectedFile = QDir(LmDisplayWidget::pictureFolder()).filePath(fileName);
    QCOMPARE(proposed, expectedFile);
    QCOMPARE(offeredInDialog, expectedFile);
    // The proposal's folder is the picture folder itself, even for path-like captions.
    QCOMPARE(QFileInfo(proposed).absolutePath(), QFileInfo(LmDisplayWidget::pictureFolder()).absoluteFilePath());

    const QHash<QString, QString> info = pdfInfo(pdf);
    QCOMPARE(info.value(QStringLiteral("Title")), title);
    // The creator is the program's name.
    QCOMPARE(info.value(QStringLiteral("Creator")), QStringLiteral("Scopora"));
    QCOMPARE(info.value(QStringLiteral("Pages")), QStringLiteral("1"));
    // "595.276 x 841.89 pts (A4)": width before height.
    const QStringList size = info.value(QStringLiteral("Page size")).split(QLatin1Char(' '));
    QVERIFY2(size.size() >= 3, qPrintable(info.value(QStringLiteral("Page size"))));
    // Fields 0 and 2 of "595.276 x 841.89 pts (A4)", i.e. width and height in points.
    const double width = size.at(0).toDouble(), height = size.at(2).toDouble();
    QVERIFY(width > 0 && height > 0);
    QCOMPARE(width > height, landscape);
    // Orientation comes from the page size; the page is not rotated.
    QCOMPARE(info.value(QStringLiteral("Page rot")), QStringLiteral("0"));
}

// Creates the application object and runs every slot in declaration order, data-driven slots once
// per row.
QTEST_MAIN(tst_LmDisplayWidget)
#include "tst_lmdisplaywidget.moc"
