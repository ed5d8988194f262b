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
    if (file.size() > kMaxFileSize)
        return false;
    *bytes = file.read(kMaxFileSize + 1);
    return bytes->size() <= kMaxFileSize;
}
