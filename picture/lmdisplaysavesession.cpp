/*
 * Keeps one picture view's frozen state and save outcome, with no widgets of its own. freeze and
 * unfreeze flip a flag and report it by frozenChanged. save hands the burned picture to
 * LmPictureExport and, when that fails, asks for a failure caption through captionAsked.
 * endFailure later takes that caption back, and pageCaption gives the page's own text even while
 * the failure covers it.
 */
#include "picture/lmdisplaysavesession.h"

#include "core/maploader.h"

LmDisplaySaveSession::LmDisplaySaveSession(bool live, QObject* parent)
    : QObject(parent)
    , live(live)
{
}

void LmDisplaySaveSession::freeze()
{
    // Repeated freezes keep the first time stamp, so it marks when the edit began rather than the
    // latest act.
    if (frozen)
        return;
    frozen = true;
    frozenTime = QDateTime::currentDateTime();
    emit frozenChanged(true);
}

void LmDisplaySaveSession::unfreeze()
{
    frozenTime = QDateTime();
    if (!frozen)
        return;
    frozen = false;
    emit frozenChanged(false);
}

bool LmDisplaySaveSession::save(const QImage& burned, const QString& name, const QString& shownCaption)
{
    LmPictureExport::SaveOptions options;
    // A live picture is saved new with a thumbnail, while an opened one keeps its metadata. frozen
    // carries the freeze time, which is invalid after unfreeze.
    options.thumbnail = live;
    options.keepMetadata = !live;
    options.frozen = frozenTime;
    const LmPictureExport::SaveResult result = LmPictureExport::save(burned, name, options);
    if (result == LmPictureExport::SaveResult::Saved)
        return true;
    // No message box: the caption under the picture says why until the next action.
    if (!failing)
        captionBeforeFailure = shownCaption;
    // Only the first failure in a row records the caption it covers. Without this check, a second
    // failure would store the first failure's text as the page's caption.
    failing = true;
    failureCaption = failureText(result);
    emit captionAsked(failureCaption);
    return false;
}

void LmDisplaySaveSession::endFailure(const QString& shownCaption)
{
    if (!failing)
        return;
    failing = false;
    // If the page replaced the caption meanwhile, its new text stays and nothing is emitted.
    if (shownCaption == failureCaption)
        emit captionAsked(captionBeforeFailure);
}

QString LmDisplaySaveSession::pageCaption(const QString& shownCaption) const
{
    return failing ? captionBeforeFailure : shownCaption;
}

QString LmDisplaySaveSession::failureText(LmPictureExport::SaveResult result)
{
    // Saved breaks out of the switch and falls through to the empty string at the end.
    switch (result) {
    case LmPictureExport::SaveResult::Saved:
        break;
    case LmPictureExport::SaveResult::FolderReadOnly:
        return MapLoader::instance().value("id_save_failed_readonly");
    case LmPictureExport::SaveResult::DiskFull:
        return MapLoader::instance().value("id_save_failed_full");
    case LmPictureExport::SaveResult::Failed:
        return MapLoader::instance().value("id_save_failed");
    }
    return QString();
}
