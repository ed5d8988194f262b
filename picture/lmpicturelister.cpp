#include "picture/lmpicturelister.h"

#include "picture/lmpicturefolder.h"

#include <QMutex>
#include <QMutexLocker>
#include <QRunnable>
#include <QThreadPool>

#include <atomic>

// The way back from the worker: cleared when the lister goes, so a list finished after
// that is dropped instead of reaching a freed object.
struct LmPictureLister::Channel
{
    QMutex mutex;
    LmPictureLister* receiver = nullptr;
    // The request worth doing: a worker that starts on an older one skips it.
    std::atomic<quint64> latest{0};
};

LmPictureLister::LmPictureLister(QObject* parent)
    : QObject(parent), channel(std::make_shared<Channel>())
{
    channel->receiver = this;
}

LmPictureLister::~LmPictureLister()
{
    QMutexLocker lock(&channel->mutex);
    channel->receiver = nullptr;
}

void LmPictureLister::list(const QString& dir, Kind kind)
{
    const quint64 ticket = ++latest;
    channel->latest.store(ticket);
    wanted = true;
    const std::shared_ptr<Channel> back = channel;
    QThreadPool::globalInstance()->start(QRunnable::create([back, ticket, dir, kind] {
        if (back->latest.load() != ticket)
            return;
        QList<tagLM_FInfo> files;
        if (kind == Samples)
            files = LmPictureFolder::listSamples(dir);
        else if (kind == Pictures || LmPictureFolder::ensureFolder(dir))
            files = LmPictureFolder::listPictures(dir);
        QMutexLocker lock(&back->mutex);
        if (LmPictureLister* receiver = back->receiver) {
            QMetaObject::invokeMethod(
                receiver, [receiver, ticket, files] { receiver->finished(ticket, files); }, Qt::QueuedConnection);
        }
    }));
}

void LmPictureLister::cancel()
{
    ++latest;
    channel->latest.store(latest);
    wanted = false;
}

void LmPictureLister::finished(quint64 ticket, const QList<tagLM_FInfo>& files)
{
    if (ticket != latest || !wanted)
        return;
    wanted = false;
    emit listed(files);
}
