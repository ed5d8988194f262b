#include "picture/lmmimagewidget.h"

#include "annotation/lmannotationsession.h"
#include "annotation/lmmeasurewidget.h"
#include "picture/lmimagewriter.h"

#include <QHBoxLayout>
#include <QPaintEngine>
#include <QPainter>

#include <cmath>

// The picture's own rectangle, beneath the canvas: opaque, so the toolkit leaves out what
// lies under it when it paints the widgets below, and blind to the mouse.
class LmMImageWidget::Cover : public QWidget
{
public:
    explicit Cover(LmMImageWidget* owner) : QWidget(owner), owner(owner)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        Q_UNUSED(event)
        QPainter painter(this);
        painter.translate(-pos());
        owner->paintPicture(painter);
    }

private:
    LmMImageWidget* owner;
};

LmMImageWidget::LmMImageWidget(QWidget* parent)
    : LmImageWidget(parent)
{
    // First, so it lies beneath the canvas.
    cover = new Cover(this);
    measureWidget = new LmMeasureWidget(this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(measureWidget);
}

void LmMImageWidget::setFrame(const QImage& frame)
{
    if (frame.isNull())
        return;
    // Frames of one stream keep their size: the fit, the canvas's scale and the shared
    // measure buffer only change with it (a resize refits on its own).
    const bool refit = image.size() != frame.size();
    const bool reformat = image.format() != frame.format();
    image = frame;
    if (refit)
        setInitSize();
    else if (reformat)
        placeCover();
    update();
    // An opaque child is not painted again with its parent.
    cover->update();
}

void LmMImageWidget::setImage(QImage& picture)
{
    LmImageWidget::setImage(picture);
    cover->update();
}

void LmMImageWidget::setImage(const QString& path)
{
    LmImageWidget::setImage(path);
    cover->update();
}

void LmMImageWidget::setImage(void* data, int width, int height)
{
    LmImageWidget::setImage(data, width, height);
    cover->update();
}

QImage LmMImageWidget::fullImage() const
{
    switch (image.format()) {
    case QImage::Format_RGB888:
        return image.convertToFormat(QImage::Format_RGB32);
    // Drawn into as they are, gray pictures would turn the drawing gray too.
    case QImage::Format_Grayscale8:
        return image.convertToFormat(QImage::Format_RGB32);
    case QImage::Format_Grayscale16:
        return image.convertToFormat(QImage::Format_RGBX64);
    default:
        return image.copy();
    }
}

void LmMImageWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    // The cover paints all of the picture; the margins are the widgets' beneath.
    if (cover->isVisible())
        return;
    QPainter painter(this);
    paintPicture(painter);
}

void LmMImageWidget::placeCover()
{
    QRect drawn;
    // Whole device pixels only where they are this widget's pixels; elsewhere the widget
    // paints the picture itself.
    if (!image.isNull() && !drawSize.isEmpty() && devicePixelRatioF() == 1.0)
        drawn = LmShownImage::drawnRect(image, QRectF(offsetX, offsetY, drawSize.width(), drawSize.height()))
                & rect();
    if (drawn.isEmpty()) {
        cover->hide();
        return;
    }
    cover->setGeometry(drawn);
    cover->show();
}

void LmMImageWidget::paintPicture(QPainter& painter)
{
    if (image.isNull() || drawSize.isEmpty())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF target(offsetX, offsetY, drawSize.width(), drawSize.height());
    // The sampled copy holds the pixels the toolkit's own scaled drawing would give in
    // device pixels; it is only placed, unscaled, when the widget sits at a whole-pixel
    // offset on its device.
    const QTransform device = painter.deviceTransform();
    const bool wholeOffset = device.type() <= QTransform::TxTranslate && device.dx() == std::floor(device.dx())
                             && device.dy() == std::floor(device.dy());
    if (wholeOffset) {
        const QRectF deviceTarget(device.map(target.topLeft()), device.map(target.bottomRight()));
        // Painting into a picture (the window's surface, a grab): the shown pixels go
        // straight into it, inside the part being painted.
        QPaintEngine* engine = painter.paintEngine();
        QPaintDevice* surface = engine ? engine->paintDevice() : nullptr;
        if (surface && surface->devType() == QInternal::Image && engine->type() == QPaintEngine::Raster
            && !painter.hasClipping() && painter.opacity() == 1.0
            && painter.compositionMode() == QPainter::CompositionMode_SourceOver) {
            auto* target32 = static_cast<QImage*>(surface);
            const QRegion clip = engine->systemClip();
            const QRegion region = clip.isEmpty() ? QRegion(target32->rect()) : clip;
            if (shownImage.paintInto(image, deviceTarget, *target32, region))
                return;
        }
        if (shownImage.prepare(image, deviceTarget)) {
            if (!shownImage.pixels().isNull())
                painter.drawImage(shownImage.origin() - QPoint(int(device.dx()), int(device.dy())),
                                  shownImage.pixels());
            return;
        }
    }
    painter.drawImage(target, image, QRectF(0, 0, image.width(), image.height()));
}

void LmMImageWidget::setInitSize()
{
    LmImageWidget::setInitSize();
    placeCover();
    if (image.isNull())
        return;
    measureWidget->setPictureGeometry(
        scale, QRectF(offsetX, offsetY, drawSize.width(), drawSize.height()));
    measureWidget->session()->setPicture(image.size(), scale);
}

bool LmMImageWidget::saveCurrentImage(const QString& path)
{
    if (image.isNull() || path.isEmpty())
        return false;
    return LmImageWriter::write(image, path);
}
