// The choosers on their own, without a picture view: what a press on a thumbnail says,
// the marks they keep, and the comparison column they hand over and take back.

#include "core/globals.h"
#include "core/maploader.h"
#include "picture/lmdisplaychoosers.h"
#include "picture/lmpictureopener.h"
#include "picture/lmthumbimage.h"
#include "picture/lmthumbloader.h"
#include "tests/testtime.h"
#include "widgets/lmimagewidget.h"
#include "widgets/lmtablewidget.h"

#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

Q_DECLARE_METATYPE(eShapeType)
Q_DECLARE_METATYPE(tagLM_FInfo)

namespace {

LmThumbImage* thumbAt(LmTableWidget* table, int index)
{
    return qobject_cast<LmThumbImage*>(table->widgetAt(index));
}

void click(LmThumbImage* thumb)
{
    QVERIFY(thumb);
    QTest::mouseClick(thumb, Qt::LeftButton);
}

// Every signal a chooser can send, to show that a press sends the one it should and no other.
struct Spies {
    explicit Spies(LmDisplayChoosers* choosers)
        : shape(choosers, &LmDisplayChoosers::shapeChosen)
        , stamp(choosers, &LmDisplayChoosers::stampChosen)
        , border(choosers, &LmDisplayChoosers::borderChosen)
        , compare(choosers, &LmDisplayChoosers::compareChosen)
        , close(choosers, &LmDisplayChoosers::compareCloseClicked)
    {
    }
    int total() const { return shape.count() + stamp.count() + border.count() + compare.count() + close.count(); }
    QSignalSpy shape;
    QSignalSpy stamp;
    QSignalSpy border;
    QSignalSpy compare;
    QSignalSpy close;
};

// The choosers as the view holds them: their widgets children of a shown host.
struct Host {
    Host()
        : choosers(&widget)
    {
        widget.resize(400, 400);
        widget.show();
    }
    // Shows a chooser inside the host, where it can be clicked.
    template <typename T> T* shown(T* chooser)
    {
        chooser->setGeometry(0, 0, 330, 300);
        chooser->show();
        return chooser;
    }
    // The comparison chooser, once its folders are listed (off the window's thread).
    QWidget* listedCompareChooser()
    {
        QWidget* chooser = choosers.compareChooser();
        return QTest::qWaitFor([this] { return !choosers.compareListing(); }, LmTestTime::ms(10000)) ? chooser : nullptr;
    }
    QWidget widget;
    LmDisplayChoosers choosers;
};

} // namespace

class tst_LmDisplayChoosers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void shapeSaysItsKind_data();
    void shapeSaysItsKind();
    void stickerSaysItsPicture();
    void pressOutsideTheListsIgnored();
    void borderMarks();
    void comparisonSaysItsPicture();
    void comparisonColumnHandedOverAndBack();
    void comparisonThumbnailsInBackground();
};

void tst_LmDisplayChoosers::initTestCase()
{
    g_windowRatio = 1.0f;
    qRegisterMetaType<eShapeType>("eShapeType");
    qRegisterMetaType<tagLM_FInfo>("tagLM_FInfo");
    MapLoader::instance().init(QCoreApplication::applicationDirPath(), QLocale::c());
}

void tst_LmDisplayChoosers::shapeSaysItsKind_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("kind");
    QTest::newRow("first, circle") << 0 << int(eShapeCircle);
    QTest::newRow("last, rounded rectangle") << 7 << int(eShapeRoundRect);
}

void tst_LmDisplayChoosers::shapeSaysItsKind()
{
    QFETCH(int, index);
    QFETCH(int, kind);
    Host host;
    Spies spies(&host.choosers);
    QVERIFY(!host.choosers.shapeWidget());
    LmTableWidget* table = host.shown(host.choosers.shapeChooser());
    QCOMPARE(table->parentWidget(), &host.widget);
    QCOMPARE(host.choosers.shapeChooser(), table); // built once
    QCOMPARE(host.choosers.shapeWidget(), table);

    click(thumbAt(table, index));
    QCOMPARE(spies.shape.count(), 1);
    QCOMPARE(int(spies.shape.at(0).at(0).value<eShapeType>()), kind);
    QCOMPARE(spies.total(), 1);
}

void tst_LmDisplayChoosers::stickerSaysItsPicture()
{
    Host host;
    Spies spies(&host.choosers);
    LmTableWidget* table = host.shown(host.choosers.stampChooser());
    QCOMPARE(host.choosers.stampList().size(), 50);
    click(thumbAt(table, 8));
    QCOMPARE(spies.stamp.count(), 1);
    QCOMPARE(spies.stamp.at(0).at(0).toString(), host.choosers.stampList().at(8).path);
    QVERIFY(spies.stamp.at(0).at(0).toString().endsWith(QLatin1String("/08_heart.svg")));
    QCOMPARE(spies.total(), 1);
}

void tst_LmDisplayChoosers::pressOutsideTheListsIgnored()
{
    Host host;
    Spies spies(&host.choosers);
    host.choosers.stampChooser();
    // A thumbnail of no chooser, as another sender would be.
    LmThumbImage stray(nullptr);
    for (int id : {-1, eShapeCircle - 1, eShapeRoundRect + 1}) {
        stray.id = id;
        host.choosers.shapeClicked(&stray);
    }
    for (int id : {-1, 50}) {
        stray.id = id;
        host.choosers.stampClicked(&stray);
    }
    host.choosers.shapeClicked(nullptr);
    host.choosers.stampClicked(nullptr);
    host.choosers.borderClicked(nullptr);
    host.choosers.sampleClicked(nullptr);
    host.choosers.libraryClicked(nullptr);
    QCOMPARE(spies.total(), 0);
}

void tst_LmDisplayChoosers::borderMarks()
{
    Host host;
    Spies spies(&host.choosers);
    // Marking builds the chooser if need be.
    host.choosers.markBorder(3);
    LmTableWidget* table = host.shown(host.choosers.borderWidget());
    QVERIFY(table);
    LmThumbImage* three = thumbAt(table, 3);
    QCOMPARE(host.choosers.curBorderItem(), three);
    QVERIFY(three->selected);

    click(three); // the marked one: nothing to change
    QCOMPARE(spies.total(), 0);

    LmThumbImage* five = thumbAt(table, 5);
    click(five);
    QCOMPARE(spies.border.count(), 1);
    QCOMPARE(spies.border.at(0).at(0).toInt(), 5);
    QCOMPARE(host.choosers.curBorderItem(), five);
    QVERIFY(five->selected);
    QVERIFY(!three->selected);

    // A pattern past the table marks none.
    host.choosers.markBorder(42);
    QVERIFY(!host.choosers.curBorderItem());
    QVERIFY(!five->selected);
    QCOMPARE(spies.total(), 1);
}

void tst_LmDisplayChoosers::comparisonSaysItsPicture()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString samples = dir.filePath(QStringLiteral("sample"));
    const QString library = dir.filePath(QStringLiteral("library"));
    QVERIFY(QDir().mkpath(samples) && QDir().mkpath(library));
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::green);
    QVERIFY(picture.save(samples + QStringLiteral("/01_onion_skin.png")));
    QVERIFY(picture.save(samples + QStringLiteral("/03_leaf_cells.png")));
    QVERIFY(picture.save(library + QStringLiteral("/IMG_1.png")));

    Host host;
    host.choosers.setFolders(samples, library);
    Spies spies(&host.choosers);
    QWidget* chooser = host.shown(host.choosers.compareChooser());
    QVERIFY(host.choosers.compareListing());
    QVERIFY(chooser->findChildren<LmThumbImage*>().isEmpty());
    QVERIFY(host.listedCompareChooser());
    QCOMPARE(host.choosers.sampleList().size(), 2);
    QCOMPARE(host.choosers.libraryList().size(), 1);
    const QList<LmThumbImage*> thumbs = chooser->findChildren<LmThumbImage*>();
    QCOMPARE(thumbs.size(), 3); // the samples' first, then the saved pictures'

    click(thumbs.at(1));
    QCOMPARE(spies.compare.count(), 1);
    const tagLM_FInfo leaf = spies.compare.at(0).at(0).value<tagLM_FInfo>();
    QCOMPARE(leaf.name, QStringLiteral("leaf cells"));
    QCOMPARE(leaf.path, samples + QStringLiteral("/03_leaf_cells.png"));
    QCOMPARE(host.choosers.curCompareItem(), thumbs.at(1));

    click(thumbs.at(1)); // shown already
    QCOMPARE(spies.compare.count(), 1);

    click(thumbs.at(2));
    QCOMPARE(spies.compare.count(), 2);
    QCOMPARE(spies.compare.at(1).at(0).value<tagLM_FInfo>().name, QStringLiteral("IMG_1"));
    QCOMPARE(host.choosers.curCompareItem(), thumbs.at(2));
    QVERIFY(!thumbs.at(1)->selected);
    QCOMPARE(spies.total(), 2);
}

// The comparison thumbnails are read in the background: the chooser shows at once with
// its first rows, the other cells follow in the next turns of the event loop, and all
// of them, empty at first, fill with their own pictures. Given the reader that has read
// them for the grid already, it shows the very same pictures without reading again, and
// a chooser that goes leaves no reads behind in it.
void tst_LmDisplayChoosers::comparisonThumbnailsInBackground()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Pictures of one colour each, newest first.
    const auto writeFolder = [&dir](const QString& name, int count) {
        const QString folder = dir.filePath(name);
        QStringList paths;
        if (!QDir().mkpath(folder))
            return paths;
        for (int i = 0; i < count; ++i) {
            QImage picture(60, 40, QImage::Format_RGB32);
            picture.fill(QColor::fromHsv(i * 9, 255, 255));
            const QString path = folder + QStringLiteral("/IMG_%1.png").arg(i);
            QFile file(path);
            if (!picture.save(path) || !file.open(QIODevice::ReadWrite)
                || !file.setFileTime(QDateTime::currentDateTime().addSecs(i - count), QFileDevice::FileModificationTime))
                return QStringList();
            paths.prepend(path);
        }
        return paths;
    };
    constexpr int kPictures = 40;
    const QString library = dir.filePath(QStringLiteral("library"));
    QCOMPARE(writeFolder(QStringLiteral("library"), kPictures).size(), kPictures);
    const QString noSamples = dir.filePath(QStringLiteral("no samples"));
    const auto thumbsOf = [](QWidget* chooser) { return chooser->findChildren<LmThumbImage*>(); };
    {
        Host host;
        host.choosers.setFolders(noSamples, library);
        QWidget* chooser = host.listedCompareChooser();
        QVERIFY(chooser);
        host.shown(chooser);
        const QList<LmThumbImage*> first = thumbsOf(chooser);
        QVERIFY(!first.isEmpty());
        QCOMPARE(first.size() + host.choosers.compareCellsToMake(), kPictures);
        QVERIFY(host.choosers.compareCellsToMake() > 0);
        for (LmThumbImage* thumb : first)
            QVERIFY(thumb->image.isNull());
        QTRY_COMPARE_WITH_TIMEOUT(host.choosers.compareCellsToMake(), 0, LmTestTime::ms(10000));
        QList<LmThumbImage*> thumbs;
        for (int i = 0; i < kPictures; ++i)
            thumbs.append(thumbAt(chooser->findChild<LmTableWidget*>(), i));
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(thumbs.cbegin(), thumbs.cend(),
                                             [](LmThumbImage* t) { return t && !t->image.isNull(); }),
                                 LmTestTime::ms(20000));
        for (int i = 0; i < kPictures; ++i) {
            QCOMPARE(thumbs.at(i)->id, i);
            const QColor expected = QColor::fromHsv((kPictures - 1 - i) * 9, 255, 255);
            const QColor shown = thumbs.at(i)->image.pixelColor(10, 10);
            QVERIFY2(qAbs(shown.hsvHue() - expected.hsvHue()) <= 3, qPrintable(QString::number(i)));
        }
    }

    // A page of the grid (fewer pictures than its reader keeps) read first.
    constexpr int kPage = 8;
    const QString page = dir.filePath(QStringLiteral("page"));
    const QStringList paths = writeFolder(QStringLiteral("page"), kPage);
    QCOMPARE(paths.size(), kPage);
    QWidget gridHost;
    LmThumbLoader shared(nullptr);
    QList<LmThumbImage*> grid;
    for (const QString& path : paths) {
        grid.append(new LmThumbImage(&gridHost));
        shared.load(grid.last(), path, LmThumbLoader::PageTile, false);
    }
    QTRY_COMPARE_WITH_TIMEOUT(shared.pendingCount(), 0, LmTestTime::ms(20000));
    const int reads = shared.readCount();
    {
        Host host;
        host.choosers.setFolders(noSamples, page);
        host.choosers.setThumbLoader(&shared);
        QWidget* chooser = host.listedCompareChooser();
        QVERIFY(chooser);
        const QList<LmThumbImage*> thumbs = thumbsOf(host.shown(chooser));
        QCOMPARE(thumbs.size(), kPage);
        QCOMPARE(shared.readCount(), reads);
        for (int i = 0; i < kPage; ++i)
            QCOMPARE(thumbs.at(i)->image.cacheKey(), grid.at(i)->image.cacheKey());
    }

    // Pictures the reader has not read yet: a chooser that goes drops its reads.
    for (int i = 0; i < kPage; ++i) {
        QImage picture(50, 50, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        QVERIFY(picture.save(page + QStringLiteral("/NEW_%1.png").arg(i)));
    }
    {
        Host host;
        host.choosers.setFolders(noSamples, page);
        host.choosers.setThumbLoader(&shared);
        QVERIFY(host.listedCompareChooser());
        QVERIFY(shared.pendingCount() > 0);
    }
    QCOMPARE(shared.pendingCount(), 0);
}

void tst_LmDisplayChoosers::comparisonColumnHandedOverAndBack()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("IMG_1.png"));
    QImage picture(30, 90, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QVERIFY(picture.save(path));

    Host host;
    Spies spies(&host.choosers);
    QVERIFY(!host.choosers.closeComparison()); // none shown

    QVBoxLayout* column = host.choosers.showComparison(tagLM_FInfo{path, QStringLiteral("first")});
    QVERIFY(column);
    QCOMPARE(host.choosers.compareLayout(), column);
    QPointer<LmImageWidget> shown = host.choosers.compareImageWidget();
    QPointer<QLabel> caption = host.choosers.compareLabel();
    QVERIFY(shown && caption);
    QCOMPARE(column->count(), 2);
    // The caption at once, the picture once read off the window's thread.
    QCOMPARE(caption->text(), QStringLiteral("first"));
    QVERIFY(shown->image.isNull());
    QTRY_COMPARE_WITH_TIMEOUT(shown->image.size(), QSize(30, 90), LmTestTime::ms(10000));

    // Shown in place: nothing new to place; the old picture goes with its caption.
    QVERIFY(!host.choosers.showComparison(tagLM_FInfo{dir.filePath(QStringLiteral("none.png")), QStringLiteral("second")}));
    QCOMPARE(host.choosers.compareImageWidget(), shown.data());
    QVERIFY(shown->image.isNull());
    QCOMPARE(caption->text(), QStringLiteral("second"));
    QTRY_VERIFY_WITH_TIMEOUT(!host.choosers.compareOpener()->isBusy(), LmTestTime::ms(10000));
    QVERIFY(shown->image.isNull());

    // Two pictures asked for faster than they are read: the second one shows.
    const QString wide = dir.filePath(QStringLiteral("IMG_2.png"));
    QImage widePicture(90, 20, QImage::Format_RGB32);
    widePicture.fill(Qt::red);
    QVERIFY(widePicture.save(wide));
    QVERIFY(!host.choosers.showComparison(tagLM_FInfo{path, QStringLiteral("third")}));
    QVERIFY(!host.choosers.showComparison(tagLM_FInfo{wide, QStringLiteral("fourth")}));
    QTRY_VERIFY_WITH_TIMEOUT(!host.choosers.compareOpener()->isBusy(), LmTestTime::ms(10000));
    QCOMPARE(shown->image.size(), QSize(90, 20));
    QCOMPARE(caption->text(), QStringLiteral("fourth"));

    // The close button only asks.
    shown->setGeometry(0, 0, 200, 200);
    shown->show();
    QPushButton* close = shown->findChild<QPushButton*>();
    QVERIFY(close);
    QTest::mouseClick(close, Qt::LeftButton);
    QCOMPARE(spies.close.count(), 1);
    QCOMPARE(host.choosers.compareLayout(), column);

    std::unique_ptr<QVBoxLayout> back = host.choosers.closeComparison();
    QCOMPARE(back.get(), column);
    QCOMPARE(back->count(), 0);
    QVERIFY(!host.choosers.compareLayout());
    QVERIFY(!host.choosers.compareImageWidget());
    QVERIFY(!host.choosers.compareLabel());
    // The picture, whose button may have asked, goes once the press is over.
    QVERIFY(shown && caption);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!shown && !caption);
    QVERIFY(!host.choosers.closeComparison());
    QCOMPARE(spies.total(), 1);
}

QTEST_MAIN(tst_LmDisplayChoosers)
#include "tst_lmdisplaychoosers.moc"
