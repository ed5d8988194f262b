#include "app/lmpixmappreloader.h"

#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>
#include <QPixmapCache>
#include <QThread>

namespace {
// The bytes of value as QPixmap::load writes them into its key: in memory order, low
// nibble first.
template <typename T>
QString keyHex(T value)
{
    static const char digits[] = "0123456789abcdef";
    QString text;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    for (size_t i = 0; i < sizeof(T); ++i) {
        text += QLatin1Char(digits[bytes[i] & 0xf]);
        text += QLatin1Char(digits[bytes[i] >> 4]);
    }
    return text;
}
} // namespace

LmPixmapPreloader::LmPixmapPreloader(const QStringList& paths)
{
    for (const QString& path : paths) {
        auto job = std::make_unique<Job>();
        job->path = path;
        Job* target = job.get();
        job->thread.reset(QThread::create([target] {
            QImageReader reader(target->path);
            target->image = reader.read();
        }));
        job->thread->start();
        jobs.push_back(std::move(job));
    }
}

LmPixmapPreloader::~LmPixmapPreloader()
{
    for (const auto& job : jobs)
        job->thread->wait();
}

void LmPixmapPreloader::finish()
{
    for (const auto& job : jobs) {
        job->thread->wait();
        if (job->image.isNull())
            continue;
        // The same conversion QPixmap::load makes of the picture it reads.
        QPixmapCache::insert(cacheKey(job->path), QPixmap::fromImage(std::move(job->image)));
        job->image = QImage();
    }
    jobs.clear();
}

QString LmPixmapPreloader::cacheKey(const QString& path)
{
    const QFileInfo info(path);
    // A pixmap of the default pixel type (QPlatformPixmap::PixmapType, 0) is asked for.
    return QLatin1String("qt_pixmap") + info.absoluteFilePath()
           + keyHex(uint(info.lastModified().toSecsSinceEpoch())) + keyHex(quint64(info.size()))
           + keyHex(uint(0));
}
