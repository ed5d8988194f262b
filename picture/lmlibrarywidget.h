#ifndef LMLIBRARYWIDGET_H
#define LMLIBRARYWIDGET_H

#include "picture/lmpicturefolder.h"
#include "picture/taglm_finfo.h"
#include "widgets/lmcontentwidget.h"

#include <QList>

class LmDisplayWidget;
class LmThumbWidget;
class QStackedWidget;

// "MY LIBRARY": the pictures saved in the picture folder, newest first, in an editable
// grid; a click opens one in the picture view, "BACK" returns to the grid.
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

public slots:
    void onRightBtnClicked() override;
    void onLibraryItemClicked(const int& index);
    void onLibraryItemRemoved(const int& index);
    void onLibraryItemRenamed(const int& index, const QString& name);

private:
    bool removeFile(int index);

    // The item open in the picture view, -1 while the grid shows.
    int openIndex = -1;
};

#endif
