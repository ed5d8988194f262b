// Part outlines written by the picture generator: taken from the drawing's own paths,
// checked against the rules the program's reader relies on, stored and read back.

#include "metadata/lmscopeoutlinereader.h"
#include "tests/testtime.h"
#include "tools/artgen/lmartmanifest.h"
#include "tools/artgen/lmartoutline.h"

#include <QProcess>
#include <QtTest>

#include "metadata/lmexiv2compat.h"

namespace {

// Wraps a body in an SVG with a 100 by 200 view box; the entries below ask for a 50 by 100
// picture, so every drawing coordinate is halved into pixels.
QByteArray svg(const QByteArray& body)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 200\">" + body + "</svg>";
}

// part-2 is a small square from 40,40 to 60,60 lying on part-5, a large rectangle; part-5's anchor
// 10,150 sits exactly on its left edge, which collect accepts.
const QByteArray kSmallOverBig =
    "<path id=\"part-2\" data-anchor=\"50,50\" d=\"M 40 40 L 50 40 L 60 40 L 60 60 L 50 60 L 40 60 Z\"/>"
    "<path id=\"part-5\" data-anchor=\"10,150\" d=\"M 10 10 L 90 10 L 90 190 L 50 190 L 10 190 L 10 100 Z\"/>";

} // namespace

// LmArtOutline::collect reads the part-N paths of an entry's SVG into an LmScopeOutline, write
// stores one in a picture file, and the last test runs artgen to chain the two.
class tst_LmArtOutline : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void collectsParts();
    void curvesAndFigures();
    void rejects_data();
    void rejects();
    void options_data();
    void options();
    void writesAndReadsBack();
    void artgenStoresOrDropsPicture();

private:
    LmArtEntry entry(const QString& options = QString());
    QString source(const QByteArray& text);
    // Recreated per test by init; source always writes a.svg here, so each call replaces the
    // previous drawing.
    QScopedPointer<QTemporaryDir> dir;
};

void tst_LmArtOutline::init()
{
    dir.reset(new QTemporaryDir);
    QVERIFY(dir->isValid());
}

// Builds the entry from a one-line microscope manifest at 50 by 100 with outline=1 plus any extra
// options; a line that fails to parse yields a default-constructed entry instead of stopping the
// test.
LmArtEntry tst_LmArtOutline::entry(const QString& options)
{
    LmArtManifest manifest;
    const QByteArray line = "microscope images/microscope/a.png a.svg 50 100 outline=1 " + options.toUtf8();
    if (!manifest.parse(line, QStringLiteral("m.txt")))
        return LmArtEntry();
    return manifest.entries().first();
}

// Returns an empty path if opening the file or writing all of the text fails.
QString tst_LmArtOutline::source(const QByteArray& text)
{
    const QString path = dir->filePath(QStringLiteral("a.svg"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return QString();
    return path;
}

void tst_LmArtOutline::collectsParts()
{
    LmScopeOutline outline;
    QString error;
    // Written in another order than their ids; the drawing is twice the picture's size.
    QVERIFY2(LmArtOutline::collect(entry(), source(svg(kSmallOverBig)), &outline, &error), qPrintable(error));
    // The scope kind comes from the outline=1 option that entry adds.
    QCOMPARE(outline.scopeKind(), 1);
    QCOMPARE(outline.parts().size(), 2);
    const tagScopeOutlinePart& turret = outline.parts().at(0);
    QCOMPARE(int(turret.part), 2);
    // The anchor 50,50 in drawing units halves to 25,25 in pixels.
    QCOMPARE(turret.anchor, QPointF(25, 25));
    // Mapped to picture pixels and closed on the first point.
    const QList<tagSPOINT> expected = {{20, 20, 0}, {25, 20, 0}, {30, 20, 0}, {30, 30, 0},
                                       {25, 30, 0}, {20, 30, 0}, {20, 20, 0}};
    // For example the drawing's 60,40 lands at 30,20; the last point repeats 20,20, and 0 in the
    // third field marks an on-curve point.
    QCOMPARE(turret.points, expected);
    QCOMPARE(int(outline.parts().at(1).part), 5);
}

void tst_LmArtOutline::curvesAndFigures()
{
    LmScopeOutline outline;
    QString error;
    const QByteArray body =
        "<g><path id=\"part-7\" data-anchor=\"20,20\" "
        "d=\"M 10 10 C 10 4 30 4 30 10 L 30 30 L 10 30 Z m 60 0 h 20 v 20 q -10 10 -20 0 z\"/></g>";
    // break gives the value written between two figures; here -0.283, stored as given rather than
    // halved.
    QVERIFY2(LmArtOutline::collect(entry(QStringLiteral("break=-0.283")), source(svg(body)), &outline, &error),
             qPrintable(error));
    const QList<tagSPOINT> points = outline.parts().first().points;
    // The cubic's handles 10,4 and 30,4 halve to 5,2 and 15,2 with control 1. After z the pen is
    // back at 10,10, so the relative m 60 0 starts the second figure at 70,10, which is 35,5; h 20
    // and v 20 then reach 90,10 and 90,30.
    const QList<tagSPOINT> expected = {
        {5, 5, 0}, {5, 2, 1}, {15, 2, 1}, {15, 5, 0}, {15, 15, 0}, {5, 15, 0}, {5, 5, 0},
        {-0.283f, -0.283f, 0},
        {35, 5, 0}, {45, 5, 0}, {45, 15, 0},
        // the quadratic segment as its cubic
        {45.0f - 10.0f / 3, 15.0f + 10.0f / 3, 1}, {35.0f + 10.0f / 3, 15.0f + 10.0f / 3, 1}, {35, 15, 0},
        {35, 5, 0}};
    // The quadratic from 90,30 through control 80,40 to 70,30 becomes a cubic whose handles lie
    // two thirds of the way to the control: x 90 - 20/3 and 70 + 20/3, y 30 + 20/3, which halve to
    // the thirds listed above.
    QCOMPARE(points.size(), expected.size());
    for (int i = 0; i < points.size(); ++i) {
        // Thirds are not exact in float, so each point is compared within 1e-4 instead of
        // comparing the lists whole.
        QVERIFY2(qAbs(points[i].x - expected[i].x) < 1e-4 && qAbs(points[i].y - expected[i].y) < 1e-4
                     && points[i].control == expected[i].control,
                 qPrintable(QString::number(i)));
    }
}

void tst_LmArtOutline::rejects_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");

    // kSmallOverBig with the ids swapped: the small square now has the higher id, and collect
    // refuses it, naming the larger part-2.
    QTest::newRow("big part with the lower id over a small one")
        << QByteArray("<path id=\"part-2\" data-anchor=\"50,50\" d=\"M 10 10 L 90 10 L 90 190 L 50 190 L 10 190 L 10 100 Z\"/>"
                      "<path id=\"part-5\" data-anchor=\"50,50\" d=\"M 40 40 L 50 40 L 60 40 L 60 60 L 50 60 L 40 60 Z\"/>")
        << "overlaps the larger part-2";
    // Both squares belong to part-7 and share the region from 40 to 60 on both axes.
    QTest::newRow("figures of one part overlap")
        << QByteArray("<path id=\"part-7\" data-anchor=\"50,50\" "
                      "d=\"M 10 10 L 60 10 L 60 60 L 10 60 Z M 40 40 L 90 40 L 90 90 L 40 90 Z\"/>")
        << "figures overlap";
    // A triangle: three corners are too few.
    QTest::newRow("too few points")
        << QByteArray("<path id=\"part-1\" data-anchor=\"50,50\" d=\"M 10 10 L 90 10 L 50 90 Z\"/>") << "4 points";
    QTest::newRow("open figure")
        << QByteArray("<path id=\"part-1\" data-anchor=\"50,50\" d=\"M 10 10 L 90 10 L 90 90 L 10 90 L 10 50\"/>")
        << "closed with Z";
    // Even a plain scale on an enclosing group is refused; the untransformed <g> in
    // curvesAndFigures passes.
    QTest::newRow("transformed")
        << QByteArray("<g transform=\"scale(2)\"><path id=\"part-1\" data-anchor=\"5,5\" "
                      "d=\"M 1 1 L 9 1 L 9 9 L 5 12 L 1 9 L 1 5 Z\"/></g>")
        << "must not be transformed";
    QTest::newRow("arc")
        << QByteArray("<path id=\"part-1\" data-anchor=\"50,50\" d=\"M 10 10 A 5 5 0 0 1 20 20 Z\"/>")
        << "not supported";
    // The first handle 0,0 maps to the pixel origin, which collect refuses.
    QTest::newRow("control point at the origin")
        << QByteArray("<path id=\"part-1\" data-anchor=\"50,50\" "
                      "d=\"M 10 10 C 0 0 20 0 30 10 L 30 30 L 10 30 Z\"/>")
        << "(0, 0)";
    // x 120 is past the view box's width of 100.
    QTest::newRow("outside the picture")
        << QByteArray("<path id=\"part-1\" data-anchor=\"50,50\" d=\"M 10 10 L 120 10 L 120 90 L 50 95 L 10 90 L 10 50 Z\"/>")
        << "outside the picture";
    // The right edge is at x 90, so an anchor at 95 lies outside the figure.
    QTest::newRow("anchor beside its part")
        << QByteArray("<path id=\"part-1\" data-anchor=\"95,50\" d=\"M 10 10 L 90 10 L 90 90 L 50 95 L 10 90 L 10 50 Z\"/>")
        << "off the part's outline";
    // The left edge is at x 10; an anchor at 8 is two drawing units, one picture pixel, outside it
    // and is still refused.
    QTest::newRow("anchor a pixel off the edge")
        << QByteArray("<path id=\"part-1\" data-anchor=\"8,50\" d=\"M 10 10 L 90 10 L 90 90 L 50 95 L 10 90 L 10 50 Z\"/>")
        << "off the part's outline";
    // y 100 falls between the first figure, ending at 90, and the second, starting at 110.
    QTest::newRow("anchor in the gap between two figures")
        << QByteArray("<path id=\"part-1\" data-anchor=\"50,100\" "
                      "d=\"M 10 10 L 90 10 L 90 90 L 10 90 L 10 50 Z M 10 110 L 90 110 L 90 190 L 10 190 Z\"/>")
        << "off the part's outline";
    QTest::newRow("no anchor")
        << QByteArray("<path id=\"part-1\" d=\"M 10 10 L 90 10 L 90 90 L 50 95 L 10 90 L 10 50 Z\"/>")
        << "data-anchor";
    // Ids run from 0 to 11, so part-12 is the first one out of range.
    QTest::newRow("id out of range")
        << QByteArray("<path id=\"part-12\" data-anchor=\"50,50\" d=\"M 10 10 L 90 10 L 90 90 L 10 90 Z\"/>")
        << "0 to 11";
    // Two paths may not share an id, even when their figures do not overlap.
    QTest::newRow("drawn twice")
        << QByteArray("<path id=\"part-1\" data-anchor=\"50,50\" d=\"M 10 10 L 90 10 L 90 90 L 50 95 L 10 90 L 10 50 Z\"/>"
                      "<path id=\"part-1\" data-anchor=\"50,50\" d=\"M 10 110 L 90 110 L 90 190 L 10 190 Z\"/>")
        << "drawn twice";
    QTest::newRow("no parts") << QByteArray("<rect width=\"10\" height=\"10\"/>") << "no part-N paths";
}

void tst_LmArtOutline::rejects()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    LmScopeOutline outline;
    QString error;
    // Every entry carries outline=1, so the rows differ only in the drawing.
    QVERIFY(!LmArtOutline::collect(entry(), source(svg(body)), &outline, &error));
    QVERIFY2(error.contains(message), qPrintable(error));
}

void tst_LmArtOutline::options_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("message");

    // These options are checked while the manifest is parsed, before any drawing is read; the fine
    // row also shows outline=0 and a view box with a negative origin being accepted.
    QTest::newRow("fine") << "outline=0 break=-0.36 viewbox=-10,0,120,240" << QString();
    QTest::newRow("unknown kind") << "outline=2" << "scope kind";
    QTest::newRow("break not negative") << "outline=0 break=0" << "below 0";
    QTest::newRow("empty view box") << "viewbox=0,0,0,10" << "viewbox";
    QTest::newRow("short view box") << "viewbox=0,0,10" << "viewbox";
}

void tst_LmArtOutline::options()
{
    QFETCH(QString, options);
    QFETCH(QString, message);
    LmArtManifest manifest;
    const bool ok = manifest.parse("microscope images/microscope/A%20B.png a.svg 50 100 " + options.toUtf8(),
                                   QStringLiteral("m.txt"));
    // An empty message marks a row that must parse, and then the alias check confirms %20 was
    // decoded.
    QCOMPARE(ok, message.isEmpty());
    if (ok)
        QCOMPARE(manifest.entries().first().alias, QStringLiteral("images/microscope/A B.png"));
    else
        QVERIFY2(manifest.errorString().contains(message), qPrintable(manifest.errorString()));
}

void tst_LmArtOutline::writesAndReadsBack()
{
    LmScopeOutline outline;
    QString error;
    QVERIFY(LmArtOutline::collect(entry(), source(svg(kSmallOverBig)), &outline, &error));
    // The outline is written into an ordinary 50 by 100 transparent PNG saved just before.
    const QString picture = dir->filePath(QStringLiteral("a.png"));
    QImage image(50, 100, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QVERIFY(image.save(picture));
    QVERIFY2(LmArtOutline::write(outline, picture, &error), qPrintable(error));

    const LmScopeOutline back = LmScopeOutlineReader::read(picture);
    QVERIFY(back.isValid());
    // Comparing the serialized data checks everything the reader restores, not just that it found
    // a valid outline.
    QCOMPARE(back.toData(), outline.toData());
    // Writing the outline leaves the picture's size unchanged.
    QCOMPARE(QImage(picture).size(), QSize(50, 100));
    auto file = Exiv2::ImageFactory::open(picture.toStdString());
    file->readMetadata();
    // The write adds no Exif Make tag to the file.
    QVERIFY(file->exifData().findKey(Exiv2::ExifKey("Exif.Image.Make")) == file->exifData().end());

    // A file that is no picture is refused with its name.
    const QString notes = dir->filePath(QStringLiteral("notes.png"));
    QFile text(notes);
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("no picture");
    text.close();
    // ignoreMessage also requires a debug line starting with Exiv2: to be logged, or the test
    // fails, and keeps that line out of the output.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^Exiv2:")));
    QVERIFY(!LmArtOutline::write(outline, notes, &error));
    QVERIFY(error.contains(notes));
}

// The generator as the build runs it: a picture with outlines, or none at all.
void tst_LmArtOutline::artgenStoresOrDropsPicture()
{
    // source writes the good drawing as a.svg; b.svg holds a triangle, which the rejects table
    // shows collect refuses for having too few points.
    QVERIFY(!source(svg(kSmallOverBig)).isEmpty());
    QFile bad(dir->filePath(QStringLiteral("b.svg")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write(svg("<path id=\"part-1\" data-anchor=\"50,50\" d=\"M 10 10 L 90 10 L 50 90 Z\"/>"));
    bad.close();
    QFile manifest(dir->filePath(QStringLiteral("m.txt")));
    QVERIFY(manifest.open(QIODevice::WriteOnly));
    // Both entries use outline=0, which the stored outline reports back as its scope kind.
    manifest.write("microscope images/microscope/A%20B.png a.svg 50 100 outline=0\n"
                   "microscope images/microscope/bad.png b.svg 50 100 outline=0\n");
    manifest.close();

    // The same environment as the artgen test's run helper; -1 stands for a timeout or a crash.
    auto run = [&](const QString& alias) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QString lsan = env.value(QStringLiteral("LSAN_OPTIONS"));
        if (!lsan.isEmpty())
            lsan += QLatin1Char(':');
        env.insert(QStringLiteral("LSAN_OPTIONS"),
                   lsan + QStringLiteral("suppressions=" LSAN_SUPPRESSIONS ":fast_unwind_on_malloc=0"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(ARTGEN_PATH), {QStringLiteral("--manifest"), manifest.fileName(),
                                                    QStringLiteral("--output"), dir->filePath(QStringLiteral("out")),
                                                    alias});
        if (!process.waitForFinished(LmTestTime::ms(60000)) || process.exitStatus() != QProcess::NormalExit)
            return -1;
        return process.exitCode();
    };
    // The alias is passed decoded, with a blank where the manifest line has %20, and the picture
    // is written under that name.
    QCOMPARE(run(QStringLiteral("images/microscope/A B.png")), 0);
    const LmScopeOutline stored = LmScopeOutlineReader::read(dir->filePath(QStringLiteral("out/images/microscope/A B.png")));
    QVERIFY(stored.isValid());
    QCOMPARE(stored.scopeKind(), 0);
    QCOMPARE(stored.parts().size(), 2);
    // A drawing whose outline breaks a rule leaves no picture behind to be compiled in.
    QCOMPARE(run(QStringLiteral("images/microscope/bad.png")), 1);
    QVERIFY(!QFile::exists(dir->filePath(QStringLiteral("out/images/microscope/bad.png"))));
}

QTEST_MAIN(tst_LmArtOutline)
#include "tst_lmartoutline.moc"
