#ifndef LMTHUMBLOADER_H
#define LMTHUMBLOADER_H

#include <QCache>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>

class LmThumbImage;

// Reads thumbnails for the picture grids on worker threads, so a folder of pictures
// without stored thumbnails never holds up the window. Finished pictures come back to
// the GUI thread and go straight into the items waiting for them; each file is read
// once while it stays unchanged, the page and the side column sharing the result.
class LmThumbLoader : public QObject
{
    Q_OBJECT
public:
    // Tiles of the shown page go before side rows.
    enum Priority { SideRow = 0, PageTile = 1 };
    // The pictures kept ready, in bytes of pixels: about the pages kept built beside the
    // shown one (a thumbnail is about 140 KB). Those hold their pictures anyway; what the
    // cache keeps beyond them is memory that page turns would otherwise add up.
    static constexpr int kCacheBytes = 3 * 1024 * 1024;

    explicit LmThumbLoader(QObject* parent);
    ~LmThumbLoader() override;

    // Gives target the thumbnail of path at once when it is known, else an empty
    // picture now and the thumbnail when it has been read. A sticky target (a side row)
    // keeps its request when the page changes.
    void load(LmThumbImage* target, const QString& path, Priority priority, bool sticky);
    // Drops the requests that no longer serve anyone shown: those whose items are all
    // gone, or neither sticky nor in keep. Work not yet started for them is not done.
    void dropExcept(const QSet<LmThumbImage*>& keep);
    // Drops the requests of targets, which are about to go; a read no one else waits for
    // is not done.
    void dropFor(const QSet<LmThumbImage*>& targets);
    // Requests still being read.
    int pendingCount() const { return pending.size(); }
    // Number of files read so far, to show that each is read once.
    int readCount() const { return reads; }

    // Reads start only once watched has been painted for the first time, so that they do
    // not compete with the first paint of a page. A watched widget that is not on show
    // when the event loop comes round again, or never paints, does not hold them for
    // long.
    void startAfterFirstPaintOf(QWidget* watched);
    // Worker threads of the shared pool: one per core this process may run on, less
    // one left to the window.
    static int workerCount();

private:
    struct Waiter
    {
        QPointer<LmThumbImage> target;
        bool sticky = false;
    };
    struct Pending
    {
        std::shared_ptr<std::atomic_bool> cancelled;
        QList<Waiter> waiters;
    };
    struct Channel;

    static QString keyOf(const QString& path);
    void deliver(const QString& key, const QImage& image);
    void startHeld();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Reads waiting for the first paint, in the order asked, with their priority.
    struct Held
    {
        std::function<void()> read;
        int priority = 0;
    };
    QPointer<QWidget> paintWatched;
    bool holding = false;
    QList<Held> held;

    std::shared_ptr<Channel> channel;
    QHash<QString, Pending> pending;
    QCache<QString, QImage> cache;
    int reads = 0;
};

#endif
