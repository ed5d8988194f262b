// The artgen program as the build runs it: exit code and messages.

#include "tests/picture/filetesthelpers.h"
#include "tests/testtime.h"

#include <QtTest>

#include <QImageReader>
#include <QProcess>

// The fixture runs the built artgen program in a child process on a manifest written into a
// temporary directory, and judges it only by exit code, stderr text and which files appear under
// the output folder.
class tst_Artgen : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void rendersNamedEntry();
    void badLineFailsWithItsLine();
    void unknownAlias();

private:
    bool writeFile(const QString& name, const QByteArray& data);
    int run(const QStringList& args, QByteArray* errors);
    // Recreated by init before every test function, so each test starts from a directory holding
    // only dot.svg; resetting the pointer destroys the previous directory.
    QScopedPointer<QTemporaryDir> dir;
};

void tst_Artgen::init()
{
    dir.reset(new QTemporaryDir);
    QVERIFY(dir->isValid());
    // dot.svg is the one source every manifest below points at; its 10 by 10 view box comes out at
    // the size an entry asks for, as the 30 by 30 check in rendersNamedEntry shows.
    QVERIFY(writeFile(QStringLiteral("dot.svg"),
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\">"
                      "<circle cx=\"5\" cy=\"5\" r=\"4\" fill=\"#ef2029\"/></svg>"));
}

bool tst_Artgen::writeFile(const QString& name, const QByteArray& data)
{
    ::writeFile(dir->filePath(name), data);
    // The helper's outcome is read from whether it has marked the current test failed, which lets
    // callers wrap the call in QVERIFY.
    return !QTest::currentTestFailed();
}

int tst_Artgen::run(const QStringList& args, QByteArray* errors)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the child run with no display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // As the build runs it: under the leak checker, full stacks let the suppression of
    // the offscreen platform's own leak apply.
    QString lsan = env.value(QStringLiteral("LSAN_OPTIONS"));
    // Options already set are kept and ours appended after a colon, the separator the leak
    // checker's option string uses.
    if (!lsan.isEmpty())
        lsan += QLatin1Char(':');
    env.insert(QStringLiteral("LSAN_OPTIONS"),
               lsan + QStringLiteral("suppressions=" LSAN_SUPPRESSIONS ":fast_unwind_on_malloc=0"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(ARTGEN_PATH), args);
    // A timeout and a crash both give -1, so neither can pass as exit code 0 or 1; on timeout
    // errors is left as it was.
    if (!process.waitForFinished(LmTestTime::ms(60000)))
        return -1;
    *errors = process.readAllStandardError();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

void tst_Artgen::rendersNamedEntry()
{
    // Fields are collection, alias, source, width and height; there are two entries, but only the
    // second is asked for.
    QVERIFY(writeFile(QStringLiteral("m.txt"), "main images/a.png dot.svg 20 20\n"
                                               "main images/b.png dot.svg 30 30\n"));
    QByteArray errors;
    const QString out = dir->filePath(QStringLiteral("out"));
    QCOMPARE(run({QStringLiteral("--manifest"), dir->filePath(QStringLiteral("m.txt")),
                  QStringLiteral("--output"), out, QStringLiteral("images/b.png")},
                 &errors),
             0);
    QCOMPARE(QImageReader(out + QStringLiteral("/images/b.png")).size(), QSize(30, 30));
    // Naming an alias renders just that entry, not the whole manifest.
    QVERIFY(!QFile::exists(out + QStringLiteral("/images/a.png")));
}

void tst_Artgen::badLineFailsWithItsLine()
{
    QVERIFY(writeFile(QStringLiteral("m.txt"), "main images/a.png dot.svg 20 20\n"
                                               "# fine so far\n"
                                               "main images/b.png dot.svg 30 x\n"));
    QByteArray errors;
    const QString out = dir->filePath(QStringLiteral("out"));
    QCOMPARE(run({QStringLiteral("--manifest"), dir->filePath(QStringLiteral("m.txt")),
                  QStringLiteral("--output"), out, QStringLiteral("images/a.png")},
                 &errors),
             1);
    QVERIFY2(errors.contains("m.txt:3: size"), errors.constData());
    // The good entry is not rendered from a broken manifest either.
    QVERIFY(!QFile::exists(out + QStringLiteral("/images/a.png")));
}

void tst_Artgen::unknownAlias()
{
    QVERIFY(writeFile(QStringLiteral("m.txt"), "main images/a.png missing.svg 20 20\n"));
    QByteArray errors;
    const QStringList base = {QStringLiteral("--manifest"), dir->filePath(QStringLiteral("m.txt")),
                              QStringLiteral("--output"), dir->filePath(QStringLiteral("out"))};
    // An alias that no line lists is reported by name, even though the manifest's only entry also
    // has a missing source.
    QCOMPARE(run(base + QStringList{QStringLiteral("images/c.png")}, &errors), 1);
    QVERIFY2(errors.contains("no entry for \"images/c.png\""), errors.constData());
    // A source that is not there names the entry's line.
    QCOMPARE(run(base, &errors), 1);
    QVERIFY2(errors.contains("m.txt:1:") && errors.contains("missing.svg"), errors.constData());
}

QTEST_MAIN(tst_Artgen)
#include "tst_artgen.moc"
