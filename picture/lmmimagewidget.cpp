#include "picture/lmmimagewidget.h"

#include "annotation/lmmeasurebuffer.h"
#include "annotation/lmmeasurewidget.h"
#include "picture/lmimagewriter.h"

#include <QHBoxLayout>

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
    const auto* source = static_cast<const uchar*>(data);
    const size_t rowBytes = size_t(width) * 3;
    for (int y = 0; y < height; ++y) {
        const uchar* s = source + size_t(y) * rowBytes;
        auto* d = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x, s += 3)
            d[x] = 0xff000000u | (QRgb(s[0]) << 16) | (QRgb(s[1]) << 8) | QRgb(s[2]);
    }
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
