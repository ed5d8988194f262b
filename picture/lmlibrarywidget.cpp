#include "picture/lmlibrarywidget.h"

#include "annotation/lmmeasurebar.h"
#include "annotation/lmmeasurewidget.h"
#include "core/lmpalette.h"
#include "core/maploader.h"
#include "picture/lmdisplaywidget.h"
#include "picture/lmmimagewidget.h"
#include "picture/lmpicturefolder.h"
#include "picture/lmpicturelister.h"
#include "picture/lmpictureopener.h"
#include "picture/lmthumbwidget.h"

#include <QDebug>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The first records of a list each make a tile and a side row, widgets that take a while
// to make: a few of them per turn of the event loop, so the window keeps answering.
// Beyond the first page and the side column's first rows a record makes nothing.
constexpr int kItemsPerTurn = 2;
constexpr int kItemsWithWidgets = 16;
} // namespace

LmLibraryWidget::LmLibraryWidget(QWidget* parent)
    : LmContentWidget(eWidgetLibrary, kLmOrange, parent)
{
    opener = new LmPictureOpener(this);
    connect(opener, &LmPictureOpener::opened, this, &LmLibraryWidget::showOpened);
    lister = new LmPictureLister(this);
    connect(lister, &LmPictureLister::listed, this, &LmLibraryWidget::showListed);
    // A timer, not a posted call: posted calls would run back to back, ahead of the
    // window's other timers.
    fillTimer = new QTimer(this);
    fillTimer->setSingleShot(true);
    fillTimer->setInterval(0);
    connect(fillTimer, &QTimer::timeout, this, &LmLibraryWidget::fillGrid);
    initWidget();
    // A folder of tens of thousands takes a while to list: the page paints first.
    lister->list(LmPictureFolder::libraryPath(), LmPictureLister::SavedPictures);
    thumbWidget->setItemsComing(true);
}

LmLibraryWidget::~LmLibraryWidget()
{
    // The grid may still report a renaming as it goes, after the list is gone.
    if (thumbWidget)
        disconnect(thumbWidget, nullptr, this, nullptr);
}

void LmLibraryWidget::initWidget()
{
    rightBtnLabel->setText(QStringLiteral("BACK"));

    stackWidget = new QStackedWidget(this);
    auto* box = new QVBoxLayout(centerWidget);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(stackWidget);

    thumbWidget = new LmThumbWidget(true, QStringLiteral("MY LIBRARY"), this);
    thumbWidget->setPageSize(2, 4);
    thumbWidget->hSpacing = 20;
    thumbWidget->vSpacing = 20;
    // The file goes first: a picture that cannot be deleted stays in the grid.
    thumbWidget->acceptRemoval = [this](int index) { return removeFile(index); };

    connect(thumbWidget, &LmThumbWidget::thumbClicked, this, &LmLibraryWidget::onLibraryItemClicked);
    connect(thumbWidget, &LmThumbWidget::thumbRemoved, this, &LmLibraryWidget::onLibraryItemRemoved);
    connect(thumbWidget, &LmThumbWidget::thumbRenamed, this, &LmLibraryWidget::onLibraryItemRenamed);
    stackWidget->addWidget(thumbWidget);
    stackWidget->setCurrentWidget(thumbWidget);
}

void LmLibraryWidget::showListed(const QList<tagLM_FInfo>& files)
{
    fileList = files;
    fillGrid();
}

void LmLibraryWidget::fillGrid()
{
    // From the grid's count, not a kept index: a picture removed or renamed meanwhile
    // has changed both lists alike.
    const int from = thumbWidget->itemCount;
    const int end = from < kItemsWithWidgets ? qMin(fileList.size(), from + kItemsPerTurn) : fileList.size();
    for (int i = from; i < end; ++i)
        thumbWidget->addItem(fileList.at(i));
    if (from == 0)
        thumbWidget->setPageIndex(0);
    if (end < fileList.size()) {
        fillTimer->start();
        return;
    }
    listing = false;
    thumbWidget->setItemsComing(false);
    emit pictureListShown();
}

void LmLibraryWidget::onLibraryItemClicked(const int& index)
{
    if (index < 0 || index >= fileList.size() || displayWidget)
        return;
    const tagLM_FInfo& info = fileList.at(index);
    openIndex = index;
    displayWidget = new LmDisplayWidget(false, this);
    displayWidget->captionLabel->setText(info.name);
    // The comparison chooser shows the grid's thumbnails: read once for both.
    displayWidget->choosers().setThumbLoader(thumbWidget->loader);
    // What present(path) does, with the file read the careful way (regular files only,
    // within the file-size and pixel limits) and on a worker: the view shows at once and
    // its picture follows. A later save still overwrites this file.
    displayWidget->imagePath = info.path;
    // Nothing is drawn, pasted or saved before the picture is there.
    displayWidget->imageWidget->measureWidget->setEnabled(false);
    opener->open(info.path);
    stackWidget->addWidget(displayWidget);
    stackWidget->setCurrentWidget(displayWidget);
    rightBtn->show();
    rightBtn->raise();
}

void LmLibraryWidget::showOpened(const QString& path, const QImage& picture)
{
    if (!displayWidget || path != displayWidget->imagePath)
        return;
    QImage shown = picture;
    displayWidget->present(shown);
    displayWidget->imageWidget->measureWidget->setEnabled(true);
    displayWidget->measureBar->enableMeasureBar(true);
}

void LmLibraryWidget::onRightBtnClicked()
{
    rightBtn->hide();
    // A picture still being read is for a view that goes now.
    opener->cancel();
    if (displayWidget) {
        stackWidget->removeWidget(displayWidget);
        // Its own button press may still be on the way out.
        displayWidget->deleteLater();
        displayWidget = nullptr;
    }
    // The picture may have been saved over: its tile shows the file as it is now.
    thumbWidget->reloadItem(openIndex);
    openIndex = -1;
    stackWidget->setCurrentWidget(thumbWidget);
}

bool LmLibraryWidget::removeFile(int index)
{
    if (index < 0 || index >= fileList.size())
        return false;
    using R = LmPictureFolder::RemoveResult;
    const MapLoader& texts = MapLoader::instance();
    // No message box: the grid says what happened until the next thing done there.
    switch (LmPictureFolder::removePicture(fileList.at(index).path)) {
    case R::Removed:
        return true;
    case R::DeletedForGood:
        thumbWidget->showPageNotice(texts.value("id_remove_deleted"));
        return true;
    case R::TrashFailed:
        thumbWidget->showItemNotice(index, texts.value("id_remove_trash_failed"));
        return false;
    case R::Failed:
        break;
    }
    thumbWidget->showItemNotice(index, texts.value("id_remove_failed"));
    return false;
}

void LmLibraryWidget::onLibraryItemRemoved(const int& index)
{
    // The grid has removed the item after the file went.
    if (index < 0 || index >= fileList.size())
        return;
    fileList.removeAt(index);
}

const QString& LmLibraryWidget::renameErrorText(LmPictureFolder::RenameError error)
{
    using E = LmPictureFolder::RenameError;
    const MapLoader& texts = MapLoader::instance();
    switch (error) {
    case E::NameInUse: return texts.value("id_rename_in_use");
    case E::NameNotAllowed: return texts.value("id_rename_not_allowed");
    case E::FolderReadOnly: return texts.value("id_rename_read_only");
    case E::DiskFull: return texts.value("id_rename_disk_full");
    case E::None:
    case E::Failed: break;
    }
    return texts.value("id_rename_failed");
}

void LmLibraryWidget::onLibraryItemRenamed(const int& index, const QString& name)
{
    if (index < 0 || index >= fileList.size())
        return;
    tagLM_FInfo& info = fileList[index];
    QString newPath;
    LmPictureFolder::RenameError why = LmPictureFolder::RenameError::None;
    if (!LmPictureFolder::renamePicture(info.path, name, &newPath, info.name, &why)) {
        // The caption already shows the typed name: it goes back to the file's, and
        // meanwhile says why. No message box, as with a failed save.
        thumbWidget->setItemInfo(index, info);
        thumbWidget->showItemNotice(index, renameErrorText(why));
        return;
    }
    info.path = newPath;
    // The caption keeps the name as typed, dots and all.
    info.name = name;
    thumbWidget->setItemInfo(index, info);
}
