/*
 * Shows the picture with a scope overlay over its full area and hands each new fit to that
 * overlay.
 */
#include "guides/lmsimagewidget.h"

#include "guides/lmscopegraphwidget.h"

#include <QHBoxLayout>

LmSImageWidget::LmSImageWidget(QWidget* parent) : LmImageWidget(parent)
{
    graphWidget = new LmScopeGraphWidget(this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(graphWidget);
}

void LmSImageWidget::setInitSize()
{
    LmImageWidget::setInitSize();
    // Copied after the base fit, so the overlay always uses the values of this fit.
    graphWidget->scale = scale;
    graphWidget->offset = QPointF(offsetX, offsetY);
    graphWidget->update();
}
