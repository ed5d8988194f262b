/*
 * LmArtManifest turns manifest text into entries, each holding a line's collection, alias, source,
 * pixel size and options, tagged with its line number. parse takes the text plus a name that
 * prefixes error messages, while load reads a file first and fails with a "cannot read" message
 * when it can't. find looks an entry up by its whole alias after %20 has become a blank. Any bad
 * line makes parse return false with "name:line: " at the start of errorString and no entries
 * kept, so a caller never sees part of a manifest.
 */
#include "tools/artgen/lmartmanifest.h"

#include <QtTest>

class tst_LmArtManifest : public QObject
{
    Q_OBJECT
private slots:
    void parsesEntries();
    void rejectsBadLines_data();
    void rejectsBadLines();
    void missingFile();
};

void tst_LmArtManifest::parsesEntries()
{
    // One text mixes the forms a manifest may use: comment and blank lines, runs of spaces, a
    // trailing comment, a CRLF ending, a leading tab and a key=value option.
    const QByteArray text = "# comment line\n"
                            "\n"
                            "main  images/main/logo.png  logo.svg  826 133   # trailing comment\r\n"
                            "\tmicroscope images/microscope/scope.JPG sub/scope.svg 1080 1080 quality=90\n"
                            "slide images/slide/DRY%20SLIDE.png dry.svg 330 438\n";
    LmArtManifest manifest;
    QVERIFY2(manifest.parse(text, QStringLiteral("m.txt")), qPrintable(manifest.errorString()));
    QCOMPARE(manifest.entries().size(), 3);

    const LmArtEntry& logo = manifest.entries().at(0);
    QCOMPARE(logo.line, 3);
    QCOMPARE(logo.collection, QStringLiteral("main"));
    QCOMPARE(logo.alias, QStringLiteral("images/main/logo.png"));
    QCOMPARE(logo.source, QStringLiteral("logo.svg"));
    QCOMPARE(logo.size, QSize(826, 133));
    QVERIFY(!logo.isJpeg());
    // An entry with no quality option reports -1.
    QCOMPARE(logo.quality(), -1);

    const LmArtEntry* scope = manifest.find(QStringLiteral("images/microscope/scope.JPG"));
    QVERIFY(scope);
    QCOMPARE(scope->line, 4);
    // The upper-case .JPG ending still counts as JPEG.
    QVERIFY(scope->isJpeg());
    QCOMPARE(scope->quality(), 90);
    QCOMPARE(scope->source, QStringLiteral("sub/scope.svg"));
    // Lookup matches the whole alias only, not its last part.
    QVERIFY(!manifest.find(QStringLiteral("logo.png")));

    // A blank inside an alias.
    const LmArtEntry* dry = manifest.find(QStringLiteral("images/slide/DRY SLIDE.png"));
    QVERIFY(dry);
    QCOMPARE(dry->line, 5);
    // Only the decoded form is stored; the %20 spelling as written no longer finds the entry.
    QVERIFY(!manifest.find(QStringLiteral("images/slide/DRY%20SLIDE.png")));
}

void tst_LmArtManifest::rejectsBadLines_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("message");

    // Each row is the third line of a manifest whose first two lines are fine, paired with a
    // fragment its error must contain.
    QTest::newRow("too few fields") << QByteArray("main images/main/a.png a.svg 10") << "expected";
    QTest::newRow("collection") << QByteArray("extra images/a.png a.svg 10 10") << "unknown collection";
    QTest::newRow("absolute alias") << QByteArray("main /images/a.png a.svg 10 10") << "clean relative";
    QTest::newRow("alias climbs") << QByteArray("main images/../a.png a.svg 10 10") << "clean relative";
    QTest::newRow("alias empty step") << QByteArray("main images//a.png a.svg 10 10") << "clean relative";
    QTest::newRow("alias format") << QByteArray("main images/a.gif a.svg 10 10") << "must end in";
    QTest::newRow("source not svg") << QByteArray("main images/a.png a.png 10 10") << ".svg file";
    QTest::newRow("source climbs") << QByteArray("main images/a.png ../a.svg 10 10") << ".svg file";
    // Sizes must be plain positive digits: 0, a sign and a letter are refused, and 9000 is over
    // the limit while 1080 passes in parsesEntries.
    QTest::newRow("zero width") << QByteArray("main images/a.png a.svg 0 10") << "whole numbers";
    QTest::newRow("huge height") << QByteArray("main images/a.png a.svg 10 9000") << "whole numbers";
    QTest::newRow("not a number") << QByteArray("main images/a.png a.svg 1o 10") << "whole numbers";
    QTest::newRow("signed number") << QByteArray("main images/a.png a.svg +10 10") << "whole numbers";
    QTest::newRow("option form") << QByteArray("main images/a.jpg a.svg 10 10 quality") << "key=value";
    QTest::newRow("empty value") << QByteArray("main images/a.jpg a.svg 10 10 quality=") << "key=value";
    QTest::newRow("unknown option") << QByteArray("main images/a.png a.svg 10 10 dpi=2") << "unknown option";
    QTest::newRow("quality range") << QByteArray("main images/a.jpg a.svg 10 10 quality=101") << "0 to 100";
    // quality is allowed only on a JPEG alias, only from 0 to 100, and only once.
    QTest::newRow("quality on png") << QByteArray("main images/a.png a.svg 10 10 quality=50") << "JPEG";
    QTest::newRow("option twice") << QByteArray("main images/a.jpg a.svg 10 10 quality=5 quality=6")
                                  << "given twice";
    // A percent sign is accepted only as %20; a lone % and %41 are both refused.
    QTest::newRow("lone percent") << QByteArray("main images/a%b.png a.svg 10 10") << "%20";
    QTest::newRow("other escape") << QByteArray("main images/a%41.png a.svg 10 10") << "%20";
    QTest::newRow("semicolon") << QByteArray("main images/a;b.png a.svg 10 10") << "semicolon";
    QTest::newRow("duplicate") << QByteArray("main images/main/ok.png other.svg 5 5") << "listed twice";
}

// A bad line is reported with the file and its line number, and nothing is kept.
void tst_LmArtManifest::rejectsBadLines()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, message);

    const QByteArray text = "# header\nmain images/main/ok.png ok.svg 5 5\n" + line + "\n";
    LmArtManifest manifest;
    QVERIFY(!manifest.parse(text, QStringLiteral("art/manifest.txt")));
    QVERIFY(manifest.entries().isEmpty());
    QVERIFY2(manifest.errorString().startsWith(QStringLiteral("art/manifest.txt:3: ")),
             qPrintable(manifest.errorString()));
    QVERIFY2(manifest.errorString().contains(message), qPrintable(manifest.errorString()));
}

void tst_LmArtManifest::missingFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    LmArtManifest manifest;
    // load fails on a path that does not exist and says it cannot read it.
    QVERIFY(!manifest.load(dir.filePath(QStringLiteral("none.txt"))));
    QVERIFY(manifest.errorString().contains(QStringLiteral("cannot read")));
}

QTEST_MAIN(tst_LmArtManifest)
#include "tst_lmartmanifest.moc"
