#include "core/lmregularfile.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool LmRegularFile::open(const QString& path, QFile* file)
{
    if (path.isEmpty())
        return false;
    if (path.startsWith(QLatin1Char(':'))) {
        file->setFileName(path);
        return file->open(QIODevice::ReadOnly);
    }
    // Opened without blocking and checked on the open descriptor, so a FIFO put in
    // place of the file after any earlier look cannot stall the window.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

bool LmRegularFile::readAll(const QString& path, QByteArray* bytes)
{
    QFile file;
    if (!open(path, &file))
        return false;
    return readOpened(&file, bytes);
}

bool LmRegularFile::readOpened(QFile* file, QByteArray* bytes)
{
    const qint64 size = file->size();
    if (size > kMaxFileSize)
        return false;
    *bytes = file->read(qMin(size - file->pos(), kMaxFileSize) + 1);
    // A file that grew since its size was taken is read on, up to one byte past the limit.
    while (bytes->size() <= kMaxFileSize) {
        const QByteArray more = file->read(qMin<qint64>(64 * 1024, kMaxFileSize + 1 - bytes->size()));
        if (more.isEmpty())
            break;
        bytes->append(more);
    }
    return bytes->size() <= kMaxFileSize;
}
