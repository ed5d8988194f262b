#include "picture/lmpictureopener.h"

#include "picture/lmpicturefolder.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QRunnable>
#include <QThreadPool>

#include <exiv2/exiv2.hpp>

#include <atomic>

// The way back from the worker: cleared when the opener goes, so a picture finished
// after that is dropped instead of reaching a freed object.
struct LmPictureOpener::Channel
{
    QMutex mutex;
    LmPictureOpener* receiver = nullptr;
    // The latest request's number: a decode replaced before it starts is not done.
    std::atomic<quint64> latest{0};
};

namespace {

// A page left while its picture decodes may overlap the next page's decode; more at
// once would only add up full-size pictures in memory.
constexpr int kMaxDecodes = 2;

QThreadPool& pool();

// A decode still running when the program ends finishes while the toolkit is still there.
void finishDecodes()
{
    pool().clear();
    pool().waitForDone();
}

QThreadPool& pool()
{
    static QThreadPool shared;
    static const bool configured = [] {
        shared.setMaxThreadCount(kMaxDecodes);
        qAddPostRoutine(finishDecodes);
        return true;
    }();
    Q_UNUSED(configured);
    return shared;
}

} // namespace

LmPictureOpener::LmPictureOpener(QObject* parent)
    : QObject(parent), channel(std::make_shared<Channel>())
{
    channel->receiver = this;
    // The XMP toolkit sets itself up on first use, which is not safe from several
    // threads at once; done here, on the GUI thread, before any worker reads.
    Exiv2::XmpParser::initialize();
}

LmPictureOpener::~LmPictureOpener()
{
    QMutexLocker lock(&channel->mutex);
    channel->receiver = nullptr;
}

void LmPictureOpener::open(const QString& path)
{
    channel->latest = ++latest;
    wanted = true;
    wantedPath = path;
    // A decode under way cannot be stopped; the latest request follows it.
    if (!decoding)
        startWanted();
}

void LmPictureOpener::cancel()
{
    channel->latest = ++latest;
    wanted = false;
    wantedPath.clear();
}

void LmPictureOpener::startWanted()
{
    decoding = true;
    ++decodes;
    const std::shared_ptr<Channel> back = channel;
    const quint64 ticket = latest;
    const QString path = wantedPath;
    pool().start(QRunnable::create([back, ticket, path] {
        {
            QMutexLocker lock(&back->mutex);
            if (!back->receiver)
                return;
        }
        // Replaced or cancelled while waiting for a thread: only the end is reported.
        const QImage picture = back->latest == ticket ? LmPictureFolder::readPicture(path) : QImage();
        QMutexLocker lock(&back->mutex);
        if (LmPictureOpener* receiver = back->receiver) {
            QMetaObject::invokeMethod(
                receiver, [receiver, ticket, path, picture] { receiver->finished(ticket, path, picture); },
                Qt::QueuedConnection);
        }
    }));
}

void LmPictureOpener::finished(quint64 ticket, const QString& path, const QImage& picture)
{
    decoding = false;
    if (ticket != latest) {
        // Replaced meanwhile: this picture is dropped, the latest request read now.
        if (wanted)
            startWanted();
        return;
    }
    wanted = false;
    wantedPath.clear();
    emit opened(path, picture);
}
