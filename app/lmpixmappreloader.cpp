#include "app/lmpixmappreloader.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>
#include <QPixmapCache>
#include <QThread>
#include <QWidget>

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
    if (!jobs.empty() && QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

LmPixmapPreloader::~LmPixmapPreloader()
{
    for (const auto& job : jobs)
        job->thread->wait();
}

void LmPixmapPreloader::finish()
{
    if (jobs.empty())
        return;
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    for (const auto& job : jobs) {
        job->thread->wait();
        if (job->image.isNull())
            continue;
        // The same conversion QPixmap::load makes of the picture it reads.
        QPixmapCache::insert(cacheKey(job->path), QPixmap::fromImage(std::move(job->image)));
    }
    jobs.clear();
}

bool LmPixmapPreloader::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Polish && watched->isWidgetType()) {
        const QString sheet = static_cast<QWidget*>(watched)->styleSheet();
        for (const auto& job : jobs) {
            if (sheet.contains(job->path)) {
                finish();
                break;
            }
        }
    }
    return false;
}

QString LmPixmapPreloader::cacheKey(const QString& path)
{
    const QFileInfo info(path);
    // A pixmap of the default pixel type (QPlatformPixmap::PixmapType, 0) is asked for.
    return QLatin1String("qt_pixmap") + info.absoluteFilePath()
           + keyHex(uint(info.lastModified().toSecsSinceEpoch())) + keyHex(quint64(info.size()))
           + keyHex(uint(0));
}
