#ifndef LMPIXMAPPRELOADER_H
#define LMPIXMAPPRELOADER_H

#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QThread;

// Decodes pictures on worker threads while the GUI thread does other start-up work, then
// hands them to the toolkit's pixmap cache under the key QPixmap::load looks up, so
// widgets that load the pictures by name (style sheets) find them already decoded.
// A picture that fails to decode is left to QPixmap::load, which fails the same way.
class LmPixmapPreloader
{
public:
    explicit LmPixmapPreloader(const QStringList& paths);
    ~LmPixmapPreloader();

    // Waits for the workers and fills the cache; GUI thread only. Later calls do nothing.
    void finish();

    // The cache key under which QPixmap::load keeps the picture of path.
    static QString cacheKey(const QString& path);

private:
    LmPixmapPreloader(const LmPixmapPreloader&) = delete;
    LmPixmapPreloader& operator=(const LmPixmapPreloader&) = delete;

    struct Job
    {
        QString path;
        QImage image;
        std::unique_ptr<QThread> thread;
    };
    std::vector<std::unique_ptr<Job>> jobs;
};

#endif
