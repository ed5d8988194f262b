#ifndef LMMIMAGEWIDGET_H
#define LMMIMAGEWIDGET_H

#include "widgets/lmimagewidget.h"

class LmMeasureWidget;

// The picture of the picture view with the annotation canvas laid over it. Every fit
// hands the canvas its scale and picture rectangle, and the shapes their sizes.
class LmMImageWidget : public LmImageWidget
{
    Q_OBJECT
public:
    explicit LmMImageWidget(QWidget* parent);

    // Camera frames are kept as 32-bit pixels: they paint scaled several times faster
    // than packed 24-bit ones, and every pixel stays the same colour.
    void setImage(void* data, int width, int height) override;
    using LmImageWidget::setImage;
    void setInitSize() override;

    // Writes the shown picture at quality 100 in the format of the path's suffix.
    bool saveCurrentImage(const QString& path);

    LmMeasureWidget* measureWidget = nullptr;
};

#endif
