#ifndef LMSCOPEWIDGET_H
#define LMSCOPEWIDGET_H

#include "core/taglm_finfo.h"
#include "widgets/lmcontentwidget.h"

#include <QList>
#include <QStringList>

class LmPresentWidget;
class QStackedWidget;

// The microscope tab: three cover tiles, then the compound microscope, the digital
// camera and the stereo microscope, stepped through with the frame's two buttons.
class LmScopeWidget : public LmContentWidget
{
    Q_OBJECT
public:
    // root holds the pictures, its "thumbnail" folder their covers.
    explicit LmScopeWidget(QWidget* parent,
                           const QString& root = QStringLiteral(":/images/microscope"));

    void initWidget();
    void presentAt(const int& index);
    void handleBack();
    // Caption of page index: its display name, or its file's base name past the names.
    QString captionAt(int index) const;

    QString rootPath;
    QList<tagLM_FInfo> items;
    QStringList names;
    int current = -1;
    LmPresentWidget* curPage = nullptr;
    QStackedWidget* stack = nullptr;
    QWidget* coverWidget = nullptr;

public slots:
    void onLeftBtnClicked() override;
    void onRightBtnClicked() override;
    void onScopeItemClicked(const int& tag);

private:
    void removePage();
};

#endif
