/*
 * Checks that LmRegularFile opens and reads only regular files (following symbolic links) and
 * compiled-in resources. Missing paths, FIFOs, folders, devices and an empty path are refused at
 * once, without blocking. readAll also refuses a file larger than kMaxFileSize, even though open
 * accepts it. It must read a small file under a tight address-space limit, so it may not ask for
 * its largest buffer up front. The slots rely on POSIX calls and /proc.
 */
#include "core/lmregularfile.h"

#include <QtTest>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

class tst_LmRegularFile : public QObject
{
    Q_OBJECT
private slots:
    void readsOnlyRegularFiles_data();
    void readsOnlyRegularFiles();
    void resourceIsRead();
    void smallFileAsksForLittle();
};

void tst_LmRegularFile::readsOnlyRegularFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<bool>("reads");
    QTest::newRow("regular") << "regular" << true << true;
    QTest::newRow("empty") << "empty" << true << true;
    QTest::newRow("link to regular") << "link" << true << true;
    // open checks only the kind of file; the size limit applies to reading.
    QTest::newRow("beyond the limit") << "huge" << true << false;
    QTest::newRow("missing") << "missing" << false << false;
    QTest::newRow("fifo") << "fifo" << false << false;
    QTest::newRow("folder") << "folder" << false << false;
    QTest::newRow("device") << "device" << false << false;
    QTest::newRow("empty path") << "none" << false << false;
}

// None of these blocks: a FIFO without a writer would stall a plain open for ever.
void tst_LmRegularFile::readsOnlyRegularFiles()
{
    QFETCH(QString, kind);
    QFETCH(bool, opens);
    QFETCH(bool, reads);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString path = dir.filePath("table.xml");
    const QByteArray content("<string><str id=\"a\">b</str></string>");
    if (kind == "regular" || kind == "link" || kind == "huge" || kind == "empty") {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        if (kind != "empty")
            QCOMPARE(out.write(content), qint64(content.size()));
        out.close();
        if (kind == "huge") // sparse, so the test takes no disk
            QVERIFY(out.resize(LmRegularFile::kMaxFileSize + 1));
        if (kind == "link") {
            const QString link = dir.filePath("link.xml");
            QVERIFY(QFile::link(path, link));
            path = link;
        }
    } else if (kind == "fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == "folder") {
        QVERIFY(QDir(dir.path()).mkdir("table.xml"));
    } else if (kind == "device") {
        // /dev/zero is a device with no end, so reading it would never stop.
        path = QStringLiteral("/dev/zero");
    } else if (kind == "none") {
        path.clear();
    }

    QFile file;
    QCOMPARE(LmRegularFile::open(path, &file), opens);
    // On a refused path, the QFile is left closed.
    QCOMPARE(file.isOpen(), opens);
    // Pre-filled so that the empty file's row shows a successful read replacing the contents.
    QByteArray bytes("untouched");
    QCOMPARE(LmRegularFile::readAll(path, &bytes), reads);
    if (kind == "regular" || kind == "link")
        QCOMPARE(bytes, content);
    else if (kind == "empty")
        QVERIFY(bytes.isEmpty());
}

// Compiled-in resources are no files of the system, and are read all the same.
void tst_LmRegularFile::resourceIsRead()
{
    // Resource paths start with a colon and have no file-system entry to check.
    const QString path = QStringLiteral(":/i18n/en.xml");
    QFile direct(path);
    QVERIFY(direct.open(QIODevice::ReadOnly));
    const QByteArray expected = direct.readAll();
    QVERIFY(!expected.isEmpty());

    QFile file;
    QVERIFY(LmRegularFile::open(path, &file));
    QCOMPARE(file.readAll(), expected);
    QByteArray bytes;
    QVERIFY(LmRegularFile::readAll(path, &bytes));
    QCOMPARE(bytes, expected);
    // A resource that does not exist is refused like a missing file.
    QVERIFY(!LmRegularFile::open(QStringLiteral(":/no/such/table.xml"), &file));
}

// A thumbnail or text table read must not ask for the largest buffer allowed: with memory
// limited (strict overcommit, a small address space) that request alone would fail.
void tst_LmRegularFile::smallFileAsksForLittle()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the sanitizer reserves address space beyond any limit set here");
#endif
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("small.bin"));
    const QByteArray content(4096, 'x');
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(content);
    out.close();

    QFile statm(QStringLiteral("/proc/self/statm"));
    QVERIFY(statm.open(QIODevice::ReadOnly));
    // The first field of statm is the program's size in pages; multiplied by the page size, it
    // gives the bytes mapped now.
    const qint64 mapped = statm.readAll().split(' ').value(0).toLongLong() * sysconf(_SC_PAGESIZE);
    QVERIFY(mapped > 0);
    rlimit before;
    QCOMPARE(getrlimit(RLIMIT_AS, &before), 0);
    rlimit tight = before;
    // Only the soft limit drops, to 64 MiB above the present size, so a large request fails while
    // the unchanged hard limit still allows raising it back.
    tight.rlim_cur = rlim_t(mapped + 64 * 1024 * 1024);
    QCOMPARE(setrlimit(RLIMIT_AS, &tight), 0);
    QByteArray bytes;
    bool read = false;
    try {
        read = LmRegularFile::readAll(path, &bytes);
    } catch (const std::bad_alloc&) {
    }
    setrlimit(RLIMIT_AS, &before);
    QVERIFY(read);
    QCOMPARE(bytes, content);
}

QTEST_MAIN(tst_LmRegularFile)
#include "tst_lmregularfile.moc"
