#include "picture/lmtrash.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray parentOf(const QByteArray& path)
{
    const int slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

// Makes path a folder of this user's when missing (0700, as trash folders are); true when
// it is one: a folder, not a link, owned by this user. A folder an administrator made
// there is not written into.
bool ensureOwnFolder(const QByteArray& path, int* error)
{
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        *error = errno;
        return false;
    }
    struct stat st;
    if (::lstat(path.constData(), &st) != 0) {
        *error = errno;
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        *error = ENOTDIR;
        return false;
    }
    if (st.st_uid != ::getuid()) {
        *error = EACCES;
        return false;
    }
    return true;
}

bool ensureTrashFolders(const QByteArray& trash, int* error)
{
    return ensureOwnFolder(trash, error) && ensureOwnFolder(trash + "/files", error)
        && ensureOwnFolder(trash + "/info", error);
}

// The device of path, or of its nearest parent that exists (a file in the way counts:
// the trash is then damaged, not elsewhere).
bool deviceOf(QByteArray path, dev_t* device)
{
    struct stat st;
    while (::stat(path.constData(), &st) != 0) {
        if ((errno != ENOENT && errno != ENOTDIR) || path == "/")
            return false;
        path = parentOf(path);
    }
    *device = st.st_dev;
    return true;
}

// The name tried at attempt n (0 first): "IMG_1.jpg", "IMG_1.2.jpg", "IMG_1.3.jpg", ...
QByteArray candidateName(const QByteArray& name, int attempt)
{
    if (attempt == 0)
        return name;
    const QByteArray number = QByteArray::number(attempt + 1);
    const int dot = name.lastIndexOf('.');
    if (dot <= 0)
        return name + '.' + number;
    return name.left(dot) + '.' + number + name.mid(dot);
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        done += n;
    }
    return true;
}

// Moves from to to without replacing a file that is there.
int renameNoReplace(const QByteArray& from, const QByteArray& to)
{
    int rc = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
    if (rc != 0 && errno == EINVAL) {
        // A file system without that flag: the name was reserved by the information file,
        // so only a stray file of the same name is in the way.
        struct stat st;
        if (::lstat(to.constData(), &st) == 0) {
            errno = EEXIST;
            return -1;
        }
        rc = ::rename(from.constData(), to.constData());
    }
    return rc;
}

} // namespace

QByteArray LmTrash::encodePath(const QByteArray& path)
{
    return path.toPercentEncoding(QByteArray("/"));
}

QString LmTrash::trashFor(const QString& folder, QString* topOut, bool* noTrash, int* systemError)
{
    int ignored = 0;
    int& error = systemError ? *systemError : ignored;
    error = 0;
    *noTrash = false;
    topOut->clear();
    const QByteArray dir = QFile::encodeName(folder);
    struct stat st;
    if (dir.isEmpty() || !dir.startsWith('/') || ::stat(dir.constData(), &st) != 0) {
        error = dir.isEmpty() || !dir.startsWith('/') ? EINVAL : errno;
        return QString();
    }
    const dev_t device = st.st_dev;

    // The home trash, for files on the file system it lies on.
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataHome.startsWith(QLatin1Char('/'))) {
        const QByteArray homeTrash = QFile::encodeName(QDir::cleanPath(dataHome)) + "/Trash";
        dev_t trashDevice = 0;
        // Where the home trash cannot be looked at, a volume's trash would be a guess.
        if (!deviceOf(homeTrash, &trashDevice)) {
            error = errno;
            return QString();
        }
        if (trashDevice == device) {
            // A new account may lack the data folder the trash lies in.
            if (!QDir().mkpath(dataHome)) {
                error = ENOTDIR;
                return QString();
            }
            if (!ensureTrashFolders(homeTrash, &error))
                return QString();
            return QFile::decodeName(homeTrash);
        }
    }

    // Another volume: the trash at its top, the last folder up on the same device.
    QByteArray top = dir;
    while (top != "/") {
        const QByteArray up = parentOf(top);
        if (::stat(up.constData(), &st) != 0 || st.st_dev != device)
            break;
        top = up;
    }
    const QByteArray base = top == "/" ? QByteArray() : top;
    const QByteArray uid = QByteArray::number(qulonglong(::getuid()));
    *topOut = QFile::decodeName(top);
    // An administrator's shared trash counts only when it is a real folder with the
    // sticky bit, so that no user can take another's trash.
    const QByteArray shared = base + "/.Trash";
    if (::lstat(shared.constData(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
        int sharedError = 0;
        if (ensureTrashFolders(shared + '/' + uid, &sharedError))
            return QFile::decodeName(shared + '/' + uid);
    }
    const QByteArray own = base + "/.Trash-" + uid;
    if (::mkdir(own.constData(), 0700) != 0 && errno != EEXIST) {
        error = errno;
        // A volume where this user may not make one has no trash for them.
        *noTrash = error == EACCES || error == EPERM || error == EROFS;
        return QString();
    }
    if (!ensureTrashFolders(own, &error))
        return QString();
    return QFile::decodeName(own);
}

LmTrash::Result LmTrash::moveToTrash(const QString& path, int* systemError)
{
    int ignored = 0;
    int& error = systemError ? *systemError : ignored;
    error = 0;
    const QByteArray file = QFile::encodeName(path);
    struct stat st;
    if (::lstat(file.constData(), &st) != 0) {
        error = errno;
        return Result::Failed;
    }
    // Only a file goes in whole; a folder or link in its place is not what was asked for.
    if (!S_ISREG(st.st_mode)) {
        error = EINVAL;
        return Result::Failed;
    }
    const QFileInfo info(path);
    // The folder as it really is, so that the path written down restores through links.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (folder.isEmpty()) {
        error = ENOENT;
        return Result::Failed;
    }
    QString top;
    bool noTrash = false;
    const QString trash = trashFor(folder, &top, &noTrash, &error);
    if (trash.isEmpty())
        return noTrash ? Result::NoTrash : Result::Failed;

    const QByteArray name = QFile::encodeName(info.fileName());
    const QByteArray original = QFile::encodeName(folder) + '/' + name;
    // The home trash keeps absolute paths; a volume's, paths from its top, so that they
    // stay true wherever the volume is mounted next.
    QByteArray recorded = original;
    if (!top.isEmpty())
        recorded = original.mid(top == QLatin1String("/") ? 1 : QFile::encodeName(top).size() + 1);
    const QByteArray text = "[Trash Info]\nPath=" + encodePath(recorded) + "\nDeletionDate="
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toLatin1() + '\n';
    const QByteArray trashBytes = QFile::encodeName(trash);

    for (int attempt = 0; attempt < kMaxNameTries; ++attempt) {
        const QByteArray candidate = candidateName(name, attempt);
        // The information file comes first and reserves the name.
        const QByteArray infoPath = trashBytes + "/info/" + candidate + ".trashinfo";
        const int fd = ::open(infoPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            error = errno;
            return Result::Failed;
        }
        const bool written = writeAll(fd, text);
        const int writeError = errno;
        if (::close(fd) != 0 || !written) {
            error = written ? errno : writeError;
            ::unlink(infoPath.constData());
            return Result::Failed;
        }
        if (renameNoReplace(file, trashBytes + "/files/" + candidate) == 0)
            return Result::Trashed;
        const int moveError = errno;
        ::unlink(infoPath.constData());
        if (moveError != EEXIST) {
            error = moveError;
            return Result::Failed;
        }
    }
    error = EEXIST;
    return Result::Failed;
}
