#include "app/lmmemorypolicy.h"

#include <QFile>
#include <QImage>
#include <QtTest>

#include <unistd.h>

namespace {

qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    return statm.readAll().split(' ').value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

} // namespace

class tst_LmMemoryPolicy : public QObject
{
    Q_OBJECT
private slots:
    void freedPictureGoesBack();
};

// The second of two camera frames, freed, leaves the process: without the policy the
// first one freed makes the allocator keep the second in its heap.
void tst_LmMemoryPolicy::freedPictureGoesBack()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the sanitizer's allocator keeps freed blocks by design");
#endif
    LmMemoryPolicy::apply();
    const QSize frame(2592, 1944);
    {
        QImage first(frame, QImage::Format_RGB32);
        first.fill(Qt::red);
    }
    QImage second(frame, QImage::Format_RGB32);
    second.fill(Qt::green);
    const qint64 bytes = second.sizeInBytes();
    // Small blocks made while a picture is shown sit above it in the heap.
    QList<QByteArray> small;
    for (int i = 0; i < 100; ++i)
        small.append(QByteArray(200, 'x'));
    const qint64 withPicture = residentBytes();
    second = QImage();
    const qint64 without = residentBytes();
    QVERIFY2(withPicture - without >= bytes * 9 / 10,
             qPrintable(QStringLiteral("%1 of %2 bytes returned").arg(withPicture - without).arg(bytes)));
}

QTEST_MAIN(tst_LmMemoryPolicy)
#include "tst_lmmemorypolicy.moc"
