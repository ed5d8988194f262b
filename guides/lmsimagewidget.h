#ifndef LMSIMAGEWIDGET_H
#define LMSIMAGEWIDGET_H

#include "widgets/lmimagewidget.h"

class LmScopeGraphWidget;

// The picture widget of the presentation pages, with the part overlay over its whole area.
class LmSImageWidget : public LmImageWidget
{
    Q_OBJECT
public:
    explicit LmSImageWidget(QWidget* parent);

    // Fits the picture and hands the fit to the overlay, so highlight and picture agree.
    void setInitSize() override;

    LmScopeGraphWidget* graphWidget = nullptr;
};

#endif
