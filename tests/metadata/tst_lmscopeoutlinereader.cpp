/*
 * Checks LmScopeOutlineReader::read, which returns the outline stored in a picture's maker note,
 * whether the picture is a file on disk or a Qt resource. picture() saves a plain QImage into a
 * temporary folder, and LmExifFile::writeValue stores a maker-note block in it. init and cleanup
 * wrap every test in Exiv2TestLog, so each test can check how many Exiv2 messages were logged. The
 * tests cover PNG and JPEG round trips, pictures without Exif, foreign maker notes, non-pictures,
 * missing files, truncated JPEGs and resource paths.
 */
#include "metadata/lmmakernote.h"
#include "metadata/lmexiffile.h"
#include "metadata/lmscopeoutlinereader.h"

#include "tests/picture/exiv2testlog.h"
#include "tests/testtime.h"

#include <QtTest>

#include <algorithm>

namespace {

LmScopeOutline sample()
{
    LmScopeOutline outline;
    outline.setScopeKind(1);
    // Four parts with ids 0, 3, 4 and 7; each anchor's x is 20 * id + 0.5, so no two parts match.
    for (int id : {0, 3, 4, 7}) {
        tagScopeOutlinePart part;
        part.part = eScopePart(id);
        part.anchor = QPointF(20 * id + 0.5, 30);
        part.points = {{1, 1, 0}, {float(id), 9, 0}, {-0.283f, -0.283f, 0}, {4, 4, 1}};
        outline.addPart(part);
    }
    return outline;
}

// Lengths to cut a JPEG to where a reader meets something new: each marker segment at its
// start, in its marker and length, and a few places inside; then inside the scan and at
// its end. Every short length is left to the fuzzer.
QList<int> jpegCutPoints(const QByteArray& jpeg)
{
    // Cuts 0, 1 and 2 fall before and inside the start-of-image marker.
    QList<int> cuts{0, 1, 2};
    int at = 2;
    // Walks segments while a marker and its two length bytes still fit, and stops at the first
    // byte that is not 0xff.
    while (at + 4 <= jpeg.size() && uchar(jpeg[at]) == 0xff) {
        const int marker = uchar(jpeg[at + 1]);
        // The big-endian length counts its own two bytes but not the marker. For example, a
        // segment at 2 with length 0x1000 ends at 2 + 2 + 4096 = 4100.
        const int length = (uchar(jpeg[at + 2]) << 8) | uchar(jpeg[at + 3]);
        const int end = at + 2 + length;
        // Cuts at the segment's start, after the 0xff, inside and just after the length, at a
        // quarter, half and three quarters of the body, and one byte before its end.
        for (const int c : {at, at + 1, at + 3, at + 4, at + 2 + length / 4, at + 2 + length / 2,
                            at + 2 + 3 * length / 4, end - 1})
            cuts.append(c);
        at = end;
        // After the start-of-scan header come entropy-coded bytes with no segment lengths, so the
        // walk stops.
        if (marker == 0xda) // the scan follows
            break;
    }
    // Cuts at the scan's start, its middle, before each of the last two bytes, and the whole file.
    for (const int c : {at, at + (jpeg.size() - at) / 2, jpeg.size() - 2, jpeg.size() - 1, jpeg.size()})
        cuts.append(c);
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    // A length that runs past the file can leave cuts beyond its size; after sorting these are all
    // at the end and are dropped.
    while (!cuts.isEmpty() && cuts.last() > jpeg.size())
        cuts.removeLast();
    return cuts;
}

} // namespace

class tst_LmScopeOutlineReader : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void roundTrip_data();
    void roundTrip();
    void pictureWithoutExif();
    void foreignMakerNote();
    void notAPicture();
    void missingFile();
    void truncatedJpeg();
    void compiledInResource();

private:
    QString picture(const char* format);
    QTemporaryDir m_dir;
};

void tst_LmScopeOutlineReader::init()
{
    Exiv2TestLog::start();
}

void tst_LmScopeOutlineReader::cleanup()
{
    Exiv2TestLog::stop();
}

QString tst_LmScopeOutlineReader::picture(const char* format)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString path = m_dir.filePath(QString("scope.") + format);
    // QVERIFY returns from the function it is in, so it runs inside a lambda; on failure only the
    // lambda returns, and the path is still returned.
    [&] { QVERIFY(image.save(path, format)); }();
    return path;
}

void tst_LmScopeOutlineReader::roundTrip_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("png") << "png";
    QTest::newRow("jpeg") << "jpg";
}

void tst_LmScopeOutlineReader::roundTrip()
{
    QFETCH(QString, format);
    const QString path = picture(qPrintable(format));
    const QByteArray value = sample().toMakerNote();
    QVERIFY(LmExifFile::writeValue(path, LmMakerNote::kExifKey, value));
    // The picture must still decode after the block is written.
    QVERIFY(!QImage(path).isNull());

    // The value really sits under the maker-note key, as undefined bytes.
    auto image = Exiv2::ImageFactory::open(path.toStdString());
    image->readMetadata();
    const auto it = image->exifData().findKey(Exiv2::ExifKey("Exif.Photo.MakerNote"));
    QVERIFY(it != image->exifData().end());
    QCOMPARE(int(it->typeId()), int(Exiv2::undefined));
    QCOMPARE(long(it->size()), long(value.size()));

    const LmScopeOutline out = LmScopeOutlineReader::read(path);
    QVERIFY(out.isValid());
    QCOMPARE(out.scopeKind(), 1);
    QCOMPARE(out.parts().size(), 4);
    for (int k = 0; k < 4; ++k) {
        QCOMPARE(out.parts()[k].part, sample().parts()[k].part);
        QCOMPARE(out.parts()[k].anchor, sample().parts()[k].anchor);
        QVERIFY(out.parts()[k].points == sample().parts()[k].points);
    }

    // Writing again replaces the earlier block.
    LmScopeOutline other;
    other.setScopeKind(0);
    QVERIFY(LmExifFile::writeValue(path, LmMakerNote::kExifKey, other.toMakerNote()));
    QCOMPARE(LmScopeOutlineReader::read(path).parts().size(), 0);
    QCOMPARE(LmScopeOutlineReader::read(path).scopeKind(), 0);
    // Neither writing nor reading may log any Exiv2 message.
    QVERIFY(Exiv2TestLog::lines().isEmpty());
}

void tst_LmScopeOutlineReader::pictureWithoutExif()
{
    QVERIFY(!LmScopeOutlineReader::read(picture("png")).isValid());
    // A PNG or BMP with no Exif gives an invalid outline and logs nothing.
    QVERIFY(!LmScopeOutlineReader::read(picture("bmp")).isValid());
    QVERIFY(Exiv2TestLog::lines().isEmpty());
}

void tst_LmScopeOutlineReader::foreignMakerNote()
{
    const QString path = picture("jpg");
    // The length is given explicitly because the bytes hold NULs.
    QVERIFY(LmExifFile::writeValue(path, LmMakerNote::kExifKey,
                                   QByteArray("OtherMaker\0\1\2\3\4\5\6\7 and more bytes", 33)));
    QVERIFY(!LmScopeOutlineReader::read(path).isValid());
    // The kind signature with no section after it must also be refused.
    QVERIFY(LmExifFile::writeValue(path, LmMakerNote::kExifKey, LmMakerNote::kindSignature()));
    QVERIFY(!LmScopeOutlineReader::read(path).isValid());
    QVERIFY(Exiv2TestLog::lines().isEmpty());
}

void tst_LmScopeOutlineReader::notAPicture()
{
    const QString path = m_dir.filePath("notes.png");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("these are plain words, no picture at all\n");
    file.close();
    QVERIFY(!LmScopeOutlineReader::read(path).isValid());
    // A file that is not a picture logs exactly one Exiv2 message and gives an invalid outline.
    QCOMPARE(Exiv2TestLog::lines().size(), 1);
}

void tst_LmScopeOutlineReader::missingFile()
{
    QVERIFY(!LmScopeOutlineReader::read(m_dir.filePath("absent.png")).isValid());
    // An empty path is refused just like an absent file.
    QVERIFY(!LmScopeOutlineReader::read(QString()).isValid());
    QVERIFY(Exiv2TestLog::lines().isEmpty());
}

void tst_LmScopeOutlineReader::truncatedJpeg()
{
    const QString path = picture("jpg");
    QVERIFY(LmExifFile::writeValue(path, LmMakerNote::kExifKey, sample().toMakerNote()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    file.close();
    const QString cut = m_dir.filePath("cut.jpg");
    const QList<int> cuts = jpegCutPoints(whole);
    // More than 20 cuts show that the walk found the segments, not just the fixed cuts.
    QVERIFY(cuts.size() > 20);
    int valid = 0;
    for (const int len : cuts) {
        QFile out(cut);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(whole.left(len));
        out.close();
        const LmScopeOutline o = LmScopeOutlineReader::read(cut);
        // Whatever survives the cut, it is never a part of a damaged block.
        if (o.isValid()) {
            ++valid;
            QCOMPARE(o.parts().size(), 4);
        }
    }
    // The whole file is among the cuts and must read; cut 0 is also among them and cannot.
    QVERIFY(valid > 0);
    QVERIFY(valid < cuts.size());
}

void tst_LmScopeOutlineReader::compiledInResource()
{
    // The microscope pictures are compiled in: the reader must take resource paths,
    // which the Exif library cannot open by itself.
    const QString path = picture("png");
    QVERIFY(LmExifFile::writeValue(path, LmMakerNote::kExifKey, sample().toMakerNote()));
    const QString qrc = m_dir.filePath("outline.qrc");
    QFile list(qrc);
    QVERIFY(list.open(QIODevice::WriteOnly));
    // The listing places scope.png under the /tst prefix, so it is reached as ":/tst/scope.png".
    list.write("<!DOCTYPE RCC><RCC version=\"1.0\"><qresource prefix=\"/tst\">"
               "<file alias=\"scope.png\">scope.png</file></qresource></RCC>\n");
    list.close();
    const QString rcc = m_dir.filePath("outline.rcc");
    QProcess tool;
    tool.setWorkingDirectory(m_dir.path());
    // --binary makes an .rcc file that QResource::registerResource can load while the test runs.
    tool.start(QStringLiteral(SCOPORA_RCC), {"--binary", "--output", rcc, qrc});
    QVERIFY(tool.waitForFinished(LmTestTime::ms(60000)));
    QCOMPARE(tool.exitCode(), 0);
    QVERIFY(QResource::registerResource(rcc));
    const LmScopeOutline out = LmScopeOutlineReader::read(":/tst/scope.png");
    // The resource is unregistered only after the read, so no registration is left behind once the
    // test ends.
    QVERIFY(QResource::unregisterResource(rcc));
    QCOMPARE(out.scopeKind(), 1);
    QCOMPARE(out.parts().size(), 4);
    QVERIFY(Exiv2TestLog::lines().isEmpty());
}

QTEST_MAIN(tst_LmScopeOutlineReader)
#include "tst_lmscopeoutlinereader.moc"
