// The border previews artgen draws: only for real patterns, written where the
// chooser's resources expect them.

#include "core/lmborderpattern.h"
#include "tools/artgen/lmartborder.h"

#include <QtTest>

// LmArtBorder is called directly: render builds a square image for a pattern index, write saves it
// under the path alias gives, and both turn away indexes outside 0 to kCount - 1.
class tst_LmArtBorder : public QObject
{
    Q_OBJECT
private slots:
    void notAPattern_data();
    void notAPattern();
    void writesAtAlias();
    void patternsDiffer();
};

void tst_LmArtBorder::notAPattern_data()
{
    QTest::addColumn<int>("pattern");
    QTest::newRow("-1") << -1;
    // The two neighbours of the valid range: just below zero and one past the last pattern.
    QTest::newRow("10") << LmBorderPattern::kCount;
}

void tst_LmArtBorder::notAPattern()
{
    QFETCH(int, pattern);
    QVERIFY(LmArtBorder::render(pattern).isNull());
    QTemporaryDir dir;
    QString error;
    QVERIFY(!LmArtBorder::write(pattern, dir.path(), &error));
    QVERIFY2(error.contains(QStringLiteral("not a frame pattern")), qPrintable(error));
    // A refused pattern leaves the directory empty, with no half-written file.
    QVERIFY(QDir(dir.path()).isEmpty());
}

void tst_LmArtBorder::writesAtAlias()
{
    QTemporaryDir dir;
    QString error;
    QVERIFY2(LmArtBorder::write(7, dir.path(), &error), qPrintable(error));
    const QString path = dir.filePath(QStringLiteral("images/main/measure/border/7.png"));
    QCOMPARE(LmArtBorder::alias(7), QStringLiteral("images/main/measure/border/7.png"));
    const QImage written(path);
    // Converted to ARGB32 first, so the comparison is on pixels rather than on the format PNG
    // loading picks.
    QCOMPARE(written.convertToFormat(QImage::Format_ARGB32), LmArtBorder::render(7));
}

void tst_LmArtBorder::patternsDiffer()
{
    // Ten different pictures, all of the thumbnail's size.
    QVector<QImage> seen;
    for (int pattern = 0; pattern < LmBorderPattern::kCount; ++pattern) {
        const QImage image = LmArtBorder::render(pattern);
        QCOMPARE(image.size(), QSize(LmArtBorder::kSide, LmArtBorder::kSide));
        // QVector::contains compares whole images, so two patterns rendering alike fail at the
        // later index.
        QVERIFY2(!seen.contains(image), qPrintable(QString::number(pattern)));
        seen.append(image);
    }
}

QTEST_GUILESS_MAIN(tst_LmArtBorder)
#include "tst_lmartborder.moc"
