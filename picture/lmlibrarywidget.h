#ifndef LMLIBRARYWIDGET_H
#define LMLIBRARYWIDGET_H

#include "core/taglm_finfo.h"
#include "picture/lmpicturefolder.h"
#include "widgets/lmcontentwidget.h"

#include <QList>

class LmDisplayWidget;
class LmPictureLister;
class LmPictureOpener;
class LmThumbWidget;
class QStackedWidget;
class QTimer;

// "MY LIBRARY": the pictures saved in the picture folder, newest first, in an editable
// grid; a click opens one in the picture view, "BACK" returns to the grid. The folder is
// listed off the window's thread: the page shows at once and its grid fills when the
// list is there.
class LmLibraryWidget : public LmContentWidget
{
    Q_OBJECT
public:
    explicit LmLibraryWidget(QWidget* parent);
    ~LmLibraryWidget() override;

    void initWidget();
    // What the caption says when a rename is refused.
    static const QString& renameErrorText(LmPictureFolder::RenameError error);

    QStackedWidget* stackWidget = nullptr;
    LmThumbWidget* thumbWidget = nullptr;
    // The picture view of the open picture; null while the grid shows.
    LmDisplayWidget* displayWidget = nullptr;
    QList<tagLM_FInfo> fileList;
    // Reads the opened picture off the window's thread; busy while the view waits for it.
    LmPictureOpener* opener = nullptr;
    // Lists the picture folder off the window's thread.
    LmPictureLister* lister = nullptr;

    // The folder is still being listed, or its list still going into the grid.
    bool isListing() const { return listing; }

signals:
    // The grid holds the listed pictures (none for an empty or missing folder).
    void pictureListShown();

public slots:
    void onRightBtnClicked() override;
    void onLibraryItemClicked(const int& index);
    void onLibraryItemRemoved(const int& index);
    void onLibraryItemRenamed(const int& index, const QString& name);

private:
    bool removeFile(int index);
    // The picture of the open view has been read (null when refused).
    void showOpened(const QString& path, const QImage& picture);
    // The folder's list is there: into the grid, first page shown.
    void showListed(const QList<tagLM_FInfo>& files);
    // Puts the next records of fileList into the grid, the rest in later turns.
    void fillGrid();

    // The item open in the picture view, -1 while the grid shows.
    int openIndex = -1;
    bool listing = true;
    // Runs fillGrid again in a later turn of the event loop.
    QTimer* fillTimer = nullptr;
};

#endif
