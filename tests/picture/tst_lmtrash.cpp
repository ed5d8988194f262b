#include "picture/lmtrash.h"

#include "tests/picture/filetesthelpers.h"
#include "tests/picture/privatemounts.h"
#include "tests/testtime.h"

#include <QtTest>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every entry under dir with its bytes, so a failed move can be seen to change nothing.
QMap<QString, QByteArray> tree(const QString& dir)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        out.insert(path, it.fileInfo().isDir() ? QByteArray("<dir>")
                                               : file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<?>"));
    }
    return out;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The Path line of an information file, as written.
QByteArray pathLine(const QString& infoPath)
{
    const QList<QByteArray> lines = readAll(infoPath).split('\n');
    for (const QByteArray& line : lines) {
        if (line.startsWith("Path="))
            return line.mid(5);
    }
    return QByteArray();
}

bool isAscii(const QByteArray& bytes)
{
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80 || static_cast<unsigned char>(c) < 0x21)
            return false;
    }
    return true;
}

} // namespace

class tst_LmTrash : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void homeTrash_data();
    void homeTrash();
    void takenNames();
    void boundedNames();
    void brokenHomeTrash_data();
    void brokenHomeTrash();
    void volumeTrash_data();
    void volumeTrash();
    void volumeWithoutTrash();

private:
    QString trash() const { return m_home.filePath(".local/share/Trash"); }
    QString pictures() const { return m_home.filePath("Documents/Scopora"); }

    QTemporaryDir m_home;
    TestMount m_homeMount;
    // The working folder while a row runs: nothing may land there.
    QTemporaryDir m_work;
    QString m_oldWork;
    bool m_mounts = false;
};

void tst_LmTrash::initTestCase()
{
    QVERIFY(m_home.isValid());
    QVERIFY(m_work.isValid());
    // Resolved, as the paths the trash writes down are.
    qputenv("HOME", QFile::encodeName(QFileInfo(m_home.path()).canonicalFilePath()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(QFileInfo(m_home.path()).canonicalFilePath() + "/.local/share"));
    m_mounts = ::getuid() == 0 && enterPrivateMounts();
    // A home of its own device: a trash made at the wrong volume's top lands in it, not
    // at the top of the machine's disk.
    if (m_mounts)
        QVERIFY(m_homeMount.tmpfs(m_home.path(), "size=16m,mode=0700"));
}

void tst_LmTrash::init()
{
    QVERIFY(QDir().mkpath(pictures()));
    m_oldWork = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_work.path()));
}

void tst_LmTrash::cleanup()
{
    QDir::setCurrent(m_oldWork);
    QCOMPARE(QDir(m_work.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    // Each row starts without a trash, as a new account does.
    // Only a row that changed them needs them back; without an info folder both fail.
    const QByteArray info = QFile::encodeName(trash() + "/info");
    if (::chmod(info.constData(), 0700) != 0 && errno != ENOENT)
        qWarning("cleanup: chmod %s: %s", info.constData(), strerror(errno));
    if (::chown(info.constData(), ::getuid(), ::getgid()) != 0 && errno != ENOENT)
        qWarning("cleanup: chown %s: %s", info.constData(), strerror(errno));
    QFile::remove(m_home.filePath(".local/share"));
    QFile::remove(trash());
    QDir(trash()).removeRecursively();
    QDir(pictures()).removeRecursively();
}

void tst_LmTrash::homeTrash_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("camera name") << "IMG_20240131154502.JPG";
    QTest::newRow("blanks, umlaut and hash") << QString::fromUtf8("my cells \xc3\xbc #1.jpg");
    QTest::newRow("percent sign") << "50% stained.png";
}

// Into the home trash, with what a file manager needs to put it back exactly.
void tst_LmTrash::homeTrash()
{
    QFETCH(QString, name);
    const QString path = pictures() + '/' + name;
    writeFile(path, "picture " + name.toUtf8());
    int error = -1;
    QCOMPARE(LmTrash::moveToTrash(path, &error), LmTrash::Result::Trashed);
    QCOMPARE(error, 0);
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(readAll(trash() + "/files/" + name), "picture " + name.toUtf8());
    const QString info = trash() + "/info/" + name + ".trashinfo";
    const QByteArray written = pathLine(info);
    // Percent-encoded: plain ASCII on one line, decoding to the original bytes.
    QVERIFY2(isAscii(written), written.constData());
    QCOMPARE(QByteArray::fromPercentEncoding(written), QFile::encodeName(path));
    QVERIFY(readAll(info).startsWith("[Trash Info]\n"));
    QVERIFY(QRegularExpression("\nDeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n")
                .match(QString::fromLatin1(readAll(info))).hasMatch());
    QCOMPARE(QFileInfo(trash()).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
}

// A name already in the trash: the next free one, the first left alone.
void tst_LmTrash::takenNames()
{
    QVERIFY(QDir().mkpath(pictures() + "/older"));
    writeFile(pictures() + "/older/IMG_1.jpg", "first");
    writeFile(pictures() + "/IMG_1.jpg", "second");
    QCOMPARE(LmTrash::moveToTrash(pictures() + "/older/IMG_1.jpg"), LmTrash::Result::Trashed);
    QCOMPARE(LmTrash::moveToTrash(pictures() + "/IMG_1.jpg"), LmTrash::Result::Trashed);
    QCOMPARE(readAll(trash() + "/files/IMG_1.jpg"), QByteArray("first"));
    QCOMPARE(readAll(trash() + "/files/IMG_1.2.jpg"), QByteArray("second"));
    QCOMPARE(QByteArray::fromPercentEncoding(pathLine(trash() + "/info/IMG_1.jpg.trashinfo")),
             QFile::encodeName(pictures() + "/older/IMG_1.jpg"));
    QCOMPARE(QByteArray::fromPercentEncoding(pathLine(trash() + "/info/IMG_1.2.jpg.trashinfo")),
             QFile::encodeName(pictures() + "/IMG_1.jpg"));
}

// Every name taken: a clear failure after a bounded number of tries, the picture kept.
void tst_LmTrash::boundedNames()
{
    QVERIFY(QDir().mkpath(trash() + "/info"));
    QVERIFY(QDir().mkpath(trash() + "/files"));
    writeFile(trash() + "/info/a.jpg.trashinfo", "");
    for (int i = 2; i <= LmTrash::kMaxNameTries; ++i)
        writeFile(trash() + QString("/info/a.%1.jpg.trashinfo").arg(i), "");
    writeFile(pictures() + "/a.jpg", "kept");
    int error = 0;
    QCOMPARE(LmTrash::moveToTrash(pictures() + "/a.jpg", &error), LmTrash::Result::Failed);
    QCOMPARE(error, EEXIST);
    QCOMPARE(readAll(pictures() + "/a.jpg"), QByteArray("kept"));
    QCOMPARE(QDir(trash() + "/files").count(), 2u);
}

void tst_LmTrash::brokenHomeTrash_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("needsMounts");
    QTest::newRow("data folder a file") << "data file" << false;
    QTest::newRow("data folder a link to itself") << "data loop" << false;
    QTest::newRow("Trash a file") << "trash file" << false;
    QTest::newRow("info a file") << "info file" << false;
    QTest::newRow("files a file") << "files file" << false;
    // An administrator's sudo made it: another owner, not writable for the user.
    QTest::newRow("info made by sudo") << "info foreign" << false;
    QTest::newRow("info read-only") << "info read-only" << true;
    QTest::newRow("info without free inodes") << "info full" << true;
}

// A damaged home trash answers at once that it cannot take the picture, and changes
// nothing: the picture stays, nothing is made in the working folder or anywhere else.
void tst_LmTrash::brokenHomeTrash()
{
    QFETCH(QString, damage);
    QFETCH(bool, needsMounts);
    if (needsMounts && !m_mounts)
        QSKIP("needs mounts of the test's own (root)");
    TestMount mount;
    QVERIFY(QDir().mkpath(trash() + "/files"));
    QVERIFY(QDir().mkpath(trash() + "/info"));
    if (damage == "data file") {
        QVERIFY(QDir(m_home.filePath(".local/share")).removeRecursively());
        writeFile(m_home.filePath(".local/share"), "not a folder");
    } else if (damage == "data loop") {
        QVERIFY(QDir(m_home.filePath(".local/share")).removeRecursively());
        QVERIFY(QFile::link(m_home.filePath(".local/share"), m_home.filePath(".local/share")));
    } else if (damage == "trash file") {
        QVERIFY(QDir(trash()).removeRecursively());
        writeFile(trash(), "not a folder");
    } else if (damage == "info file" || damage == "files file") {
        const QString part = trash() + (damage == "info file" ? "/info" : "/files");
        QVERIFY(QDir(part).removeRecursively());
        writeFile(part, "not a folder");
    } else if (damage == "info foreign") {
        const QByteArray info = QFile::encodeName(trash() + "/info");
        QCOMPARE(::chmod(info.constData(), 0755), 0);
        // Root may write anywhere; a folder of another owner is what the user meets.
        if (::getuid() == 0)
            QCOMPARE(::chown(info.constData(), 1, 1), 0);
    } else if (damage == "info read-only") {
        QVERIFY(mount.readOnlyBind(trash() + "/info"));
    } else if (damage == "info full") {
        // The folder itself takes the only inode.
        QVERIFY(mount.tmpfs(trash() + "/info", "nr_inodes=1,mode=0700"));
    }
    const QString path = pictures() + "/IMG_1.jpg";
    writeFile(path, "picture");
    const QMap<QString, QByteArray> before = tree(m_home.path());

    QElapsedTimer clock;
    clock.start();
    int error = 0;
    const LmTrash::Result result = LmTrash::moveToTrash(path, &error);
    const qint64 took = clock.elapsed();
    QCOMPARE(result, LmTrash::Result::Failed);
    QVERIFY(error != 0);
    QVERIFY2(took < LmTestTime::ms(1000), qPrintable(QString::number(took)));
    QCOMPARE(tree(m_home.path()), before);
}

void tst_LmTrash::volumeTrash_data()
{
    QTest::addColumn<QString>("shared"); // what the volume's administrator set up at .Trash
    QTest::addColumn<QString>("expected"); // the trash used, from the volume's top
    const QString uid = QString::number(::getuid());
    QTest::newRow("nothing") << "" << ".Trash-" + uid;
    QTest::newRow(".Trash with the sticky bit") << "sticky" << ".Trash/" + uid;
    QTest::newRow(".Trash without it") << "plain" << ".Trash-" + uid;
    QTest::newRow(".Trash a link to a sticky folder") << "link" << ".Trash-" + uid;
    QTest::newRow(".Trash a file") << "file" << ".Trash-" + uid;
}

// A memory stick's picture goes to the trash at the stick's top, with a path from there.
void tst_LmTrash::volumeTrash()
{
    QFETCH(QString, shared);
    QFETCH(QString, expected);
    if (!m_mounts)
        QSKIP("needs mounts of the test's own (root)");
    QTemporaryDir stick;
    TestMount mount;
    QVERIFY(mount.tmpfs(stick.path(), "size=1m,mode=0777"));
    const QByteArray top = QFile::encodeName(stick.path());
    if (shared == "sticky" || shared == "plain") {
        QCOMPARE(::mkdir(QByteArray(top + "/.Trash").constData(), 0777), 0);
        QCOMPARE(::chmod(QByteArray(top + "/.Trash").constData(), shared == "sticky" ? 01777 : 0777), 0);
    } else if (shared == "link") {
        QCOMPARE(::mkdir(QByteArray(top + "/elsewhere").constData(), 0777), 0);
        QCOMPARE(::chmod(QByteArray(top + "/elsewhere").constData(), 01777), 0);
        QCOMPARE(::symlink("elsewhere", QByteArray(top + "/.Trash").constData()), 0);
    } else if (shared == "file") {
        writeFile(stick.filePath(".Trash"), "not a folder");
    }
    QVERIFY(QDir().mkpath(stick.filePath("pics")));
    const QString name = QString::fromUtf8("my cells \xc3\xbc #1.jpg");
    writeFile(stick.filePath("pics/" + name), "picture");

    QCOMPARE(LmTrash::moveToTrash(stick.filePath("pics/" + name)), LmTrash::Result::Trashed);
    QCOMPARE(readAll(stick.filePath(expected + "/files/" + name)), QByteArray("picture"));
    const QByteArray written = pathLine(stick.filePath(expected + "/info/" + name + ".trashinfo"));
    QVERIFY2(isAscii(written), written.constData());
    QCOMPARE(QByteArray::fromPercentEncoding(written), QFile::encodeName("pics/" + name));
    // Nothing went to the home trash, and a link was never followed.
    QVERIFY(!QFileInfo::exists(trash()));
    if (shared == "link")
        QVERIFY(QDir(stick.filePath("elsewhere")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    QFileInfo made(stick.filePath(expected));
    QCOMPARE(made.ownerId(), uint(::getuid()));
    QCOMPARE(made.permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ExeOther), QFile::Permissions());
}

// A volume where no trash can be made: said so, the picture untouched.
void tst_LmTrash::volumeWithoutTrash()
{
    if (!m_mounts)
        QSKIP("needs mounts of the test's own (root)");
    QTemporaryDir stick;
    TestMount mount;
    QVERIFY(mount.tmpfs(stick.path(), "size=1m"));
    QVERIFY(QDir().mkpath(stick.filePath("pics")));
    writeFile(stick.filePath("pics/IMG_1.jpg"), "picture");
    // The top read-only, its picture folder writable (a share that lets users write
    // only into their class's folder).
    QVERIFY(mount.bind(stick.filePath("pics")));
    QVERIFY(TestMount::remountReadOnly(stick.path()));
    int error = 0;
    QCOMPARE(LmTrash::moveToTrash(stick.filePath("pics/IMG_1.jpg"), &error), LmTrash::Result::NoTrash);
    QCOMPARE(error, EROFS);
    QCOMPARE(readAll(stick.filePath("pics/IMG_1.jpg")), QByteArray("picture"));
    QVERIFY(!QFileInfo::exists(trash()));
}

QTEST_GUILESS_MAIN(tst_LmTrash)
#include "tst_lmtrash.moc"
