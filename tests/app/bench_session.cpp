// Memory over a school day: rounds of a classroom session through the real shell, as the
// program starts it (the camera page at 5 MP, 20 drawings saved, a comparison, a print
// preview, 50 library pages, one picture opened large), with the resident memory after
// each round and each round's own peak. Each run is a process of its own: one as the
// program sets itself up, one with the allocator left at its defaults, so the cause shows
// beside the mend. Reported, not judged.

#include "annotation/lmmeasurebar.h"
#include "annotation/lmmeasurewidget.h"
#include "annotation/lmtoolbutton.h"
#include "app/lmstartup.h"
#include "app/mainwindow.h"
#include "camera/lmcamera.h"
#include "camera/lmcamerawidget.h"
#include "picture/lmdisplaychoosers.h"
#include "picture/lmdisplaywidget.h"
#include "picture/lmlibrarywidget.h"
#include "picture/lmmimagewidget.h"
#include "picture/lmpicturefolder.h"
#include "picture/lmpictureopener.h"
#include "picture/lmthumbimage.h"
#include "picture/lmthumbitem.h"
#include "picture/lmthumbloader.h"
#include "picture/lmthumbwidget.h"
#include "tests/camera/cameratestsettings.h"
#include "tests/testtime.h"
#include "widgets/lmcontentwidget.h"
#include "widgets/lmlaunchwidget.h"
#include "widgets/lmmenuitem.h"
#include "widgets/lmmenuwidget.h"
#include "widgets/lmtablewidget.h"
#include "widgets/lmtabwidget.h"

#include <QApplication>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>

#include <malloc.h>

namespace {

constexpr int kRounds = 5;
// Drawings saved in each camera part. Drawing 1 also makes a comparison and drawing 2 a print
// preview, so both happen only while this stays above 2.
constexpr int kDrawings = 20;
// Page turns in each library part. Turning bounces at either end, so this may exceed the library's
// page count.
constexpr int kLibraryPages = 50;
// A limit for a step that never comes, not a time anything is expected to take.
const int kWaitMs = LmTestTime::ms(120000);

// Ends the whole process with status 1. In a child run this also makes measure() in the parent
// fail, since it requires exit code 0.
[[noreturn]] void fail(const QString& why)
{
    std::fprintf(stderr, "bench_session: %s\n", qPrintable(why));
    std::exit(1);
}

// Spins the event loop until done returns true. If the limit passes first, the process ends
// through fail.
void waitFor(const std::function<bool()>& done, const QString& what)
{
    if (!QTest::qWaitFor(done, kWaitMs))
        fail(what);
}

// VmRSS or VmHWM of this process, in MB.
double statusMb(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // A status line reads like "VmRSS:   123456 kB". The text after the colon is trimmed, and its
    // first word, in kB, is divided by 1024. A missing file or field gives 0.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Starts a new peak from the memory resident now.
void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    // If the file cannot be opened, the write is skipped silently and the round's peak then also
    // covers earlier rounds.
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

template <class Page>
Page* openSection(MainWindow& window, int index)
{
    // The tile is found by its position among the menu page's LmMenuItem children. value returns
    // null past the end, which fail then reports.
    LmMenuItem* tile = window.menuPage->findChildren<LmMenuItem*>().value(index);
    if (!tile)
        fail(QStringLiteral("no tile %1").arg(index));
    // Only a press is sent, and the page is looked up right after it, so the section must switch
    // while the press is handled.
    QTest::mousePress(tile->viewport(), Qt::LeftButton, Qt::NoModifier, tile->viewport()->rect().center());
    auto* page = qobject_cast<Page*>(window.tabPage->pageStack->currentWidget());
    if (!page)
        fail(QStringLiteral("section %1 did not open").arg(index));
    return page;
}

void click(QWidget* w)
{
    if (!w)
        fail(QStringLiteral("nothing to click"));
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

void stroke(LmMeasureWidget* canvas, int i)
{
    // Spreads starting points over a small grid around the canvas centre. For example, i = 7 gives
    // (2·12−30, 0·8−24) = (−6, −24) from the centre.
    const QPoint from = canvas->displayRect().center().toPoint() + QPoint((i % 5) * 12 - 30, (i % 7) * 8 - 24);
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= 10; ++step) {
        const QPoint at = from + QPoint(step * 6, step * 3);
        // Ten moves of (6, 3) each report the left button as held and end at from + (60, 30),
        // which is where the release lands.
        QMouseEvent move(QEvent::MouseMove, at, canvas->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &move);
    }
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, from + QPoint(60, 30));
}

void compare(LmDisplayWidget* view)
{
    click(view->measureBar->buttons.value(LmMeasureBar::eActCompare));
    // Both the comparison listing and its thumbnails must finish before the table's first cell can
    // be clicked.
    waitFor([&] { return !view->choosers().compareListing() && view->choosers().thumbLoader()->pendingCount() == 0; }, QStringLiteral("comparison thumbnails"));
    auto* table = view->compareWidget() ? view->compareWidget()->findChild<LmTableWidget*>() : nullptr;
    // A missing compare widget or table gives null, which click reports as a failure.
    click(table ? table->widgetAt(0) : nullptr);
    waitFor([&] { return !view->choosers().compareOpener()->isBusy(); }, QStringLiteral("the compared picture"));
    // The same button is pressed once more, after the compared picture has loaded.
    click(view->measureBar->buttons.value(LmMeasureBar::eActCompare));
}

void printPreview(LmDisplayWidget* view)
{
    bool shown = false;
    QTimer closer;
    // shown is checked as soon as the click returns, so the preview must appear and be rejected
    // while the click is still being handled. The timer's ticks reach it through that dialog's own
    // event loop.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget())) {
            shown = true;
            dialog->reject();
        }
    });
    // Ticks every 20 ms until the function returns and the timer is destroyed.
    closer.start(20);
    click(view->measureBar->buttons.value(LmMeasureBar::eActPrint));
    if (!shown)
        fail(QStringLiteral("no print preview"));
}

void cameraPart(MainWindow& window, int round)
{
    // eWidgetCamera and eWidgetLibrary serve as positions among the menu tiles.
    auto* page = openSection<LmCameraWidget>(window, eWidgetCamera);
    LmDisplayWidget* view = page->displayWidget;
    LmMeasureWidget* canvas = view->imageWidget->measureWidget;
    const QString folder = LmPictureFolder::libraryPath();
    for (int i = 0; i < kDrawings; ++i) {
        // Checked before every drawing, not only the first, so each stroke starts on a live frame.
        waitFor([&] { return page->curCamera && !view->isFrozen() && !view->imageWidget->image.isNull(); },
                QStringLiteral("a live frame"));
        // The pen is pressed only while pen mode is off, so a mode left on from the last drawing
        // is kept.
        if (!canvas->penMode())
            click(view->measureBar->buttons.value(LmMeasureBar::eActPen));
        stroke(canvas, i);
        if (i == 1)
            compare(view);
        if (i == 2)
            printPreview(view);
        // Round 2, drawing 3 gives "<library>/IMG_round2_03". The wait below looks for that path
        // with ".JPG" appended.
        const QString path = QStringLiteral("%1/IMG_round%2_%3").arg(folder).arg(round).arg(i, 2, 10, QLatin1Char('0'));
        // Replaces the name prompt with one that always returns this path, so saving never waits
        // for a person.
        view->askSaveName = [path](QWidget*, const QString&) { return path; };
        click(view->saveBtn);
        waitFor([&] { return QFile::exists(path + QStringLiteral(".JPG")); }, QStringLiteral("a saved drawing"));
    }
    // Returns to the menu so libraryPart can open its section from there.
    click(window.tabPage->menuButton);
}

void libraryPart(MainWindow& window)
{
    auto* page = openSection<LmLibraryWidget>(window, eWidgetLibrary);
    LmThumbWidget* grid = page->thumbWidget;
    // Waits until there are at least two pages to turn and no thumbnails are still loading.
    waitFor([&] { return grid->pageCount() > 1 && !grid->thumbnailsPending(); }, QStringLiteral("the library's pages"));
    bool forward = true;
    for (int turn = 0; turn < kLibraryPages; ++turn) {
        QPushButton* next = forward ? grid->nextPageBtn : grid->prevPageBtn;
        // At either end the direction flips. With three pages, starting on page 0, the turns visit
        // pages 1, 2, 1, 0, 1 and so on.
        if (!next->isEnabled()) {
            forward = !forward;
            next = forward ? grid->nextPageBtn : grid->prevPageBtn;
        }
        click(next);
        waitFor([&] { return !grid->thumbnailsPending(); }, QStringLiteral("a library page"));
    }
    // Index of the first thumbnail on the current page. For example, page 3 with 12 per page gives
    // 36.
    const int first = grid->currentPage() * grid->pageCapacity;
    auto* item = qobject_cast<LmThumbItem*>(grid->thumbItems.value(first));
    click(item ? item->thumbImage : nullptr);
    // The display widget is checked right after the click, so opening must create it while the
    // click is handled.
    if (!page->displayWidget)
        fail(QStringLiteral("no picture opened"));
    waitFor([&] { return !page->opener->isBusy(); }, QStringLiteral("the picture opened large"));
    click(page->rightBtn);
    click(window.tabPage->menuButton);
}

// One run in this process: prints, after each round, the resident memory, the round's
// peak, what the heap holds and what the allocator keeps freed, in MB.
int runRounds(int argc, char** argv, bool prepared)
{
    QTemporaryDir home;
    const auto settings = cameraTestSettings();
    if (!home.isValid() || !settings)
        return 1;
    // The environment is set before QApplication exists, so anything read or written under the
    // home or config directory belongs to this run alone. It is removed when home goes out of
    // scope.
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
    qputenv("NEXICAM_SIM_DEVICES", "5c0b:0102:2592x1944:Classroom scope");

    // Both branches run before QApplication is constructed, since application attributes must be
    // set before that.
    if (prepared)
        LmStartup::prepareApplication();
    else
        QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    QApplication app(argc, argv);
    LmStartup startup;
    MainWindow window(startup.geometry().ratio, nullptr);
    startup.place(window);
    window.show();
    // A window that never shows ends the run with status 1, which measure() treats as a failure.
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    click(window.launchPage->startButton);

    for (int round = 1; round <= kRounds; ++round) {
        // Each round's peak starts from the memory left by the round before.
        resetPeak();
        cameraPart(window, round);
        libraryPart(window);
        // Pages left are deleted later: gone before measuring.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // What the program holds, and what it freed that the allocator keeps.
        const struct mallinfo2 heap = mallinfo2();
        // Prints four numbers per line, in the order measure() reads them: resident, peak, heap in
        // use (arena plus mmapped blocks) and free arena bytes.
        std::printf("%.1f %.1f %.1f %.1f\n", statusMb("VmRSS"), statusMb("VmHWM"),
                    double(heap.uordblks + heap.hblkhd) / (1024 * 1024), double(heap.fordblks) / (1024 * 1024));
        // Flushed every round, because stdout is a pipe to the parent and would otherwise be
        // block-buffered.
        std::fflush(stdout);
    }
    return 0;
}

// Holds one vector per printed column, with one value per round in each.
struct Run
{
    QVector<double> resident;
    QVector<double> peak;
    QVector<double> inUse;
    QVector<double> keptFree;
};

Run measure(bool prepared)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Reruns this binary with one argument, which main passes on to runRounds, so each run starts
    // with a fresh heap.
    child.start(QCoreApplication::applicationFilePath(),
                {prepared ? QStringLiteral("--rounds") : QStringLiteral("--rounds-allocator-defaults")});
    // Waits without a limit. A failed start, a crash or a non-zero exit all end the parent through
    // fail, and stderr is forwarded so the child's reason shows.
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        fail(QStringLiteral("a run of rounds failed"));
    Run run;
    for (const QByteArray& line : child.readAllStandardOutput().trimmed().split('\n')) {
        // A short line gives 0 for each missing field, since value returns an empty array.
        const QList<QByteArray> fields = line.split(' ');
        run.resident.append(fields.value(0).toDouble());
        run.peak.append(fields.value(1).toDouble());
        run.inUse.append(fields.value(2).toDouble());
        run.keptFree.append(fields.value(3).toDouble());
    }
    // Counts lines rather than checking contents, so a run that stopped early is caught here.
    if (run.resident.size() != kRounds)
        fail(QStringLiteral("a run of rounds printed %1 lines").arg(run.resident.size()));
    return run;
}

// Rounds to whole MB, so 12.6 becomes "13".
QString listed(const QVector<double>& values)
{
    QStringList out;
    for (double v : values)
        out.append(QString::number(v, 'f', 0));
    return out.join(QStringLiteral(", "));
}

void report(const char* how, const Run& run)
{
    // The first value is floored at 0.1, so a 0 from an unreadable status file cannot divide by
    // zero.
    std::printf("session rounds %s: resident memory after the fifth round %.1f MB, after the first %.1f MB "
                "(each round: %s; heap allocated %s, freed but kept by the allocator %s); ratio %.2f\n",
                how, run.resident.last(), run.resident.first(), qPrintable(listed(run.resident)),
                qPrintable(listed(run.inUse)), qPrintable(listed(run.keptFree)),
                run.resident.last() / qMax(0.1, run.resident.first()));
    std::printf("session rounds %s: peak memory of the fifth round %.1f MB, of the first %.1f MB "
                "(each round: %s); ratio %.2f\n",
                how, run.peak.last(), run.peak.first(), qPrintable(listed(run.peak)),
                run.peak.last() / qMax(0.1, run.peak.first()));
}

} // namespace

int main(int argc, char** argv)
{
    // With exactly one of these two arguments the process is a child doing one run; any other
    // command line makes it the parent.
    if (argc == 2 && (qstrcmp(argv[1], "--rounds") == 0 || qstrcmp(argv[1], "--rounds-allocator-defaults") == 0)) {
        int one = 1; // the run's own argument stays out of the toolkit's way
        // argv[1] is compared before runRounds is called: "--rounds" selects the prepared start,
        // and the other argument selects the allocator defaults.
        return runRounds(one, argv, qstrcmp(argv[1], "--rounds") == 0);
    }
    QCoreApplication app(argc, argv);
    // The two runs go strictly one after the other, each as a blocking child process.
    report("as the program starts", measure(true));
    report("with the allocator's defaults", measure(false));
    return 0;
}
