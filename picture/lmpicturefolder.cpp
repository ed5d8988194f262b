#include "picture/lmpicturefolder.h"

#include "core/lmregularfile.h"
#include "picture/lmpicturereader.h"
#include "picture/lmtrash.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QVector>

#include <algorithm>
#include <system_error>
#include <thread>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class Order { NewestFirst, Name };

bool isAscii(const char* bytes, int size)
{
    for (int i = 0; i < size; ++i) {
        if (static_cast<unsigned char>(bytes[i]) >= 0x80)
            return false;
    }
    return true;
}

// ASCII letter case ignored, as the toolkit folds ASCII.
bool endsWithAscii(const char* bytes, int size, const QByteArray& ending)
{
    if (size < ending.size())
        return false;
    return qstrnicmp(bytes + size - ending.size(), ending.constData(), uint(ending.size())) == 0;
}

// fileStart: where the file name begins in path.
QList<tagLM_FInfo> regularFiles(const QString& dir, const QStringList& filters, Order order,
                                QString (*nameOf)(const QString& path, int fileStart))
{
    QList<tagLM_FInfo> list;
    if (dir.isEmpty())
        return list;
    const QString folder = QDir(dir).absolutePath();
    DIR* stream = ::opendir(QFile::encodeName(folder).constData());
    if (!stream)
        return list;
    const int folderFd = ::dirfd(stream);
    // The filters are all "*.suffix": matched as endings, without a pattern engine.
    QStringList endings;
    QList<QByteArray> asciiEndings;
    for (const QString& filter : filters) {
        endings.append(filter.mid(1));
        asciiEndings.append(filter.mid(1).toLatin1());
    }
    // Most folders hold only ASCII names: those are kept as bytes, matched, looked at and
    // compared without text conversion, which gives the same results for ASCII. Any
    // other name is decoded and handled as text, as every name once was.
    struct Entry
    {
        qint64 modified;
        quint64 key; // for an ASCII name: 8 bytes after the prefix all names share
        int offset; // into bytes, for an ASCII name; else into texts
        int size;
        bool ascii;
    };
    QVector<Entry> found;
    QByteArray bytes;
    QStringList texts;
    // One look at each name that may be listed: lstat, so a link is seen as a link, and
    // only regular files pass (no folders, FIFOs, sockets or devices, whatever their names).
    while (const dirent* d = ::readdir(stream)) {
        const int size = int(std::strlen(d->d_name));
        if (d->d_name[0] == '.')
            continue;
        struct stat st;
        if (isAscii(d->d_name, size)) {
            if (!asciiEndings.isEmpty()
                && std::none_of(asciiEndings.cbegin(), asciiEndings.cend(), [&](const QByteArray& ending) {
                       return endsWithAscii(d->d_name, size, ending);
                   }))
                continue;
            // Looked at below, once all names are known; the NUL ends the name for fstatat.
            found.append(Entry{0, 0, bytes.size(), size, true});
            bytes.append(d->d_name, size + 1);
            continue;
        }
        const QString fileName = QFile::decodeName(d->d_name);
        if (fileName.startsWith(QLatin1Char('.')))
            continue;
        if (!endings.isEmpty()
            && std::none_of(endings.cbegin(), endings.cend(), [&](const QString& ending) {
                   return fileName.endsWith(ending, Qt::CaseInsensitive);
               }))
            continue;
        // Through the decoded name, so a name that does not survive decoding is not listed
        // under a path that would not open.
        const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + fileName);
        if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        found.append(Entry{qint64(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec, 0, texts.size(),
                           fileName.size(), false});
        texts.append(fileName);
    }
    // In a large folder the looks are most of the time: a second thread takes half of
    // them where the process may use a second core.
    Entry* const ascii = found.data();
    const auto look = [&bytes, folderFd](Entry* from, Entry* to) {
        for (Entry* e = from; e != to; ++e) {
            if (!e->ascii)
                continue;
            struct stat st;
            if (::fstatat(folderFd, bytes.constData() + e->offset, &st, AT_SYMLINK_NOFOLLOW) != 0
                || !S_ISREG(st.st_mode))
                e->size = -1;
            else
                e->modified = qint64(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
        }
    };
    constexpr int kSharedLooks = 4096;
    cpu_set_t allowed;
    bool lookedAt = false;
    if (found.size() >= kSharedLooks && ::sched_getaffinity(0, sizeof(allowed), &allowed) == 0
        && CPU_COUNT(&allowed) > 1) {
        Entry* const middle = ascii + found.size() / 2;
        try {
            std::thread other(look, middle, ascii + found.size());
            look(ascii, middle);
            other.join();
            lookedAt = true;
        } catch (const std::system_error&) {
            // No thread to be had: all are looked at here.
        }
    }
    if (!lookedAt)
        look(ascii, ascii + found.size());
    ::closedir(stream);
    found.erase(std::remove_if(found.begin(), found.end(), [](const Entry& e) { return e.size < 0; }),
                found.end());
    const auto textOf = [&](const Entry& e) {
        return e.ascii ? QString::fromLatin1(bytes.constData() + e.offset, e.size) : texts.at(e.offset);
    };
    // Names made by one camera differ only in their last characters: the bytes after the
    // prefix that all ASCII names share, read as one big-endian number (zero past the end,
    // where no name has a byte), order most pairs in one comparison.
    int shared = -1;
    const Entry* firstAscii = nullptr;
    for (const Entry& e : qAsConst(found)) {
        if (!e.ascii)
            continue;
        if (!firstAscii) {
            firstAscii = &e;
            shared = e.size;
            continue;
        }
        const char* a = bytes.constData() + firstAscii->offset;
        const char* b = bytes.constData() + e.offset;
        int i = 0;
        const int most = std::min(shared, e.size);
        while (i < most && a[i] == b[i])
            ++i;
        shared = i;
    }
    for (Entry& e : found) {
        if (!e.ascii)
            continue;
        const unsigned char* name = reinterpret_cast<const unsigned char*>(bytes.constData() + e.offset);
        for (int i = 0; i < 8; ++i)
            e.key = (e.key << 8) | (shared + i < e.size ? name[shared + i] : 0u);
    }
    // Two ASCII names compare byte by byte as their texts compare; otherwise as texts.
    const auto nameLess = [&](const Entry& a, const Entry& b) {
        if (a.ascii && b.ascii) {
            if (a.key != b.key)
                return a.key < b.key;
            const int c = std::memcmp(bytes.constData() + a.offset, bytes.constData() + b.offset,
                                      size_t(std::min(a.size, b.size)));
            return c != 0 ? c < 0 : a.size < b.size;
        }
        return textOf(a) < textOf(b);
    };
    if (order == Order::NewestFirst) {
        std::sort(found.begin(), found.end(), [&](const Entry& a, const Entry& b) {
            return a.modified != b.modified ? a.modified > b.modified : nameLess(a, b);
        });
    } else {
        // Letter case counts: upper case before lower case.
        std::sort(found.begin(), found.end(), nameLess);
    }
    list.reserve(found.size());
    const int fileStart = folder.size() + 1;
    for (const Entry& e : qAsConst(found)) {
        QString path;
        path.reserve(fileStart + e.size);
        path += folder;
        path += QLatin1Char('/');
        if (e.ascii)
            path += QLatin1String(bytes.constData() + e.offset, e.size);
        else
            path += texts.at(e.offset);
        list.append(tagLM_FInfo{path, nameOf(path, fileStart)});
    }
    return list;
}

// The file name up to its first '.'.
QString baseNameOf(const QString& fileName)
{
    return fileName.section(QLatin1Char('.'), 0, 0);
}

QString pictureNameOf(const QString& path, int fileStart)
{
    const int dot = path.indexOf(QLatin1Char('.'), fileStart);
    return path.mid(fileStart, dot < 0 ? -1 : dot - fileStart);
}

// How the folder of path compares names: a file found again under its name with the
// letter case swapped is the same file only where case does not count.
Qt::CaseSensitivity caseOfFolder(const QString& path)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    QString swapped = name;
    for (QChar& c : swapped)
        c = c.isUpper() ? c.toLower() : c.toUpper();
    if (swapped == name)
        return Qt::CaseSensitive;
    struct stat own;
    struct stat other;
    const QByteArray ownPath = QFile::encodeName(info.absoluteFilePath());
    const QByteArray otherPath = QFile::encodeName(info.absolutePath() + QLatin1Char('/') + swapped);
    if (::lstat(ownPath.constData(), &own) == 0 && ::lstat(otherPath.constData(), &other) == 0
        && own.st_dev == other.st_dev && own.st_ino == other.st_ino)
        return Qt::CaseInsensitive;
    return Qt::CaseSensitive;
}

QString sampleNameOf(const QString& path, int fileStart)
{
    return LmPictureFolder::sampleName(path.mid(fileStart));
}

} // namespace

QString LmPictureFolder::libraryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
        + QStringLiteral("/%1").arg(QStringLiteral("Scopora"));
}

QString LmPictureFolder::samplePath()
{
    QDir dir(QCoreApplication::applicationDirPath());
    if (!dir.cd(QStringLiteral("sample")))
        return QString();
    return dir.absolutePath();
}

bool LmPictureFolder::ensureFolder(const QString& dir)
{
    if (dir.isEmpty())
        return false;
    if (QFileInfo(dir).isDir())
        return true;
    // Without a home the documents folder falls back to the root, "/Documents".
    const QString home = QDir::cleanPath(userHome());
    const QString wanted = QDir::cleanPath(QDir(dir).absolutePath());
    if (home.isEmpty() || !(home == QLatin1String("/") || wanted.startsWith(home + QLatin1Char('/')))) {
        qWarning() << "Picture folder outside the home, not made:" << dir;
        return false;
    }
    if (!QDir().mkpath(dir))
        qWarning() << "Picture folder could not be made:" << dir;
    return QFileInfo(dir).isDir();
}

QString LmPictureFolder::userHome()
{
    const QString home = QFile::decodeName(qgetenv("HOME"));
    if (home.startsWith(QLatin1Char('/')))
        return home;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    QByteArray buffer(int(size > 0 ? size : 16384), Qt::Uninitialized);
    struct passwd entry;
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), size_t(buffer.size()), &found) != 0 || !found
        || !found->pw_dir || found->pw_dir[0] != '/')
        return QString();
    return QFile::decodeName(found->pw_dir);
}

QStringList LmPictureFolder::pictureFilters()
{
    return {QStringLiteral("*.bmp"), QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"),
            QStringLiteral("*.png"), QStringLiteral("*.tiff")};
}

QList<tagLM_FInfo> LmPictureFolder::listPictures(const QString& dir)
{
    return regularFiles(dir, pictureFilters(), Order::NewestFirst, pictureNameOf);
}

QList<tagLM_FInfo> LmPictureFolder::listSamples(const QString& dir)
{
    return regularFiles(dir, QStringList(), Order::Name, sampleNameOf);
}

QString LmPictureFolder::sampleName(const QString& fileName)
{
    return QFileInfo(fileName).baseName().mid(3).replace(QLatin1Char('_'), QLatin1Char(' '));
}

QString LmPictureFolder::renameTarget(const QString& path, const QString& baseName,
                                     const QString& shownName, RenameError* why)
{
    RenameError unused;
    RenameError& error = why ? *why : unused;
    error = RenameError::NameNotAllowed;
    // Only blanks would leave an invisible caption.
    if (baseName.trimmed().isEmpty() || baseName == QLatin1String(".") || baseName == QLatin1String("..")
        || baseName.startsWith(QLatin1Char('.')) || baseName.contains(QLatin1Char('/'))
        || baseName.contains(QLatin1Char('\\')) || baseName.contains(QChar(0)))
        return QString();
    const QFileInfo old(path);
    const QString fileName = old.fileName();
    // A name given earlier may hold dots of its own: the rest starts after it.
    const int dot = fileName.indexOf(QLatin1Char('.'));
    const QString rest = !shownName.isEmpty() && fileName.startsWith(shownName)
        ? fileName.mid(shownName.size())
        : (dot < 0 ? QString() : fileName.mid(dot));
    const QString folder = old.absolutePath();
    const QString target = folder + QLatin1Char('/') + baseName + rest;
    // The name must stay a file of the same folder.
    if (QFileInfo(target).absolutePath() != folder || QFileInfo(target).fileName() != baseName + rest)
        return QString();
    error = RenameError::NameInUse;
    if (target == old.absoluteFilePath())
        return QString();
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        return QString();
    // Two pictures would show the same caption.
    const QString shown = baseNameOf(baseName);
    const Qt::CaseSensitivity cs = caseOfFolder(old.absoluteFilePath());
    const QList<tagLM_FInfo> others = listPictures(folder);
    for (const tagLM_FInfo& other : others) {
        if (QFileInfo(other.path).fileName() != fileName && other.name.compare(shown, cs) == 0)
            return QString();
    }
    error = RenameError::None;
    return target;
}

LmPictureFolder::RenameError LmPictureFolder::renameErrorOf(int error)
{
    switch (error) {
    case EEXIST:
    case ENOTEMPTY:
    case EISDIR:
        return RenameError::NameInUse;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
        return RenameError::NameNotAllowed;
    case EROFS:
    case EACCES:
    case EPERM:
        return RenameError::FolderReadOnly;
    case ENOSPC:
    case EDQUOT:
        return RenameError::DiskFull;
    default:
        return RenameError::Failed;
    }
}

bool LmPictureFolder::renamePicture(const QString& path, const QString& baseName, QString* newPath,
                                   const QString& shownName, RenameError* why)
{
    RenameError unused;
    RenameError& error = why ? *why : unused;
    const QString target = renameTarget(path, baseName, shownName, &error);
    if (target.isEmpty()) {
        qDebug() << "Rename refused:" << path << "to" << baseName;
        return false;
    }
    const QByteArray from = QFile::encodeName(path);
    const QByteArray to = QFile::encodeName(target);
    // Never replaces a file that appeared under the new name meanwhile.
    int rc = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
    if (rc != 0 && errno == EINVAL) {
        // A file system without that flag: a hard link cannot replace either.
        rc = ::link(from.constData(), to.constData());
        if (rc == 0 && ::unlink(from.constData()) != 0) {
            const int unlinkError = errno;
            ::unlink(to.constData());
            errno = unlinkError;
            rc = -1;
        }
    }
    if (rc != 0) {
        const int failure = errno;
        error = renameErrorOf(failure);
        qWarning() << "Rename failed:" << path << "to" << target << std::strerror(failure);
        return false;
    }
    if (newPath)
        *newPath = target;
    return true;
}

LmPictureFolder::RemoveResult LmPictureFolder::removePicture(const QString& path)
{
    const QByteArray file = QFile::encodeName(path);
    struct stat st;
    const auto gone = [&file, &st] { return ::lstat(file.constData(), &st) != 0 && errno == ENOENT; };
    // Into the desktop's trash, where the teacher can restore it from a file manager.
    // Only a picture goes there: a folder or link put in its place is not the picture.
    if (::lstat(file.constData(), &st) == 0 && S_ISREG(st.st_mode)) {
        int error = 0;
        switch (LmTrash::moveToTrash(path, &error)) {
        case LmTrash::Result::Trashed:
            return RemoveResult::Removed;
        case LmTrash::Result::Failed:
            // Deleted by hand meanwhile is what was asked for.
            if (gone())
                return RemoveResult::Removed;
            qWarning() << "The trash cannot take the picture, kept:" << path << std::strerror(error);
            return RemoveResult::TrashFailed;
        case LmTrash::Result::NoTrash:
            break;
        }
    }
    if (gone())
        return RemoveResult::Removed;
    const bool unlinked = ::unlink(file.constData()) == 0;
    const int unlinkError = errno;
    if (unlinked || gone()) {
        qWarning() << "No trash for the picture, deleted for good:" << path;
        return RemoveResult::DeletedForGood;
    }
    qWarning() << "Picture could not be deleted:" << path << std::strerror(unlinkError);
    return RemoveResult::Failed;
}

QImage LmPictureFolder::readPicture(const QString& path)
{
    QFile file;
    if (!LmRegularFile::open(path, &file))
        return QImage();
    // The limit the thumbnails keep: a huge file is refused before any decoding.
    if (file.size() > LmRegularFile::kMaxFileSize)
        return QImage();
    return LmPictureReader(&file, path).read(kMaxPicturePixels);
}
