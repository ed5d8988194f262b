#ifndef PRIVATEMOUNTS_H
#define PRIVATEMOUNTS_H

#include <QByteArray>
#include <QList>
#include <QFile>
#include <QString>

#include <sched.h>
#include <sys/mount.h>

// Broken trashes as a machine makes them (a read-only folder, a volume without free
// inodes, a memory stick) need mounts. The test takes a mount namespace of its own, so
// its mounts are seen by nobody else and vanish with it however it ends. Only root may;
// elsewhere the rows that need them are skipped.
inline bool enterPrivateMounts()
{
    if (::unshare(CLONE_NEWNS) != 0)
        return false;
    // Nothing mounted here propagates back to the machine's namespace.
    return ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// A mount that goes when the row ends, passed or failed.
class TestMount
{
public:
    TestMount() = default;
    TestMount(const TestMount&) = delete;
    TestMount& operator=(const TestMount&) = delete;
    ~TestMount()
    {
        for (int i = points.size() - 1; i >= 0; --i)
            ::umount2(points.at(i).constData(), MNT_DETACH);
    }
    // A tmpfs at path, with options such as "size=64k" or "nr_inodes=1".
    bool tmpfs(const QString& path, const char* options)
    {
        return add(path, ::mount("tmpfs", QFile::encodeName(path).constData(), "tmpfs", 0, options));
    }
    // path mounted over itself, read-only: it refuses every write as a read-only
    // medium does, root's included.
    bool readOnlyBind(const QString& path) { return bind(path) && remountReadOnly(path); }
    // The mount at path made read-only; mounts below it keep their own flags.
    static bool remountReadOnly(const QString& path)
    {
        return ::mount(nullptr, QFile::encodeName(path).constData(), nullptr,
                       MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    }
    // path mounted over itself, writable, as a new mount of the same file system.
    bool bind(const QString& path)
    {
        const QByteArray p = QFile::encodeName(path);
        return add(path, ::mount(p.constData(), p.constData(), nullptr, MS_BIND, nullptr));
    }

private:
    bool add(const QString& path, int rc)
    {
        if (rc == 0)
            points.append(QFile::encodeName(path));
        return rc == 0;
    }
    QList<QByteArray> points;
};

#endif
