#include "picture/lmthumbloader.h"

#include "picture/lmthumbimage.h"
#include "picture/lmthumbmanager.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QRunnable>
#include <QThread>
#include <QThreadPool>

#include <exiv2/exiv2.hpp>

// The way back from the workers: cleared when the loader goes, so a picture finished
// after that is dropped instead of reaching a freed object.
struct LmThumbLoader::Channel
{
    QMutex mutex;
    LmThumbLoader* receiver = nullptr;
};

namespace {

// Each read holds up to the decode budget of pixels, so a few at a time.
constexpr int kMaxWorkers = 4;

QThreadPool& pool();

// Reads still running when the program ends finish while the toolkit is still there.
void finishReads()
{
    pool().clear();
    pool().waitForDone();
}

QThreadPool& pool()
{
    static QThreadPool shared;
    static const bool configured = [] {
        shared.setMaxThreadCount(LmThumbLoader::workerCount());
        qAddPostRoutine(finishReads);
        return true;
    }();
    Q_UNUSED(configured);
    return shared;
}

} // namespace

int LmThumbLoader::workerCount()
{
    // One core is left to the window.
    return qBound(1, QThread::idealThreadCount() - 1, kMaxWorkers);
}

LmThumbLoader::LmThumbLoader(QObject* parent)
    : QObject(parent), channel(std::make_shared<Channel>()), cache(kCacheBytes)
{
    channel->receiver = this;
    // The XMP toolkit sets itself up on first use, which is not safe from several
    // threads at once; done here, on the GUI thread, before any worker reads.
    Exiv2::XmpParser::initialize();
}

LmThumbLoader::~LmThumbLoader()
{
    {
        QMutexLocker lock(&channel->mutex);
        channel->receiver = nullptr;
    }
    for (const Pending& p : qAsConst(pending))
        p.cancelled->store(true);
}

QString LmThumbLoader::keyOf(const QString& path)
{
    // A file saved over since it was read is read again.
    const QFileInfo info(path);
    return path + QLatin1Char('\n') + QString::number(info.size()) + QLatin1Char('\n')
        + QString::number(info.lastModified().toMSecsSinceEpoch());
}

void LmThumbLoader::load(LmThumbImage* target, const QString& path, Priority priority, bool sticky)
{
    if (!target)
        return;
    // An earlier request of the same item (a file since saved over) must not land
    // after this one.
    for (Pending& other : pending) {
        for (int i = other.waiters.size() - 1; i >= 0; --i) {
            if (other.waiters.at(i).target == target)
                other.waiters.removeAt(i);
        }
    }
    const QString key = keyOf(path);
    if (const QImage* known = cache.object(key)) {
        target->image = *known;
        target->update();
        return;
    }
    target->image = QImage();
    target->update();
    auto found = pending.find(key);
    if (found != pending.end()) {
        found->waiters.append(Waiter{target, sticky});
        return;
    }
    Pending p;
    p.cancelled = std::make_shared<std::atomic_bool>(false);
    p.waiters.append(Waiter{target, sticky});
    pending.insert(key, p);
    ++reads;

    const std::shared_ptr<Channel> back = channel;
    const std::shared_ptr<std::atomic_bool> cancelled = p.cancelled;
    pool().start(QRunnable::create([back, cancelled, key, path] {
                     if (cancelled->load())
                         return;
                     const QImage image = LmThumbManager::instance().getThumbnail(path);
                     QMutexLocker lock(&back->mutex);
                     if (LmThumbLoader* receiver = back->receiver) {
                         QMetaObject::invokeMethod(
                             receiver, [receiver, key, image] { receiver->deliver(key, image); },
                             Qt::QueuedConnection);
                     }
                 }),
                 priority);
}

void LmThumbLoader::dropExcept(const QSet<LmThumbImage*>& keep)
{
    for (auto it = pending.begin(); it != pending.end();) {
        QList<Waiter>& waiters = it->waiters;
        bool wanted = false;
        for (int i = waiters.size() - 1; i >= 0; --i) {
            const Waiter& w = waiters.at(i);
            if (!w.target)
                waiters.removeAt(i);
            else if (w.sticky || keep.contains(w.target))
                wanted = true;
        }
        if (!wanted) {
            it->cancelled->store(true);
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
}

void LmThumbLoader::deliver(const QString& key, const QImage& image)
{
    // Unreadable files are remembered too (as a null picture), so they are not read
    // on every page turn.
    cache.insert(key, new QImage(image), int(qBound<qsizetype>(1, image.sizeInBytes(), kCacheBytes + 1)));
    auto found = pending.find(key);
    if (found == pending.end())
        return;
    // A request made again after it was dropped needs no second read.
    found->cancelled->store(true);
    const QList<Waiter> waiters = found->waiters;
    pending.erase(found);
    for (const Waiter& w : waiters) {
        if (w.target) {
            w.target->image = image;
            w.target->update();
        }
    }
}
