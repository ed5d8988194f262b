#ifndef LMMIMAGEWIDGET_H
#define LMMIMAGEWIDGET_H

#include "picture/lmshownimage.h"
#include "widgets/lmimagewidget.h"

class LmMeasureWidget;

// The picture of the picture view with the annotation canvas laid over it. Every fit
// hands the canvas its scale and picture rectangle, and the shapes their sizes.
class LmMImageWidget : public LmImageWidget
{
    Q_OBJECT
public:
    explicit LmMImageWidget(QWidget* parent);

    void setInitSize() override;
    // As the plain picture widget's, the picture's own rectangle painted again too.
    void setImage(QImage& image) override;
    void setImage(const QString& path) override;
    void setImage(void* data, int width, int height) override;

    // Shows a live frame by keeping the picture itself (shared, not copied): the camera
    // pulls its next frame into another buffer while this one is held.
    void setFrame(const QImage& frame);

    // The shown picture at full size as 32-bit pixels, the form that is burned, saved,
    // printed and copied. Live frames are kept as the camera's 24-bit rows and widened
    // only here, when a full-size picture is asked for; gray pictures become colour ones,
    // so that the drawing keeps its colours.
    QImage fullImage() const;

    // Writes the shown picture at quality 100 in the format of the path's suffix.
    bool saveCurrentImage(const QString& path);

    LmMeasureWidget* measureWidget = nullptr;

protected:
    // Paints from a copy sampled at the drawn size, made once per picture and fit.
    void paintEvent(QPaintEvent* event) override;

private:
    class Cover;

    // The picture, in this widget's coordinates, onto painter.
    void paintPicture(QPainter& painter);
    // Lays the cover over the pixels the picture paints in full, or hides it.
    void placeCover();

    LmShownImage shownImage;
    // Paints the picture where it covers the widget, opaque: the toolkit paints only the
    // margins beneath it, not the background under the picture on every frame.
    Cover* cover = nullptr;
};

#endif
