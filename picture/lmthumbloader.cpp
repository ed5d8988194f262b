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
#include <QTimer>

#include <sched.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "metadata/lmexiv2compat.h"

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
// The longest that reads wait for a first paint.
constexpr int kLongestHoldMs = 1000;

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
    // The cores this process may use, not those of the machine: a process held to two
    // cores (taskset, a container) would otherwise run four workers beside its window.
    int cores = 0;
    cpu_set_t usable;
    CPU_ZERO(&usable);
    if (sched_getaffinity(0, sizeof usable, &usable) == 0)
        cores = CPU_COUNT(&usable);
    if (cores <= 0)
        cores = QThread::idealThreadCount();
    // One core is left to the window.
    return qBound(1, cores - 1, kMaxWorkers);
}

void LmThumbLoader::startAfterFirstPaintOf(QWidget* watched)
{
    if (!watched || paintWatched)
        return;
    paintWatched = watched;
    holding = true;
    watched->installEventFilter(this);
    // Not on show once the loop comes round: no paint is on its way.
    QTimer::singleShot(0, this, [this] {
        if (!paintWatched || !paintWatched->isVisible())
            startHeld();
    });
    // Nor are reads held up for long by a paint that never comes (a page of no size).
    QTimer::singleShot(kLongestHoldMs, this, [this] { startHeld(); });
}

bool LmThumbLoader::eventFilter(QObject* watched, QEvent* event)
{
    if (holding && watched == paintWatched && event->type() == QEvent::Paint) {
        // Once the whole window update, the other widgets' paints and the flush
        // included, has returned.
        QMetaObject::invokeMethod(this, [this] { startHeld(); }, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void LmThumbLoader::startHeld()
{
    if (!holding)
        return;
    holding = false;
    if (paintWatched)
        paintWatched->removeEventFilter(this);
    const QList<Held> waiting = held;
    held.clear();
    for (const Held& h : waiting)
        pool().start(QRunnable::create(h.read), h.priority);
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
    std::function<void()> read = [back, cancelled, key, path] {
        if (cancelled->load())
            return;
        const QImage image = LmThumbManager::instance().getThumbnail(path);
        QMutexLocker lock(&back->mutex);
        if (LmThumbLoader* receiver = back->receiver) {
            QMetaObject::invokeMethod(
                receiver, [receiver, key, image] { receiver->deliver(key, image); }, Qt::QueuedConnection);
        }
    };
    if (holding)
        held.append(Held{std::move(read), priority});
    else
        pool().start(QRunnable::create(std::move(read)), priority);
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

void LmThumbLoader::dropFor(const QSet<LmThumbImage*>& targets)
{
    for (auto it = pending.begin(); it != pending.end();) {
        QList<Waiter>& waiters = it->waiters;
        for (int i = waiters.size() - 1; i >= 0; --i) {
            if (!waiters.at(i).target || targets.contains(waiters.at(i).target))
                waiters.removeAt(i);
        }
        if (waiters.isEmpty()) {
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
#ifdef __GLIBC__
    // The workers' reads free the file's bytes and the decoding's buffers into their
    // threads' own allocation arenas, which would keep them; once a page is filled they
    // are handed back, so page turns do not add them up.
    if (pending.isEmpty())
        malloc_trim(0);
#endif
}
