#ifndef LMPICTUREOPENER_H
#define LMPICTUREOPENER_H

#include <QImage>
#include <QObject>
#include <QString>

#include <memory>

// Reads pictures to be shown large on a worker thread, so that a large JPEG on a busy
// machine never holds up the window. One decode at a time per opener, which bounds the
// memory a burst of clicks can take: a request made while another decodes waits for it,
// and only the latest request is ever delivered; an earlier one's picture is dropped.
// Deleting the opener drops whatever is still decoding.
class LmPictureOpener : public QObject
{
    Q_OBJECT
public:
    explicit LmPictureOpener(QObject* parent);
    ~LmPictureOpener() override;

    // Reads path as LmPictureFolder::readPicture does (upright, within its limits);
    // opened() follows on this object's thread, with a null picture when the file is
    // refused or unreadable. Replaces any request not delivered yet.
    void open(const QString& path);
    // Forgets the request in hand: nothing is delivered for it.
    void cancel();
    // A request is waiting for its picture.
    bool isBusy() const { return wanted; }
    // The path of the request in hand; empty when none.
    QString pendingPath() const { return wanted ? wantedPath : QString(); }
    // Reads handed to a worker so far: a request replaced while another decodes is never
    // handed over (and one replaced before a worker takes it up is not decoded).
    int decodeCount() const { return decodes; }

signals:
    void opened(const QString& path, const QImage& picture);

private:
    struct Channel;

    void startWanted();
    void finished(quint64 ticket, const QString& path, const QImage& picture);

    std::shared_ptr<Channel> channel;
    // Each request's number; the latest one is the only one delivered.
    quint64 latest = 0;
    bool wanted = false;
    QString wantedPath;
    // The decode running now, or none.
    bool decoding = false;
    int decodes = 0;
};

#endif
