/*
 * Tests LmImageWriter's ways of saving a picture: write, which encodes and saves in one step, and
 * encode followed by writeBytes, which split that step in two. The format comes from the name's
 * suffix. Each failing case must return false, warn with a message starting "Picture not written"
 * and leave the folder as it was: the old file unchanged, no temporary file, and nothing written
 * through a symbolic link. JPEG bytes must match the toolkit's QImageWriter at the same quality.
 * Every test works in its own QTemporaryDir.
 */
#include "picture/lmimagewriter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>

class tst_LmImageWriter : public QObject
{
    Q_OBJECT
private slots:
    void formatFromSuffix_data();
    void formatFromSuffix();
    void failureKeepsOldFile_data();
    void failureKeepsOldFile();
    void halvesMakeTheSameFile_data();
    void halvesMakeTheSameFile();
    void bytesIntoUnwritableFolder();
    void neverThroughALink_data();
    void neverThroughALink();
    void jpegAsTheToolkitWritesIt_data();
    void jpegAsTheToolkitWritesIt();
};

void tst_LmImageWriter::formatFromSuffix_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format");
    // The case of the suffix does not matter, and the reader checks the format from the bytes, not
    // from the name.
    QTest::newRow("upper-case JPG") << QStringLiteral("a.JPG") << QByteArray("jpeg");
    QTest::newRow("png") << QStringLiteral("a.png") << QByteArray("png");
    QTest::newRow("bmp") << QStringLiteral("a.bmp") << QByteArray("bmp");
}

void tst_LmImageWriter::formatFromSuffix()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    QTemporaryDir dir;
    QImage image(32, 16, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 90));
    const QString path = dir.filePath(name);
    QVERIFY(LmImageWriter::write(image, path));
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    QCOMPARE(reader.format(), format);
    QCOMPARE(reader.size(), image.size());
}

void tst_LmImageWriter::failureKeepsOldFile_data()
{
    QTest::addColumn<QString>("name");
    // Gif pictures can be read but not written; the old file must survive the attempt.
    QTest::newRow("no writer for the suffix") << QStringLiteral("old.gif");
    // Without a suffix no format can be picked, so the write fails in the same way.
    QTest::newRow("no suffix") << QStringLiteral("old");
}

void tst_LmImageWriter::failureKeepsOldFile()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    const QByteArray old("old bytes");
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The test fails if this warning is not emitted, and the warning is kept out of the output
    // when it is.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Picture not written")));
    QVERIFY(!LmImageWriter::write(image, path));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1); // no temporary left behind
}

void tst_LmImageWriter::halvesMakeTheSameFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("jpeg") << QStringLiteral("a.JPG");
    QTest::newRow("png") << QStringLiteral("a.png");
}

// Encoding and then writing the bytes gives the file that write gives.
void tst_LmImageWriter::halvesMakeTheSameFile()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    QImage image(40, 30, QImage::Format_RGB32);
    // Each pixel differs from its neighbours, so any difference in encoding settings would show in
    // the bytes.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            image.setPixel(x, y, qRgb(x * 6, y * 8, (x * y) & 0xff));
    const QString whole = dir.filePath(QStringLiteral("whole_") + name);
    const QString halves = dir.filePath(QStringLiteral("halves_") + name);
    QVERIFY(LmImageWriter::write(image, whole));
    // Here the name only selects the format by its suffix; the bytes are then written to that same
    // name.
    const QByteArray bytes = LmImageWriter::encode(image, halves);
    QVERIFY(!bytes.isEmpty());
    QVERIFY(LmImageWriter::writeBytes(bytes, halves));
    QFile a(whole), b(halves);
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    QCOMPARE(b.readAll(), a.readAll());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Picture not written")));
    // encode fails like write on a name with no suffix: it returns empty bytes and gives the same
    // warning.
    QVERIFY(LmImageWriter::encode(image, dir.filePath(QStringLiteral("nosuffix"))).isEmpty());
}

void tst_LmImageWriter::bytesIntoUnwritableFolder()
{
    QTemporaryDir dir;
    // A file where the folder should be: no rights can write into it.
    const QString notAFolder = dir.filePath(QStringLiteral("plain"));
    {
        QFile f(notAFolder);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Picture not written")));
    // The target's parent is a plain file, so no file can be made beneath it.
    QVERIFY(!LmImageWriter::writeBytes(QByteArray("bytes"), notAFolder + QStringLiteral("/a.jpg")));
    // Empty bytes are refused and no file appears, even in a folder where writing would succeed.
    QVERIFY(!LmImageWriter::writeBytes(QByteArray(), dir.filePath(QStringLiteral("b.jpg"))));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("b.jpg"))));
}

void tst_LmImageWriter::neverThroughALink_data()
{
    QTest::addColumn<bool>("dangling");
    QTest::newRow("link to a document") << false;
    QTest::newRow("link to no file yet") << true;
}

// A link at the name is refused as it is: its target, perhaps a document elsewhere in the
// home, is neither overwritten nor made.
void tst_LmImageWriter::neverThroughALink()
{
    QFETCH(bool, dangling);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("home")));
    const QString target = dir.filePath(QStringLiteral("home/letter.odt"));
    if (!dangling) {
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("a letter");
    }
    const QString path = dir.filePath(QStringLiteral("IMG_1.JPG"));
    // QFile::link makes the picture's name a symbolic link to the target, which in the dangling
    // row does not exist.
    QVERIFY(QFile::link(target, path));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Picture not written")));
    int error = 0;
    // The error out-argument must receive ELOOP, the errno for a symbolic link met where links are
    // not followed.
    QVERIFY(!LmImageWriter::writeBytes(QByteArray("picture"), path, &error));
    QCOMPARE(error, ELOOP);
    // The link itself stays in place, still pointing at the same target.
    QCOMPARE(QFileInfo(path).symLinkTarget(), target);
    if (dangling) {
        QVERIFY(!QFileInfo::exists(target));
    } else {
        QFile f(target);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("a letter"));
    }
    // Only the home folder and the link remain, hidden entries included, so nothing temporary was
    // left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(), 2);
}

void tst_LmImageWriter::jpegAsTheToolkitWritesIt_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("dotsPerMeter");
    QTest::addColumn<int>("quality");
    QTest::addColumn<QString>("text");
    QTest::newRow("camera picture, saved density") << QSize(2592, 1944) << 2835 << 100 << QString();
    QTest::newRow("odd size, screen density") << QSize(217, 163) << 3937 << 100 << QString();
    QTest::newRow("one pixel, no density") << QSize(1, 1) << 1 << 100 << QString();
    QTest::newRow("tall strip, lower quality") << QSize(3, 1001) << 2835 << 75 << QString();
    QTest::newRow("with a text") << QSize(64, 48) << 2835 << 100 << QStringLiteral("leaf");
}

// However the JPEG is made, its bytes are the toolkit writer's for the same picture.
void tst_LmImageWriter::jpegAsTheToolkitWritesIt()
{
    QFETCH(QSize, size);
    QFETCH(int, dotsPerMeter);
    QFETCH(int, quality);
    QFETCH(QString, text);
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7 + y) & 0xff, (x ^ y) & 0xff, (y * 3) & 0xff));
    image.setDotsPerMeterX(dotsPerMeter);
    // The X and Y densities differ by one, so a writer that mixed them up would give other bytes.
    image.setDotsPerMeterY(dotsPerMeter + 1);
    if (!text.isEmpty())
        image.setText(QStringLiteral("Description"), text);
    QByteArray toolkit;
    {
        QBuffer buffer(&toolkit);
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(quality);
        QVERIFY(writer.write(image));
    }
    // encode takes the quality as its third argument; the name only gives the JPEG format.
    const QByteArray bytes = LmImageWriter::encode(image, QStringLiteral("a.jpg"), quality);
    // Sizes are compared first for a short message, then every byte.
    QCOMPARE(bytes.size(), toolkit.size());
    QVERIFY(bytes == toolkit);
}

QTEST_MAIN(tst_LmImageWriter)
#include "tst_lmimagewriter.moc"
