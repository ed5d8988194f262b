/*
 * Tests how LmExifFile reads and rewrites Exif in picture files. A failed edit must leave the
 * file's bytes as they were, and header bytes are sorted into containers. Unreadable paths fail
 * without blocking. Edits keep the entries, maker notes, XMP and comments already in the file.
 * Exiv2TestLog is started before each test and stopped after it, and the tests count its lines to
 * check how many messages each failure logs. Changes go through editExif, which takes a callback
 * on the Exif data, or through writeValue for a single key, and readValue and readMetadata read
 * the result back.
 */
#include "metadata/lmexiffile.h"

#include "tests/picture/camerapictures.h"
#include "tests/picture/exiftoolcheck.h"
#include "tests/picture/exiv2testlog.h"
#include "tests/picture/metadatafixture.h"

#include <sys/stat.h>

#include <QtTest>

class tst_LmExifFile : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void failedEditLeavesFile_data();
    void failedEditLeavesFile();
    void editKeepsPixelsAndOtherTags();
    void sniff_data();
    void sniff();
    void unreadableFiles_data();
    void unreadableFiles();
    void everyEntrySurvives_data();
    void everyEntrySurvives();
    void editKeepsWhatCamerasWrite_data();
    void editKeepsWhatCamerasWrite();

private:
    // Temporary folder shared by the tests of this object; tests that use it remove their file at
    // the end so the next row starts without it.
    QTemporaryDir m_dir;
};

void tst_LmExifFile::init()
{
    // QtTest calls init and cleanup around each test function and each data row, so the log counts
    // in a test include only that row's messages.
    Exiv2TestLog::start();
}

void tst_LmExifFile::cleanup()
{
    Exiv2TestLog::stop();
}

void tst_LmExifFile::failedEditLeavesFile_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("throwInEdit");
    // The BMP and text rows fail before any write, while the JPEG row fails only after the
    // callback has changed the Exif data in memory.
    QTest::newRow("bmp cannot take Exif") << "bmp" << false;
    QTest::newRow("not a picture") << "txt" << false;
    QTest::newRow("edit fails") << "jpg" << true;
}

void tst_LmExifFile::failedEditLeavesFile()
{
    QFETCH(QString, format);
    QFETCH(bool, throwInEdit);
    QTemporaryDir dir;
    // Each row uses its own temporary folder, so the file count at the end sees only this file.
    const QString path = dir.filePath("pic." + format);
    if (format == "txt") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("plain words");
    } else {
        QImage image(20, 10, QImage::Format_RGB32);
        image.fill(Qt::red);
        // QImage picks the format from the suffix, so the same red picture is saved as BMP or as
        // JPEG.
        QVERIFY(image.save(path));
    }
    const QByteArray before = fileContents(path);
    QVERIFY(!before.isEmpty());
    // Artist is set before the throw, so the JPEG row proves that a change made before a failure
    // never reaches the file.
    const bool ok = LmExifFile::editExif(path, [&](Exiv2::ExifData& exif) {
        exif["Exif.Image.Artist"] = "someone";
        if (throwInEdit)
            throw Exiv2::Error(Exiv2::ErrorCode::kerErrorMessage, "refused");
    });
    QVERIFY(!ok);
    // The file must be byte for byte unchanged, exactly one log line must be written, and no
    // second file, such as a temporary copy, may be left in the folder.
    QCOMPARE(fileContents(path), before);
    QCOMPARE(Exiv2TestLog::lines().size(), 1);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

void tst_LmExifFile::editKeepsPixelsAndOtherTags()
{
    const QString path = m_dir.filePath("keep.png");
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    QVERIFY(image.save(path));
    // The PNG gets an edit and then a single-key write, and the second write must keep what the
    // first one stored.
    QVERIFY(LmExifFile::editExif(path, [](Exiv2::ExifData& exif) { exif["Exif.Image.Artist"] = "a"; }));
    // The length argument keeps the embedded zero bytes; without it the value would stop at its
    // first zero.
    QVERIFY(LmExifFile::writeValue(path, "Exif.Photo.MakerNote", QByteArray("\0\1\2\3", 4)));
    // PNG is lossless, so the pixels after both rewrites must equal the saved image exactly.
    QCOMPARE(QImage(path).convertToFormat(QImage::Format_RGB32), image);
    QCOMPARE(LmExifFile::readValue(path, "Exif.Photo.MakerNote"), QByteArray("\0\1\2\3", 4));
    // readValue returns the stored bytes as they are, here the ASCII value together with its
    // terminating zero.
    QCOMPARE(LmExifFile::readValue(path, "Exif.Image.Artist"), QByteArray("a\0", 2));
    // Successful edits log nothing.
    QVERIFY(Exiv2TestLog::lines().isEmpty());
}

void tst_LmExifFile::sniff_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<int>("container");
    using C = LmExifFile::Container;
    QTest::newRow("jpeg") << QByteArray("\xff\xd8\xff\xe0\0\x10JFIF", 10) << int(C::Jpeg);
    QTest::newRow("png") << QByteArray("\x89PNG\r\n\x1a\n\0\0", 10) << int(C::Png);
    QTest::newRow("tiff little-endian") << QByteArray("II*\0\x08\0\0\0", 8) << int(C::Tiff);
    QTest::newRow("tiff big-endian") << QByteArray("MM\0*\0\0\0\x08", 8) << int(C::Tiff);
    // BMP, GIF and WebP heads go to Foreign, while JPEG, PNG and TIFF each have a container of
    // their own.
    QTest::newRow("bmp") << QByteArray("BM\x36\0\0\0\0\0", 8) << int(C::Foreign);
    QTest::newRow("gif") << QByteArray("GIF89a\x01\0", 8) << int(C::Foreign);
    QTest::newRow("webp") << QByteArray("RIFF\x10\0\0\0WEBPVP8 ", 16) << int(C::Foreign);
    // A RIFF head alone is not enough; the form type after the size field decides.
    QTest::newRow("riff but not webp") << QByteArray("RIFF\x10\0\0\0WAVEfmt ", 16) << int(C::Other);
    // The first two bytes of a JPEG are not enough to count as JPEG.
    QTest::newRow("cut jpeg marker") << QByteArray("\xff\xd8", 2) << int(C::Other);
    QTest::newRow("empty") << QByteArray() << int(C::Other);
    // Without a length argument the text is taken up to its end, 12 bytes.
    QTest::newRow("text") << QByteArray("hello world!") << int(C::Other);
    // Formats the library would parse from their bytes, and must not see.
    QTest::newRow("psd") << QByteArray("8BPS\0\x01\0\0", 8) << int(C::Other);
    QTest::newRow("jpeg 2000") << QByteArray("\0\0\0\x0cjP  \r\n", 10) << int(C::Other);
}

void tst_LmExifFile::sniff()
{
    QFETCH(QByteArray, head);
    QFETCH(int, container);
    QCOMPARE(int(LmExifFile::sniff(head)), container);
}

void tst_LmExifFile::unreadableFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << "missing";
    QTest::newRow("fifo") << "fifo";
    QTest::newRow("folder") << "folder";
}

// None of these blocks or reads: save logs one line, a read logs only when asked.
void tst_LmExifFile::unreadableFiles()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath("pic.jpg");
    // A FIFO opened for reading waits for a writer, so any read or write that opened it would hang
    // the test.
    if (kind == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == "folder")
        QVERIFY(QDir(dir.path()).mkdir("pic.jpg"));

    // By default a missing or unreadable file reads as empty and logs nothing; Missing::Log adds
    // exactly one log line.
    QVERIFY(LmExifFile::readValue(path, "Exif.Photo.MakerNote").isEmpty());
    QVERIFY(Exiv2TestLog::lines().isEmpty());
    QVERIFY(LmExifFile::readValue(path, "Exif.Photo.MakerNote", LmExifFile::Missing::Log).isEmpty());
    QCOMPARE(Exiv2TestLog::lines().size(), 1);
    // A write fails and logs one more line, and that line names the file.
    QVERIFY(!LmExifFile::writeValue(path, "Exif.Photo.MakerNote", QByteArray(20, 'm')));
    QCOMPARE(Exiv2TestLog::lines().size(), 2);
    QVERIFY(Exiv2TestLog::lines().last().contains("pic.jpg"));
    // The path is neither created nor removed, since it exists afterwards only if it existed
    // before; the System filter is what lets the FIFO be counted.
    QCOMPARE(QFileInfo(path).exists(), kind != "missing");
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size(),
             kind == "missing" ? 0 : 1);
}

void tst_LmExifFile::everyEntrySurvives_data()
{
    QTest::addColumn<int>("commentSize");
    QTest::addColumn<int>("userCommentSize");
    QTest::addColumn<int>("valueSize");
    QTest::addColumn<bool>("fits");
    // Counting only the user comment and the new value, 42000 + 2000 = 44000 bytes stays under
    // 65536, while 42000 + 30000 = 72000 and 62000 + 4000 = 66000 go past it.
    QTest::newRow("small value") << 200 << 0 << 2000 << true;
    QTest::newRow("large comment") << 42000 << 0 << 20000 << true;
    QTest::newRow("large user comment") << 0 << 42000 << 2000 << true;
    // Past the 64 KiB a JPEG segment holds the library drops large entries.
    QTest::newRow("past the segment") << 0 << 42000 << 30000 << false;
    // The small new value would fit and survive; the large old entry would not.
    QTest::newRow("old entry pushed out") << 0 << 62000 << 4000 << false;
}

void tst_LmExifFile::everyEntrySurvives()
{
    QFETCH(int, commentSize);
    QFETCH(int, userCommentSize);
    QFETCH(int, valueSize);
    QFETCH(bool, fits);
    const QString path = m_dir.filePath("other.jpg");
    // The fixture writes a JPEG with a comment and a user comment of the given sizes, plus the
    // artist, caption and title entries checked below.
    QVERIFY(MetadataFixture::write(path, commentSize, userCommentSize));
    const MetadataFixture::Contents before = MetadataFixture::read(path);
    const QByteArray bytes = fileContents(path);
    const QByteArray value(valueSize, 'v');

    // writeValue must report whether the value fit, and a value that does not fit must leave the
    // file's bytes untouched rather than drop other entries.
    QCOMPARE(LmExifFile::writeValue(path, "Exif.Photo.MakerNote", value), fits);
    const MetadataFixture::Contents after = MetadataFixture::read(path);
    if (fits) {
        QCOMPARE(LmExifFile::readValue(path, "Exif.Photo.MakerNote"), value);
        // Exactly one entry is added, the maker note.
        QCOMPARE(after.exifCount, before.exifCount + 1);
    } else {
        QCOMPARE(fileContents(path), bytes);
    }
    // Whether or not the write fit, every earlier entry keeps its value and its size.
    QCOMPARE(after.artist, std::string("Year 4"));
    QCOMPARE(after.userCommentSize, before.userCommentSize);
    QCOMPARE(after.caption, std::string("onion skin"));
    QCOMPARE(after.title, std::string("lang=\"x-default\" Onion skin"));
    QCOMPARE(after.comment, std::string(size_t(commentSize), 'c'));
    QVERIFY(Exiv2TestLog::lines().isEmpty());
    // Removed so that the next row's fixture writes a new file in the shared folder.
    QFile::remove(path);
}

void tst_LmExifFile::editKeepsWhatCamerasWrite_data()
{
    QTest::addColumn<QString>("make");
    QTest::addColumn<QString>("makerKey");
    QTest::addColumn<QByteArray>("segments"); // inserted as other programs leave them
    QTest::newRow("Canon maker note") << "Canon" << "Exif.Canon.OwnerName" << QByteArray();
    QTest::newRow("Nikon maker note, type 1") << "NIKON" << "Exif.Nikon1.Quality" << QByteArray();
    QTest::newRow("Sigma maker note") << "SIGMA" << "Exif.Sigma.SerialNumber" << QByteArray();
    // Marker 0xe1 is APP1, here holding XMP after its namespace header; 0xfe in the next row is a
    // comment segment, where 0xffff - 2 = 65533 bytes plus the 2-byte length field reach the
    // largest length a JPEG segment allows.
    QTest::newRow("XMP rated in Windows")
        << "Canon" << "Exif.Canon.OwnerName"
        << CameraPictures::segment(0xe1, QByteArrayLiteral("http://ns.adobe.com/xap/1.0/\0")
                                             + CameraPictures::windowsRatedXmp());
    // As the toolkit writes a long text: a comment segment filled to its last byte.
    QTest::newRow("the longest comment") << "Canon" << "Exif.Canon.OwnerName"
                                         << CameraPictures::segment(0xfe, QByteArray(0xffff - 2, 'c'));
}

// An edit of a camera picture keeps its maker note, its XMP and as much of its comment as
// a JPEG holds, and other programs read the result without a warning.
void tst_LmExifFile::editKeepsWhatCamerasWrite()
{
    QFETCH(QString, make);
    QFETCH(QString, makerKey);
    QFETCH(QByteArray, segments);
    const QString path = m_dir.filePath("camera.jpg");
    // One tag from the maker's group, with the make set to match, gives the picture a maker note
    // of that make.
    const CameraPictures::Tags tags = {{makerKey.toStdString(), "Brenlow 42"}};
    QVERIFY(CameraPictures::writeCamera(path, make.toStdString(), "Model 1", tags));
    // The extra segments go after the JFIF segment, where other programs leave them.
    if (!segments.isEmpty())
        QVERIFY(CameraPictures::insertAfterJfif(path, segments));
    const std::string makerValue = CameraPictures::exifValue(path, makerKey.toStdString());
    // The maker value must be readable before the edit, or the comparison after it would prove
    // nothing.
    QVERIFY(!makerValue.empty());
    LmExifFile::Metadata before;
    QVERIFY(LmExifFile::readMetadata(path, &before));

    QVERIFY(LmExifFile::editExif(path, [](Exiv2::ExifData& exif) { exif["Exif.Image.Copyright"] = "Brenlow School"; }));
    LmExifFile::Metadata after;
    QVERIFY(LmExifFile::readMetadata(path, &after));
    QCOMPARE(CameraPictures::exifValue(path, makerKey.toStdString()), makerValue);
    QCOMPARE(CameraPictures::exifValue(path, "Exif.Image.Copyright"), std::string("Brenlow School"));
    // The capture time, which the edit does not touch, must survive the rewrite.
    QCOMPARE(CameraPictures::exifValue(path, "Exif.Photo.DateTimeOriginal"), std::string("2019:06:07 08:09:10"));
    if (QTest::currentDataTag() == QByteArray("XMP rated in Windows")) {
        // The XMP rating of 4 is kept, along with the Microsoft rating of 75 stored beside it.
        QCOMPARE(before.xmp["Xmp.xmp.Rating"].toString(), std::string("4"));
        QCOMPARE(after.xmp["Xmp.xmp.Rating"].toString(), std::string("4"));
        QCOMPARE(after.xmp["Xmp.MicrosoftPhoto.Rating"].toString(), std::string("75"));
    }
    if (QTest::currentDataTag() == QByteArray("the longest comment")) {
        QCOMPARE(before.comment.size(), size_t(0xffff - 2));
        // After the edit the comment is cut to kMaxJpegComment bytes of the same text.
        QCOMPARE(after.comment, std::string(LmExifFile::kMaxJpegComment, 'c'));
    }
    // exiftool must read the rewritten file without any warning.
    const QStringList warnings = exiftoolWarnings(path);
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
    QFile::remove(path);
}

QTEST_MAIN(tst_LmExifFile)
#include "tst_lmexiffile.moc"
