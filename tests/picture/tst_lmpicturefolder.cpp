/*
 * Drives LmPictureFolder through Qt Test. It checks which folder entries are listed as pictures
 * and in what order, how a caption renames a picture and why a rename is refused, and how removal
 * uses the trash or fails. It also checks how the home folder is found and how pictures are read.
 * initTestCase must run first: it points HOME and XDG_DATA_HOME at a temporary folder that the
 * remove tests then inspect. Only as root does it enter private mounts, which removeWithoutTrash
 * needs to mount a volume of its own.
 */
#include "picture/lmpicturefolder.h"

#include "core/lmregularfile.h"

#include "tests/picture/filetesthelpers.h"
#include "tests/picture/privatemounts.h"

#include <QtTest>

#include <sys/stat.h>

#include <pwd.h>
#include <unistd.h>

namespace {

// Every entry of dir with its bytes, so a refused rename can be seen to change nothing.
QMap<QString, QByteArray> snapshot(const QString& dir)
{
    QMap<QString, QByteArray> out;
    // QDir::System makes the dangling link that refusedRename leaves in its folder show up, and
    // QDir::Hidden catches a rename to a hidden name.
    const QFileInfoList entries =
        QDir(dir).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& info : entries) {
        QFile file(info.filePath());
        // A folder, or anything that cannot be opened for reading such as a dangling link, is
        // stored as the marker <dir>. Every entry is still recorded by name, so any entry added,
        // removed or renamed changes the map.
        out.insert(info.fileName(), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<dir>"));
    }
    return out;
}

} // namespace

// Registers the enum with the meta-type system so QTest::addColumn and QFETCH can carry it as a
// data column in refusedRename and renameErrors.
Q_DECLARE_METATYPE(LmPictureFolder::RenameError)

class tst_LmPictureFolder : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void listing_data();
    void listing();
    void newestFirst();
    void sameTimeByName();
    void largeFolder();
    void samples();
    void rename();
    void refusedRename_data();
    void refusedRename();
    void renameErrors_data();
    void renameErrors();
    void remove();
    void removeIntoBrokenTrash();
    void removeWithoutTrash();
    void home_data();
    void home();
    void folderOnlyInsideHome();
    void readPicture();

private:
    // Home and data folder of the test's own, so nothing reaches a real trash.
    QTemporaryDir m_home;
    // True only when running as root and the private mounts were entered; removeWithoutTrash skips
    // otherwise.
    bool m_mounts = false;
};

void tst_LmPictureFolder::initTestCase()
{
    QVERIFY(m_home.isValid());
    // Every later test that looks for the home or the trash sees this temporary folder; home only
    // changes HOME briefly and restores it.
    qputenv("HOME", QFile::encodeName(m_home.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.path() + "/.local/share"));
    // The && keeps enterPrivateMounts from being tried without root.
    m_mounts = ::getuid() == 0 && enterPrivateMounts();
}

// Each row names an entry, how to make it and whether listPictures should show it beside
// other.png, which every row expects.
void tst_LmPictureFolder::listing_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("listed");
    QTest::newRow(".JPG") << "IMG_1.JPG" << "file" << true;
    QTest::newRow(".jpeg") << "IMG_2.jpeg" << "file" << true;
    QTest::newRow(".jpg") << "IMG_3.jpg" << "file" << true;
    QTest::newRow(".png") << "IMG_4.png" << "file" << true;
    QTest::newRow(".bmp") << "IMG_5.bmp" << "file" << true;
    QTest::newRow(".tiff") << "IMG_6.tiff" << "file" << true;
    // Shown up to the first dot.
    QTest::newRow("two dots") << "sand.grains.jpg" << "file" << true;
    QTest::newRow(".gif") << "IMG_7.gif" << "file" << false;
    QTest::newRow(".webp") << "IMG_8.webp" << "file" << false;
    QTest::newRow("no suffix") << "IMG_9" << "file" << false;
    // From here on, entries carry a picture suffix but are not visible regular files, so none is
    // listed.
    QTest::newRow("folder") << "album.jpg" << "folder" << false;
    QTest::newRow("hidden") << ".secret.jpg" << "file" << false;
    QTest::newRow("link") << "link.jpg" << "link" << false;
    QTest::newRow("dangling link") << "gone.jpg" << "dangling" << false;
    QTest::newRow("fifo") << "pipe.jpg" << "fifo" << false;
}

void tst_LmPictureFolder::listing()
{
    QFETCH(QString, entry);
    QFETCH(QString, kind);
    QFETCH(bool, listed);
    QTemporaryDir dir;
    // other.png is the one picture every row expects listed last. The link rows point at it or at
    // a missing name, so a link stays unlisted even when its target is a real picture.
    writeFile(dir.filePath("other.png"), "x");
    const QString path = dir.filePath(entry);
    if (kind == "file")
        writeFile(path, "x");
    else if (kind == "folder")
        QVERIFY(QDir(dir.path()).mkdir(entry));
    else if (kind == "link")
        QVERIFY(QFile::link(dir.filePath("other.png"), path));
    else if (kind == "dangling")
        QVERIFY(QFile::link(dir.filePath("absent.png"), path));
    else
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    // other.png is made older than the entry just written, so a listed entry comes first in
    // newest-first order, hence the prepend below.
    setAge(dir.filePath("other.png"), 100);

    const QList<tagLM_FInfo> list = LmPictureFolder::listPictures(dir.path());
    QStringList expected{"other"};
    if (listed)
        expected.prepend(QFileInfo(entry).baseName());
    QCOMPARE(names(list), expected);
    // The listed path is absolute and keeps the suffix that is on disk.
    QCOMPARE(list.last().path, QDir(dir.path()).absoluteFilePath("other.png"));
}

void tst_LmPictureFolder::newestFirst()
{
    QTemporaryDir dir;
    const QStringList files{"a.jpg", "b.jpg", "c.JPG", "d.png"};
    // A smaller age is newer: b(10), d(100), c(200), a(300) gives the expected order, with the
    // upper-case suffix of c.JPG counting the same.
    const QList<int> ages{300, 10, 200, 100};
    for (int i = 0; i < files.size(); ++i) {
        writeFile(dir.filePath(files.at(i)), "x");
        setAge(dir.filePath(files.at(i)), ages.at(i));
    }
    QCOMPARE(names(LmPictureFolder::listPictures(dir.path())), QStringList({"b", "d", "c", "a"}));
    // A missing folder yields an empty list rather than an error.
    QVERIFY(LmPictureFolder::listPictures(dir.filePath("absent")).isEmpty());
}

void tst_LmPictureFolder::sameTimeByName()
{
    QTemporaryDir dir;
    // Text order of the file names, not byte order: a character beyond the 16-bit range
    // comes before U+FF5E, whose encoded bytes are smaller.
    const QStringList files{QString::fromUtf8("\xef\xbd\x9e.png"), "b.jpg", "Z.JPG",
                            QString::fromUtf8("\xf0\x9f\x98\x80.png"), "ab.jpg",
                            QString::fromUtf8("\xc3\xa9.JpEg"), "a.jpg", "z.PNG", "B.bmp",
                            QString::fromUtf8("\xc3\xa9.gif")};
    // One shared time for every file but newer.tiff, so within that group only the name decides
    // the order.
    const QDateTime when = QDateTime::currentDateTime().addSecs(-50);
    for (const QString& name : files) {
        writeFile(dir.filePath(name), "x");
        QFile file(dir.filePath(name));
        // setFileTime acts on an open file, hence the open first; ReadWrite leaves the content as
        // written.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(when, QFileDevice::FileModificationTime));
    }
    // Written with the current time, so it leads ahead of the equal-time group.
    writeFile(dir.filePath("newer.tiff"), "x");
    const QList<tagLM_FInfo> list = LmPictureFolder::listPictures(dir.path());
    // Upper-case ASCII comes before lower-case (B and Z before a), and a prefix comes before its
    // longer name (a before ab), then the non-ASCII names follow; the gif is not listed.
    QCOMPARE(names(list), QStringList({"newer", "B", "Z", "a", "ab", "b", "z", QString::fromUtf8("\xc3\xa9"),
                                       QString::fromUtf8("\xf0\x9f\x98\x80"),
                                       QString::fromUtf8("\xef\xbd\x9e")}));
    // Index 7 is the first non-ASCII name; its path keeps the mixed-case suffix found on disk.
    QCOMPARE(list.at(7).path, QDir(dir.path()).absoluteFilePath(QString::fromUtf8("\xc3\xa9.JpEg")));
    // B.bmp sorts right after newer and before Z.JPG.
    QCOMPARE(list.at(1).path, QDir(dir.path()).absoluteFilePath("B.bmp"));

    // Names that share a long beginning and differ only far behind it.
    QTemporaryDir camera;
    for (const char* name : {"IMG_20240101000010.jpg", "IMG_20240101000009_tail_of_b.png", "IMG_2024.jpg",
                             "IMG_20240101000009.jpg", "IMG_20240101000009_tail_of_a.png",
                             "IMG_20240101000009 copy.jpg"}) {
        writeFile(camera.filePath(name), "x");
        QFile file(camera.filePath(name));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(when, QFileDevice::FileModificationTime));
    }
    // The order follows whole file names, not shown names: IMG_2024.jpg leads because '.' is below
    // '0', the copy name comes before IMG_20240101000009.jpg because a space is below '.', and '.'
    // is below '_', so the plain name precedes both tails.
    QCOMPARE(names(LmPictureFolder::listPictures(camera.path())),
             QStringList({"IMG_2024", "IMG_20240101000009 copy", "IMG_20240101000009",
                          "IMG_20240101000009_tail_of_a", "IMG_20240101000009_tail_of_b", "IMG_20240101000010"}));
}

void tst_LmPictureFolder::largeFolder()
{
    // Enough names that more than one thread looks at them.
    QTemporaryDir dir;
    const int count = 5000;
    const QDateTime start = QDateTime::currentDateTime().addDays(-1);
    for (int i = 0; i < count; ++i) {
        QFile file(dir.filePath(QString::asprintf("IMG_%04d.jpg", i)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Odd i gets start plus i seconds and even i gets start plus count minus i. For example,
        // IMG_0001 is at +1, IMG_0002 at +4998 and IMG_0000 at +5000, so all 5000 times are
        // distinct and the two halves interleave.
        QVERIFY(file.setFileTime(start.addSecs(i % 2 ? i : count - i), QFileDevice::FileModificationTime));
    }
    // A folder and a link with picture suffixes must not be counted, so the size stays exactly
    // count.
    QVERIFY(QDir(dir.path()).mkdir("IMG_zfolder.jpg"));
    QVERIFY(QFile::link(dir.filePath("IMG_0001.jpg"), dir.filePath("IMG_zlink.jpg")));
    const QList<tagLM_FInfo> list = LmPictureFolder::listPictures(dir.path());
    QCOMPARE(list.size(), count);
    QStringList expected;
    // Newest first: the even names from the start, the odd ones from the end, in turn.
    for (int age = count; age >= 1; --age)
        expected << QString::asprintf("IMG_%04d", age % 2 ? age : count - age);
    // Tracing the loop: age 5000 gives IMG_0000, age 4999 gives IMG_4999, age 4998 gives IMG_0002,
    // and so on down to IMG_0001.
    QCOMPARE(names(list), expected);
}

void tst_LmPictureFolder::samples()
{
    QTemporaryDir dir;
    // Among these, the leading 01_ and 02_ give file-name order, so red onion comes before pollen
    // grains although its label sorts later.
    for (const char* name : {"02_pollen_grains.jpg", "01_red_onion.jpg", "10_Zebra.png", "10_apple.png",
                             "x.gif", ".03_hidden.jpg"})
        writeFile(dir.filePath(name), "x");
    QVERIFY(QDir(dir.path()).mkdir("04_folder.jpg"));
    // Name order with letter case counting: "10_Z" before "10_a".
    QCOMPARE(names(LmPictureFolder::listSamples(dir.path())),
             QStringList({"red onion", "pollen grains", "Zebra", "apple", ""}));
    // The label drops the leading number and its underscore, turns the other underscores into
    // spaces and keeps only the part before the first dot.
    QCOMPARE(LmPictureFolder::sampleName("01_onion_skin.tar.jpg"), QString("onion skin"));
    // An empty folder path gives an empty list.
    QVERIFY(LmPictureFolder::listSamples(QString()).isEmpty());
}

void tst_LmPictureFolder::rename()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("IMG_20240101120000.JPG");
    writeFile(path, "picture");
    QString newPath;
    // The caption replaces the base name and the suffix is kept in its original case.
    QVERIFY(LmPictureFolder::renamePicture(path, "leaf", &newPath));
    QCOMPARE(newPath, QDir(dir.path()).absoluteFilePath("leaf.JPG"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList("leaf.JPG"));
    // Letters outside ASCII and spaces are accepted, and one variable passes the old path and
    // receives the new one.
    QVERIFY(LmPictureFolder::renamePicture(newPath, QString::fromUtf8("blätter mit Raum"), &newPath));
    QCOMPARE(QFileInfo(newPath).fileName(), QString::fromUtf8("blätter mit Raum.JPG"));
    QFile file(newPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The bytes travel unchanged with the rename.
    QCOMPARE(file.readAll(), QByteArray("picture"));
    // Another file that is no picture does not hold a caption.
    writeFile(dir.filePath("notes.txt"), "text");
    QVERIFY(LmPictureFolder::renamePicture(newPath, "notes", &newPath));
}

void tst_LmPictureFolder::refusedRename_data()
{
    using E = LmPictureFolder::RenameError;
    QTest::addColumn<QString>("name");
    QTest::addColumn<E>("why");
    // Empty or blank names, dot names, hidden names, path separators including a backslash, an
    // embedded NUL and an overlong name are all refused as NameNotAllowed.
    QTest::newRow("empty") << "" << E::NameNotAllowed;
    QTest::newRow("only blanks") << "   " << E::NameNotAllowed;
    QTest::newRow("only a tab and a line break") << "\t\n" << E::NameNotAllowed;
    QTest::newRow("dot") << "." << E::NameNotAllowed;
    QTest::newRow("dot dot") << ".." << E::NameNotAllowed;
    QTest::newRow("hidden") << ".hidden" << E::NameNotAllowed;
    QTest::newRow("up and out") << "../x" << E::NameNotAllowed;
    QTest::newRow("into a folder") << "a/b" << E::NameNotAllowed;
    QTest::newRow("backslash") << "a\\b" << E::NameNotAllowed;
    QTest::newRow("nul") << QString("a") + QChar(0) + "b" << E::NameNotAllowed;
    // A name is in use when it matches the base name of any entry, whatever its kind or suffix,
    // including the folder album.JPG, the dangling link.JPG and the picture's own current name.
    QTest::newRow("another file's name") << "leaf" << E::NameInUse;
    QTest::newRow("a folder's name") << "album" << E::NameInUse;
    QTest::newRow("a link's name") << "link" << E::NameInUse;
    QTest::newRow("its own name") << "IMG_1" << E::NameInUse;
    QTest::newRow("another picture's shown name") << "tall view" << E::NameInUse;
    // The shown name ends at the first dot, so this caption would show as tall view again.
    QTest::newRow("shown like another picture") << "tall view.x" << E::NameInUse;
    // 300 characters are beyond the 255-byte limit on a file name in common Linux file systems.
    QTest::newRow("too long") << QString(300, 'n') << E::NameNotAllowed;
}

void tst_LmPictureFolder::refusedRename()
{
    QFETCH(QString, name);
    QFETCH(LmPictureFolder::RenameError, why);
    QTemporaryDir dir;
    // Working inside sub lets the snapshot of the parent show that nothing moved up and out.
    QVERIFY(QDir(dir.path()).mkdir("sub"));
    const QString folder = dir.filePath("sub");
    const QString path = folder + "/IMG_1.JPG";
    writeFile(path, "one");
    writeFile(folder + "/leaf.JPG", "two");
    writeFile(folder + "/tall view.jpg", "three");
    QVERIFY(QDir(folder).mkdir("album.JPG"));
    // The link points at a name that does not exist, so it is dangling.
    QVERIFY(QFile::link(folder + "/absent.JPG", folder + "/link.JPG"));
    const auto inside = snapshot(folder);
    const auto outside = snapshot(dir.path());

    // The preset values show that a refused rename leaves the path untouched and does set the
    // error away from None.
    QString newPath = "untouched";
    auto error = LmPictureFolder::RenameError::None;
    QVERIFY(!LmPictureFolder::renamePicture(path, name, &newPath, QString(), &error));
    QCOMPARE(error, why);
    QCOMPARE(newPath, QString("untouched"));
    QCOMPARE(snapshot(folder), inside);
    QCOMPARE(snapshot(dir.path()), outside);
}

void tst_LmPictureFolder::renameErrors_data()
{
    using E = LmPictureFolder::RenameError;
    QTest::addColumn<int>("error");
    QTest::addColumn<E>("why");
    // Maps errno values from a failed rename to error kinds: EINVAL counts as a bad name, as vfat
    // reports it, and EIO gives the general Failed.
    QTest::newRow("EEXIST") << EEXIST << E::NameInUse;
    QTest::newRow("ENAMETOOLONG") << ENAMETOOLONG << E::NameNotAllowed;
    QTest::newRow("EINVAL (vfat)") << EINVAL << E::NameNotAllowed;
    QTest::newRow("EROFS") << EROFS << E::FolderReadOnly;
    QTest::newRow("EACCES") << EACCES << E::FolderReadOnly;
    QTest::newRow("ENOSPC") << ENOSPC << E::DiskFull;
    QTest::newRow("EDQUOT") << EDQUOT << E::DiskFull;
    QTest::newRow("EIO") << EIO << E::Failed;
}

void tst_LmPictureFolder::renameErrors()
{
    QFETCH(int, error);
    QFETCH(LmPictureFolder::RenameError, why);
    QCOMPARE(LmPictureFolder::renameErrorOf(error), why);
}

void tst_LmPictureFolder::remove()
{
    using R = LmPictureFolder::RemoveResult;
    QVERIFY(QDir().mkpath(m_home.filePath("Documents")));
    // The picture lies under Documents in the temporary home, so the home trash under
    // XDG_DATA_HOME is the one expected.
    QTemporaryDir dir(m_home.filePath("Documents/Scopora"));
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("IMG_1.jpg");
    writeFile(path, "x");
    QCOMPARE(LmPictureFolder::removePicture(path), R::Removed);
    QVERIFY(!QFileInfo::exists(path));
    // In the home trash, with what a file manager needs to put it back.
    const QString trash = m_home.filePath(".local/share/Trash");
    QFile kept(trash + "/files/IMG_1.jpg");
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("x"));
    QFile info(trash + "/info/IMG_1.jpg.trashinfo");
    QVERIFY(info.open(QIODevice::ReadOnly));
    // Following the freedesktop trash layout, the trashinfo records the original absolute path on
    // its Path= line.
    QVERIFY(info.readAll().contains("Path=" + QFile::encodeName(path)));
    // Already gone is done; a folder put in its place is not deleted.
    QCOMPARE(LmPictureFolder::removePicture(path), R::Removed);
    QVERIFY(QDir(dir.path()).mkpath("IMG_1.jpg/inner"));
    // ignoreMessage must come before the call so the expected warning is consumed instead of being
    // reported.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not be deleted"));
    QCOMPARE(LmPictureFolder::removePicture(path), R::Failed);
    QVERIFY(QFileInfo(path).isDir());
    // No numbered copy of the name appears in the trash, so the folder was not trashed either.
    QVERIFY(!QFileInfo::exists(trash + "/files/IMG_1.2.jpg"));
}

// A trash that is there but cannot take the picture keeps it: deleting it for good would
// hide the fault and lose what the teacher means to restore.
void tst_LmPictureFolder::removeIntoBrokenTrash()
{
    QVERIFY(QDir().mkpath(m_home.filePath("Documents")));
    QTemporaryDir dir(m_home.filePath("Documents/Scopora"));
    const QString path = dir.filePath("IMG_2.jpg");
    writeFile(path, "kept");
    const QString info = m_home.filePath(".local/share/Trash/info");
    // Any info folder left by remove is cleared and a plain file takes its place, so the trash
    // exists but cannot record the picture.
    QDir(info).removeRecursively();
    QVERIFY(QDir().mkpath(m_home.filePath(".local/share/Trash")));
    writeFile(info, "not a folder");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("The trash cannot take the picture, kept"));
    const LmPictureFolder::RemoveResult result = LmPictureFolder::removePicture(path);
    // The blocking file goes before the checks, since a failing QCOMPARE returns at once and would
    // leave the trash broken for later tests.
    QFile::remove(info);
    QCOMPARE(result, LmPictureFolder::RemoveResult::TrashFailed);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("kept"));
}

// Where the picture's volume has no trash it is deleted, and the log says so.
void tst_LmPictureFolder::removeWithoutTrash()
{
    if (!m_mounts)
        QSKIP("needs mounts of the test's own (root)");
    QTemporaryDir stick;
    TestMount mount;
    // A 1 MiB tmpfs serves as a separate volume with no trash of its own.
    QVERIFY(mount.tmpfs(stick.path(), "size=1m"));
    QVERIFY(QDir().mkpath(stick.filePath("pics")));
    const QString path = stick.filePath("pics/IMG_3.jpg");
    writeFile(path, "x");
    // The volume's top read-only: no trash can be made there; the folder is writable.
    QVERIFY(mount.bind(stick.filePath("pics")));
    QVERIFY(TestMount::remountReadOnly(stick.path()));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("No trash for the picture, deleted for good"));
    // Unlike TrashFailed, no trash could be made at all, so the file is deleted and the home trash
    // on another volume is not used.
    QCOMPARE(LmPictureFolder::removePicture(path), LmPictureFolder::RemoveResult::DeletedForGood);
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(!QFileInfo::exists(m_home.filePath(".local/share/Trash/files/IMG_3.jpg")));
}

void tst_LmPictureFolder::home_data()
{
    QTest::addColumn<QByteArray>("value"); // of HOME; "-" for unset
    QTest::addColumn<bool>("fromDatabase");
    // Unset, empty and relative values are not used, and the user database entry for the uid is
    // expected instead; an absolute value is returned as it is.
    QTest::newRow("unset") << QByteArray("-") << true;
    QTest::newRow("empty") << QByteArray("") << true;
    QTest::newRow("relative") << QByteArray("home/pupil") << true;
    QTest::newRow("absolute") << QByteArray("/srv/pupil") << false;
}

void tst_LmPictureFolder::home()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, fromDatabase);
    const QByteArray saved = qgetenv("HOME");
    if (value == "-")
        qunsetenv("HOME");
    else
        qputenv("HOME", value);
    const QString home = LmPictureFolder::userHome();
    // HOME is restored right after the call, before any check that could return early.
    qputenv("HOME", saved);
    const passwd* entry = ::getpwuid(::getuid());
    QVERIFY(entry);
    QCOMPARE(home, fromDatabase ? QString::fromLocal8Bit(entry->pw_dir) : QString::fromLatin1(value));
    // Either way the result is an absolute path.
    QVERIFY(home.startsWith('/'));
}

void tst_LmPictureFolder::folderOnlyInsideHome()
{
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath("Documents/Scopora");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("outside the home, not made"));
    // A folder that would have to be created outside the home is refused, and no part of its path
    // is made.
    QVERIFY(!LmPictureFolder::ensureFolder(outside));
    QVERIFY(!QFileInfo::exists(elsewhere.filePath("Documents")));
    // One that looks like the home's name but is not inside it.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("outside the home, not made"));
    // This path starts with the home's text but is not under it, so the test fails if the check
    // compares a string prefix instead of whole path components.
    QVERIFY(!LmPictureFolder::ensureFolder(m_home.path() + "-other/Scopora"));
    QVERIFY(!QFileInfo::exists(m_home.path() + "-other"));
    // A folder that is there already is used wherever it is.
    QVERIFY(LmPictureFolder::ensureFolder(elsewhere.path()));
    const QString inside = m_home.filePath("Documents/Scopora");
    // Inside the home, the missing Documents parent is created along with the folder.
    QVERIFY(LmPictureFolder::ensureFolder(inside));
    QVERIFY(QFileInfo(inside).isDir());
}

void tst_LmPictureFolder::readPicture()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("pic.png");
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::green);
    QVERIFY(image.save(path));
    QCOMPARE(LmPictureFolder::readPicture(path).size(), QSize(40, 30));
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("pipe.png")).constData(), 0600), 0);
    // A FIFO with a picture suffix gives a null image instead of blocking the read, and a folder
    // also gives a null image.
    QVERIFY(LmPictureFolder::readPicture(dir.filePath("pipe.png")).isNull());
    QVERIFY(LmPictureFolder::readPicture(dir.path()).isNull());

    // A file beyond the size limit is not decoded, even when it starts as a picture.
    const QString huge = dir.filePath("huge.jpg");
    QVERIFY(image.save(huge, "JPG"));
    QVERIFY(!LmPictureFolder::readPicture(huge).isNull());
    QFile file(huge);
    // resize pads the valid JPEG to one byte past LmRegularFile::kMaxFileSize, so only the size
    // differs from the copy read successfully above.
    QVERIFY(file.resize(LmRegularFile::kMaxFileSize + 1));
    QVERIFY(LmPictureFolder::readPicture(huge).isNull());
}

// The test class is declared in this .cpp, so its moc output is included below for Q_OBJECT to
// link.
QTEST_MAIN(tst_LmPictureFolder)
#include "tst_lmpicturefolder.moc"
