#include "picture/lmimagewriter.h"

#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

class tst_LmImageWriter : public QObject
{
    Q_OBJECT
private slots:
    void formatFromSuffix_data();
    void formatFromSuffix();
    void failureKeepsOldFile_data();
    void failureKeepsOldFile();
};

void tst_LmImageWriter::formatFromSuffix_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format");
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
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Picture not written")));
    QVERIFY(!LmImageWriter::write(image, path));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1); // no temporary left behind
}

QTEST_MAIN(tst_LmImageWriter)
#include "tst_lmimagewriter.moc"
