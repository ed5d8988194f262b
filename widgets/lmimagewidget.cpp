#include "widgets/lmimagewidget.h"

#include <QPainter>

#include <cstring>

namespace {
// Shown in scan-line padding only; every frame overwrites the rest at once.
const QColor kFrameFill(171, 171, 171);
} // namespace

LmImageWidget::LmImageWidget(QWidget* parent) : QWidget(parent) {}

void LmImageWidget::setImage(QImage& picture)
{
    image = picture;
    if (image.isNull())
        return;
    setInitSize();
    update();
}

void LmImageWidget::setImage(const QString& path)
{
    image = QImage(path);
    if (image.isNull())
        return;
    setInitSize();
    update();
}

void LmImageWidget::setImage(void* data, int width, int height)
{
    if (!data || width <= 0 || height <= 0)
        return;
    // A first frame, a camera with another frame size or a picture set by the other forms:
    // start a picture that the frame fits exactly, so the copy stays inside both buffers.
    if (image.isNull() || image.format() != QImage::Format_RGB888 || image.width() != width
        || image.height() != height) {
        image = QImage(width, height, QImage::Format_RGB888);
        if (image.isNull())
            return;
        image.fill(kFrameFill);
        setInitSize();
    }
    const auto* source = static_cast<const uchar*>(data);
    const size_t rowBytes = size_t(width) * 3;
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), source + size_t(y) * rowBytes, rowBytes);
    update();
}

void LmImageWidget::setInitSize()
{
    const double W = width();
    const double H = height();
    const double w = image.width();
    const double h = image.height();
    // Nothing to fit into or nothing to fit: keep the last fit rather than divide by zero.
    if (image.isNull() || W <= 0 || H <= 0 || w <= 0 || h <= 0)
        return;

    const double a = w / h;
    const double A = W / H;
    double drawW = W;
    double drawH = H;
    if (A > a)
        drawW = a * H;
    else if (A < a)
        drawH = W / a;

    scale = drawW / w;
    offsetX = (W - drawW) * 0.5;
    offsetY = (H - drawH) * 0.5;
    drawSize = QSize(int(drawW), int(drawH));
}

void LmImageWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    if (image.isNull() || drawSize.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawImage(QRectF(offsetX, offsetY, drawSize.width(), drawSize.height()), image,
                      QRectF(0, 0, image.width(), image.height()));
}

void LmImageWidget::resizeEvent(QResizeEvent* event)
{
    if (!image.isNull())
        setInitSize();
    QWidget::resizeEvent(event);
}
