#include "picture/lmmimagewidget.h"

#include "annotation/lmmeasurebuffer.h"
#include "annotation/lmmeasurewidget.h"
#include "picture/lmimagewriter.h"

#include <QHBoxLayout>
#include <QPainter>

LmMImageWidget::LmMImageWidget(QWidget* parent)
    : LmImageWidget(parent)
{
    measureWidget = new LmMeasureWidget(this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(measureWidget);
}

void LmMImageWidget::setImage(void* data, int width, int height)
{
    if (!data || width <= 0 || height <= 0)
        return;
    // A first frame, another frame size or a picture set by the other forms: start a
    // picture that the frame fits exactly, so the copy stays inside both buffers.
    if (image.isNull() || image.format() != QImage::Format_RGB32 || image.width() != width
        || image.height() != height) {
        image = QImage(width, height, QImage::Format_RGB32);
        if (image.isNull())
            return;
        setInitSize();
    }
    // The toolkit's own row converter does the widening, vectorised where it can.
    const QImage frame(static_cast<const uchar*>(data), width, height, width * 3, QImage::Format_RGB888);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, frame);
    painter.end();
    update();
}

void LmMImageWidget::setInitSize()
{
    LmImageWidget::setInitSize();
    if (image.isNull())
        return;
    measureWidget->scale = scale;
    measureWidget->displayRect = QRectF(offsetX, offsetY, drawSize.width(), drawSize.height());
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
