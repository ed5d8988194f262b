#include "picture/lmmimagewidget.h"

#include "annotation/lmmeasurebuffer.h"
#include "annotation/lmmeasurewidget.h"
#include "picture/lmimagewriter.h"

#include <QHBoxLayout>
#include <QPaintEngine>
#include <QPainter>

#include <cmath>

LmMImageWidget::LmMImageWidget(QWidget* parent)
    : LmImageWidget(parent)
{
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
    image = frame;
    if (refit)
        setInitSize();
    update();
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
    if (image.isNull() || drawSize.isEmpty())
        return;
    QPainter painter(this);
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
    if (image.isNull())
        return;
    measureWidget->setPictureGeometry(
        scale, QRectF(offsetX, offsetY, drawSize.width(), drawSize.height()));
    LmMeasureBuffer& buffer = LmMeasureBuffer::instance();
    buffer.imgW = image.width();
    buffer.imgH = image.height();
    buffer.setScreen2img(scale);
}

bool LmMImageWidget::saveCurrentImage(const QString& path)
{
    if (image.isNull() || path.isEmpty())
        return false;
    return LmImageWriter::write(image, path);
}
