#ifndef LMSLIDEWIDGET_H
#define LMSLIDEWIDGET_H

#include "core/taglm_finfo.h"
#include "widgets/lmcontentwidget.h"

#include <QList>

class LmSlideContentWidget;
class QLabel;
class QStackedWidget;

// The slide guide of tab 1: three cover tiles, dry, wet and stained slide; a tile opens
// that kind's step page, and the frame's buttons step through the kinds and back to the
// tiles past either end. A safety banner stays under it all.
class LmSlideWidget : public LmContentWidget
{
    Q_OBJECT
public:
    explicit LmSlideWidget(QWidget* parent);
    // Same, reading covers, banner and step folders under root instead of the resources.
    LmSlideWidget(const QString& root, QWidget* parent);

    void initWidget();
    void presentAt(const int& index);
    void handleBack();

    QList<tagLM_FInfo> items;
    int current = -1;
    LmSlideContentWidget* curPage = nullptr;
    QStackedWidget* stack = nullptr;
    QWidget* coverWidget = nullptr;
    QLabel* warningLabel = nullptr;

public slots:
    void onLeftBtnClicked() override;
    void onRightBtnClicked() override;
    void onSlideItemClicked();

private:
    void removePage();

    QString root;
};

#endif
