#ifndef LMPICTURELISTER_H
#define LMPICTURELISTER_H

#include "core/taglm_finfo.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

// Lists a folder as LmPictureFolder does, on a worker thread, so that a folder of tens of
// thousands of pictures never holds up the window. Only the latest request is delivered;
// one replaced or cancelled meanwhile is dropped, as is everything once the lister goes.
class LmPictureLister : public QObject
{
    Q_OBJECT
public:
    enum Kind {
        // LmPictureFolder::listPictures.
        Pictures,
        // LmPictureFolder::listSamples.
        Samples,
        // The picture folder the program saves into: made first where it is missing
        // (LmPictureFolder::ensureFolder), then listed as Pictures; a folder that cannot
        // be made lists empty.
        SavedPictures
    };

    explicit LmPictureLister(QObject* parent);
    ~LmPictureLister() override;

    // Lists dir; listed() follows on this object's thread. Replaces any request not
    // delivered yet.
    void list(const QString& dir, Kind kind);
    // Forgets the request in hand: nothing is delivered for it.
    void cancel();
    // A request is waiting for its list.
    bool isBusy() const { return wanted; }

signals:
    void listed(const QList<tagLM_FInfo>& files);

private:
    struct Channel;

    void finished(quint64 ticket, const QList<tagLM_FInfo>& files);

    std::shared_ptr<Channel> channel;
    // Each request's number; the latest one is the only one delivered.
    quint64 latest = 0;
    bool wanted = false;
};

#endif
