#ifndef LMDISPLAYSAVESESSION_H
#define LMDISPLAYSAVESESSION_H

#include "picture/lmpictureexport.h"

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QString>

// One picture view's save, without a widget: whether the picture is frozen for an edit
// and since when, the save itself, and the caption a failed save leaves until the next
// action. The view shows SAVE and CANCEL exactly while the session is frozen.
class LmDisplaySaveSession : public QObject
{
    Q_OBJECT

public:
    // live: camera pictures, saved new with a thumbnail; otherwise one opened picture,
    // saved over with what it carried.
    explicit LmDisplaySaveSession(bool live, QObject* parent = nullptr);

    bool isFrozen() const { return frozen; }
    // When the picture was frozen; invalid while live. A saved picture was taken then.
    QDateTime frozenAt() const { return frozenTime; }
    // The first freeze of an edit sets the time; later ones keep it.
    void freeze();
    void unfreeze();

    // Writes burned to name; false when it did not reach the disk, and then the caption
    // says why. shownCaption is the caption shown now, which the failure covers.
    bool save(const QImage& burned, const QString& name, const QString& shownCaption);
    // The next action ends a failure's caption: the page's comes back, unless the page
    // showed another meanwhile.
    void endFailure(const QString& shownCaption);
    bool failureShown() const { return failing; }
    // The caption the page set, also while a failure covers it.
    QString pageCaption(const QString& shownCaption) const;
    // What the caption says after result; empty for a save that worked.
    static QString failureText(LmPictureExport::SaveResult result);

signals:
    void frozenChanged(bool frozen);
    // The caption under the picture should show text.
    void captionAsked(const QString& text);

private:
    bool live;
    bool frozen = false;
    QDateTime frozenTime;
    bool failing = false;
    QString captionBeforeFailure;
    QString failureCaption;
};

#endif
