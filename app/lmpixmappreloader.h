#ifndef LMPIXMAPPRELOADER_H
#define LMPIXMAPPRELOADER_H

#include <QImage>
#include <QMutex>
#include <QSize>
#include <QWaitCondition>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QThread;

// Decodes pictures on worker threads while the GUI thread goes on with its start-up, then
// hands them to the toolkit's pixmap cache under the key QPixmap::load looks up, so the
// style sheets that name them find them already decoded. The GUI thread waits for them
// as late as it can: when the first widget whose style sheet names one of them is
// polished (the style loads its pictures then), or at finish(), whichever comes first.
// A picture that fails to decode is left to QPixmap::load, which fails the same way.
// Where the build packed a picture's pixels beside it (LmPixelPack), they are read in place
// of decoding it.
class LmPixmapPreloader : public QObject
{
public:
    // May be made before the application object: the workers need none, and the polishes
    // are watched from when there is one (see watchPolishes).
    explicit LmPixmapPreloader(const QStringList& paths);
    ~LmPixmapPreloader() override;

    // Watches the polishes of the application object made after this preloader; once.
    void watchPolishes();

    // Has the worker that decodes path also scale it to size, as a style sheet's border
    // image stretched over a widget of that size draws it, so that the first paint of
    // such a widget draws it unscaled. Given before finish(); GUI thread only.
    void scaleTo(const QString& path, const QSize& size);

    // Waits for the workers and fills the cache; GUI thread only. Later calls do nothing.
    void finish();
    bool isFinished() const { return jobs.empty(); }

    // The cache key under which QPixmap::load keeps the picture of path.
    static QString cacheKey(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Job
    {
        QString path;
        QImage image;
        std::unique_ptr<QThread> thread;
        // Guarded by mutex: the size to scale to, and whether one may still come.
        QMutex mutex;
        QWaitCondition changed;
        QSize scaled;
        bool settled = false;
    };
    // Lets the workers go on without a size.
    void settleAll();

    std::vector<std::unique_ptr<Job>> jobs;
    bool watching = false;
};

#endif
