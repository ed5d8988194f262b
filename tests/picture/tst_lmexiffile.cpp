/*
 * Checks LmExifFile's editing of Exif tags in picture files. A failed edit must return false,
 * leave the file's bytes as they were, leave no second file in the folder and put exactly one line
 * in the Exiv2 test log; it can fail because the format takes no Exif, because the file is no
 * picture, or because the edit callback throws an Exiv2 error. A successful edit followed by
 * writeValue must keep the pixels and both tags. init and cleanup start and stop that log around
 * every test function, so each test counts only its own lines.
 */
#include "picture/lmexiffile.h"

#include "tests/picture/exiv2testlog.h"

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

private:
    // Shared by all test functions of one run; only editKeepsPixelsAndOtherTags puts a file in it.
    QTemporaryDir m_dir;
};

void tst_LmExifFile::init()
{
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
    QTest::newRow("bmp cannot take Exif") << "bmp" << false;
    QTest::newRow("not a picture") << "txt" << false;
    QTest::newRow("edit fails") << "jpg" << true;
}

void tst_LmExifFile::failedEditLeavesFile()
{
    QFETCH(QString, format);
    QFETCH(bool, throwInEdit);
    QTemporaryDir dir;
    const QString path = dir.filePath("pic." + format);
    if (format == "txt") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("plain words");
    } else {
        QImage image(20, 10, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(path));
    }
    const QByteArray before = fileContents(path);
    QVERIFY(!before.isEmpty());
    // The callback sets a tag before it decides to throw, so any change to the file would show
    // that part of the edit was applied.
    const bool ok = LmExifFile::editExif(path, [&](Exiv2::ExifData& exif) {
        exif["Exif.Image.Artist"] = "someone";
        if (throwInEdit)
            throw Exiv2::Error(Exiv2::kerErrorMessage, "refused");
    });
    QVERIFY(!ok);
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
    QVERIFY(LmExifFile::editExif(path, [](Exiv2::ExifData& exif) { exif["Exif.Image.Artist"] = "a"; }));
    QVERIFY(LmExifFile::writeValue(path, "Exif.Photo.MakerNote", QByteArray("\0\1\2\3", 4)));
    QCOMPARE(QImage(path).convertToFormat(QImage::Format_RGB32), image);
    QCOMPARE(LmExifFile::readValue(path, "Exif.Photo.MakerNote"), QByteArray("\0\1\2\3", 4));
    // An Ascii tag reads back with its terminating zero, so the one letter "a" gives two bytes.
    QCOMPARE(LmExifFile::readValue(path, "Exif.Image.Artist"), QByteArray("a\0", 2));
    QVERIFY(Exiv2TestLog::lines().isEmpty());
}

QTEST_MAIN(tst_LmExifFile)
#include "tst_lmexiffile.moc"
