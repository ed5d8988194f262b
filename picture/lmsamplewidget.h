#ifndef LMSAMPLEWIDGET_H
#define LMSAMPLEWIDGET_H

#include "core/taglm_finfo.h"
#include "widgets/lmcontentwidget.h"

#include <QList>

class LmImageWidget;
class LmPictureOpener;
class LmThumbWidget;
class QLabel;
class QStackedWidget;

// "SAMPLE LIBRARY": the sample pictures installed beside the program in a read-only
// grid; a click shows one large, stepped through with the frame's arrows.
class LmSampleWidget : public LmContentWidget
{
    Q_OBJECT
public:
    explicit LmSampleWidget(QWidget* parent);
    ~LmSampleWidget() override;

    void initWidget();
    void setCurBrowseIndex(const int& index);

    QStackedWidget* stackWidget = nullptr;
    LmThumbWidget* thumbWidget = nullptr;
    QList<tagLM_FInfo> fileList;
    QWidget* browseWidget = nullptr;
    LmImageWidget* browseImage = nullptr;
    QLabel* browseLabel = nullptr;
    int browseIndex = -1;
    // Reads the shown sample off the window's thread; its picture and caption change
    // together once it is read.
    LmPictureOpener* opener = nullptr;

public slots:
    void onLeftBtnClicked() override;
    void onRightBtnClicked() override;
    void onSampleItemClicked(const int& index);
    void onBackBtnClicked();

private:
    void showOpened(const QString& path, const QImage& picture);
};

#endif
