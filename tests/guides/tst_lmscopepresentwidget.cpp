/*
 * Tests LmScopePresentWidget, the microscope guide page that reads part outlines from a picture's
 * maker note, passes them to its image widget's graph overlay, and shows a bubble and an
 * explanation for the part under the mouse. picture() writes each fixture into a temporary folder,
 * storing an outline block from outline() in Exif when one is given; showPage then shows the page
 * and loads the file, so layout and scale exist before any hover move. widgetPoint maps picture
 * pixels to widget pixels through the image widget's scale and offsets, so tests can aim at
 * outline coordinates. popoverPlace rows change the global window ratio, which cleanup puts back
 * to 1 after each test.
 */
#include "core/globals.h"
#include "core/lmfont.h"
#include "core/maploader.h"
#include "guides/lmscopegraphwidget.h"
#include "guides/lmscopepresentwidget.h"
#include "guides/lmsimagewidget.h"
#include "guides/scopeinfowidget.h"
#include "guidetesthelpers.h"
#include "metadata/lmexiffile.h"
#include "metadata/lmmakernote.h"
#include "metadata/lmscopeoutline.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

using GuideTest::square;

namespace {

const char* text(const char* id)
{
    // Each call overwrites this buffer, so the returned pointer is good only until the next call;
    // the table rows turn it into a QString at once.
    static QByteArray keep;
    keep = MapLoader::instance().value(id).toUtf8();
    return keep.constData();
}

// A compound microscope picture: a small turret over big objectives, and a lamp
// record without outline points.
LmScopeOutline outline(int kind)
{
    // Three parts: a 20-wide turret square inside a 100-wide objectives square, and a lamp with an
    // anchor but no points, which adds no path.
    LmScopeOutline o;
    o.setScopeKind(kind);
    o.addPart({eScopeTT, QPointF(50, 50), square(40, 40, 20)});
    o.addPart({eScopeOL, QPointF(20, 150), square(10, 10, 100)});
    o.addPart({eScopeIL, QPointF(150, 150), {}});
    return o;
}

} // namespace

class tst_LmScopePresentWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void popoverPlace_data();
    void popoverPlace();
    void partTexts_data();
    void partTexts();
    void layout();
    void hoverNamesAndExplains();
    void withoutOutlines_data();
    void withoutOutlines();

private:
    QString picture(const QString& name, const QByteArray& makerNote);
    void showPage(LmScopePresentWidget* page, const QString& path);
    QPoint widgetPoint(LmScopePresentWidget* page, QPointF picturePoint);
    QTemporaryDir dir;
};

void tst_LmScopePresentWidget::initTestCase()
{
    qRegisterMetaType<eScopePart>("eScopePart");
    LmFont::instance().initFonts();
    MapLoader::instance().init(QCoreApplication::applicationDirPath(), QLocale::c());
    QVERIFY(!MapLoader::instance().value("id_inf_cm").isEmpty());
    QVERIFY(dir.isValid());
}

void tst_LmScopePresentWidget::cleanup()
{
    // Keeps a ratio set by popoverPlace from changing later tests.
    g_windowRatio = 1.0f;
}

QString tst_LmScopePresentWidget::picture(const QString& name, const QByteArray& makerNote)
{
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QString path = dir.filePath(name);
    // An empty path tells the caller that saving or writing the note failed.
    if (!image.save(path))
        return QString();
    // An empty maker note writes no Exif at all, which is the "no Exif" row.
    if (!makerNote.isEmpty() && !LmExifFile::writeValue(path, LmMakerNote::kExifKey, makerNote))
        return QString();
    return path;
}

void tst_LmScopePresentWidget::showPage(LmScopePresentWidget* page, const QString& path)
{
    page->resize(1800, 900);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    // The title is set before loading because the overview part takes its name from this label.
    page->titleLabel->setText(QStringLiteral("Compound Microscope"));
    page->loadImage(path);
}

QPoint tst_LmScopePresentWidget::widgetPoint(LmScopePresentWidget* page, QPointF p)
{
    const LmSImageWidget* image = page->imageWidget;
    // Reverse of the overlay's picture mapping, rounded to whole pixels.
    return QPoint(qRound(p.x() * image->scale + image->offsetX), qRound(p.y() * image->scale + image->offsetY));
}

void tst_LmScopePresentWidget::popoverPlace_data()
{
    QTest::addColumn<float>("ratio");
    QTest::addColumn<int>("tip");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("arrow");
    QTest::addColumn<int>("depth");

    // The bubble lies on the side of the nearer edge: arrow right (8) in the left half.
    QTest::newRow("left of the middle") << 1.0f << 499 << 1000 << 8 << 60;
    // From the rows: tips left of half the width get arrow 8, the rest 2; depth is the distance to
    // the nearer edge minus 156, capped at 60, e.g. 200 - 156 = 44 and 1000 - 800 - 156 = 44.
    QTest::newRow("middle and right of it") << 1.0f << 500 << 1000 << 2 << 60;
    QTest::newRow("near the left edge") << 1.0f << 200 << 1000 << 8 << 44;
    QTest::newRow("at 156 the depth is 0") << 1.0f << 156 << 1000 << 8 << 0;
    QTest::newRow("no lower limit") << 1.0f << 100 << 1000 << 8 << -56;
    QTest::newRow("near the right edge") << 1.0f << 800 << 1000 << 2 << 44;
    // At ratio 2/3 the cap drops to 40, which a tip at 200 reaches.
    QTest::newRow("smaller window") << 2.0f / 3 << 200 << 666 << 8 << 40;
}

void tst_LmScopePresentWidget::popoverPlace()
{
    QFETCH(float, ratio);
    QFETCH(int, tip);
    QFETCH(int, width);
    QFETCH(int, arrow);
    QFETCH(int, depth);
    g_windowRatio = ratio;
    const tagPopoverPlace place = LmScopePresentWidget::popoverPlace(tip, width);
    QCOMPARE(int(place.arrow), arrow);
    QCOMPARE(place.depth, depth);
}

void tst_LmScopePresentWidget::partTexts_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("part");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("info");

    // Kind 0 is the compound and kind 1 the stereo microscope; a shared part keeps its name while
    // its explanation depends on the kind.
    QTest::newRow("compound eyepiece") << 0 << 0 << text("id_ep") << text("id_inf_cm_ep");
    QTest::newRow("stereo eyepiece") << 1 << 0 << text("id_ep") << text("id_inf_sm_ep");
    QTest::newRow("stereo head") << 1 << 4 << text("id_sh") << text("id_inf_sh");
    QTest::newRow("compound base") << 0 << 11 << text("id_bs") << text("id_inf_cm_bs");
    QTest::newRow("stereo lamp") << 1 << 9 << text("id_il") << text("id_inf_sm_il");
    QTest::newRow("unknown kind: shared text kept") << 5 << 1 << text("id_ot") << text("id_inf_ot");
    // For an unknown kind, only texts shared by both kinds are filled in.
    QTest::newRow("unknown kind: kind text empty") << 5 << 3 << text("id_fk") << QString();
    QTest::newRow("part id out of range") << 0 << 12 << QString() << QString();
    // Part -1 is the overview: its name is the title label's text and its info the kind's
    // description.
    QTest::newRow("overview compound") << 0 << -1 << "Compound Microscope" << text("id_inf_cm");
    QTest::newRow("overview stereo") << 1 << -1 << "Compound Microscope" << text("id_inf_sm");
}

void tst_LmScopePresentWidget::partTexts()
{
    QFETCH(int, kind);
    QFETCH(int, part);
    QFETCH(QString, name);
    QFETCH(QString, info);
    LmScopePresentWidget page(nullptr);
    page.titleLabel->setText(QStringLiteral("Compound Microscope"));
    page.scopeKind = kind;
    // initObject stores the texts and the anchor in parts under the part id.
    page.initObject(eScopePart(part), QPointF(3, 4));
    const tagScopeObject object = page.parts.value(eScopePart(part));
    QCOMPARE(object.name, name);
    QCOMPARE(object.info, info);
    QCOMPARE(object.anchor, QPointF(3, 4));
}

void tst_LmScopePresentWidget::layout()
{
    LmScopePresentWidget page(nullptr);
    // Before any picture is loaded the kind is -1.
    QCOMPARE(page.scopeKind, -1);
    QCOMPARE(page.hintLabel->text(), MapLoader::instance().value("id_hover"));
    QCOMPARE(page.imageWidget->minimumHeight(), 630);
    QCOMPARE(page.rowLayout->indexOf(page.infoWidget), 1);
    QCOMPARE(page.infoWidget->width(), 540);
    const double line = QFontMetricsF(page.infoWidget->textLabel->font()).height();
    // The height is 60 + 60 plus 8 lines at 1.2 times the font's line height, truncated to int.
    QCOMPARE(page.infoWidget->height(), int(60 + 60 + 8 * line * 1.2));
}

void tst_LmScopePresentWidget::hoverNamesAndExplains()
{
    const QString path = picture(QStringLiteral("compound.png"), outline(0).toMakerNote());
    QVERIFY(!path.isEmpty());
    LmScopePresentWidget page(nullptr);
    showPage(&page, path);
    QCOMPARE(page.scopeKind, 0);
    // Three outline parts plus the overview give four entries, but only two of the parts have
    // points, so there are two paths.
    QCOMPARE(page.parts.size(), 4);
    QCOMPARE(page.imageWidget->graphWidget->paths.size(), 2);
    QVERIFY(!page.curPopover);
    QCOMPARE(page.infoWidget->titleLabel->text(), QStringLiteral("COMPOUND MICROSCOPE"));
    QCOMPARE(page.infoWidget->textLabel->text(), MapLoader::instance().value("id_inf_cm"));

    LmScopeGraphWidget* graph = page.imageWidget->graphWidget;
    QSignalSpy spy(graph, &LmScopeGraphWidget::scopePartSelected);
    // Where turret and objectives overlap, the turret (lower id) wins.
    QTest::mouseMove(graph, widgetPoint(&page, QPointF(50, 50)));
    QCOMPARE(spy.size(), 1);
    QPointer<LmPopoverWidget> first = page.curPopover;
    QVERIFY(first);
    // The bubble is a child of the image widget so it can sit over the picture.
    QCOMPARE(first->parentWidget(), page.imageWidget);
    QCOMPARE(first->findChild<QLabel*>()->text(), MapLoader::instance().value("id_tt"));
    QCOMPARE(page.infoWidget->titleLabel->text(), MapLoader::instance().value("id_tt").toUpper());
    QCOMPARE(page.infoWidget->textLabel->text(), MapLoader::instance().value("id_inf_tt"));
    // The tip sits on the anchor.
    QCOMPARE(first->arrowPosition, eDirectionRightMiddle);
    const QPoint tip = widgetPoint(&page, QPointF(50, 50));
    // geometry().right() is one less than the right edge, so adding 1 gives the x of the tip.
    QCOMPARE(first->geometry().right() + 1, tip.x());

    // Straight on into the objectives: one signal, the bubble swapped.
    QTest::mouseMove(graph, widgetPoint(&page, QPointF(20, 100)));
    QCOMPARE(spy.size(), 2);
    // Flushing deferred deletes lets the QPointer show that the first bubble is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
    QVERIFY(page.curPopover);
    QCOMPARE(page.curPopover->findChild<QLabel*>()->text(), MapLoader::instance().value("id_ol"));

    // Off the parts: the overview returns, no bubble.
    QTest::mouseMove(graph, widgetPoint(&page, QPointF(180, 180)));
    // (180,180) lies outside the objectives' square from 10 to 110, so the part becomes the
    // overview.
    QCOMPARE(spy.size(), 3);
    QVERIFY(!page.curPopover);
    QCOMPARE(page.infoWidget->titleLabel->text(), QStringLiteral("COMPOUND MICROSCOPE"));
    QCOMPARE(page.infoWidget->textLabel->text(), MapLoader::instance().value("id_inf_cm"));
}

void tst_LmScopePresentWidget::withoutOutlines_data()
{
    QTest::addColumn<QByteArray>("makerNote");

    QTest::newRow("no Exif") << QByteArray();
    QTest::newRow("another maker's note") << QByteArray("OtherMaker and some more bytes");
    // The last record runs past the end: nothing of the block is applied.
    QByteArray data = outline(0).toData();
    // Dropping the last 4 bytes leaves the last record short.
    data.chop(4);
    QTest::newRow("cut short") << LmMakerNote::build(data);
    QByteArray counted = outline(0).toData();
    // Sets byte 4 to 9 so the block claims more records than it holds.
    counted[4] = char(9);
    QTest::newRow("count too large") << LmMakerNote::build(counted);
}

void tst_LmScopePresentWidget::withoutOutlines()
{
    QFETCH(QByteArray, makerNote);
    // The data tag in the file name gives each row its own file.
    const QString path = picture(QStringLiteral("plain%1.png").arg(QTest::currentDataTag()), makerNote);
    QVERIFY(!path.isEmpty());
    LmScopePresentWidget page(nullptr);
    showPage(&page, path);
    QVERIFY(!page.imageWidget->image.isNull());
    // A missing or rejected outline leaves kind -1, no paths, and only the overview in parts.
    QCOMPARE(page.scopeKind, -1);
    QVERIFY(page.imageWidget->graphWidget->paths.isEmpty());
    QCOMPARE(page.parts.keys(), QList<eScopePart>{eScopeOverview});
    // The page still names its microscope, and nothing reacts to the mouse.
    QCOMPARE(page.infoWidget->titleLabel->text(), QStringLiteral("COMPOUND MICROSCOPE"));
    QSignalSpy spy(page.imageWidget->graphWidget, &LmScopeGraphWidget::scopePartSelected);
    QTest::mouseMove(page.imageWidget->graphWidget, widgetPoint(&page, QPointF(50, 50)));
    // With no paths, moving over the picture sends no signal.
    QCOMPARE(spy.size(), 0);
    QVERIFY(!page.curPopover);
}

QTEST_MAIN(tst_LmScopePresentWidget)
#include "tst_lmscopepresentwidget.moc"
