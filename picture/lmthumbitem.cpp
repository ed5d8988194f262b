#include "picture/lmthumbitem.h"

#include "core/globals.h"
#include "picture/lmthumbimage.h"
#include "picture/lmthumblabel.h"

#include <QVBoxLayout>

namespace {
constexpr int kCaptionHeight = 45;
} // namespace

LmThumbItem::LmThumbItem(const bool& showCaption, QWidget* parent)
    : QWidget(parent)
{
    thumbImage = new LmThumbImage(this);
    // Tiles fill in as their pictures are read: one frame for both states, so nothing
    // in the grid moves when a picture arrives.
    thumbImage->frameAlongEdge = true;
    thumbLabel = new LmThumbLabel(this);
    thumbLabel->setFixedHeight(lmScaled(kCaptionHeight));
    if (!showCaption)
        thumbLabel->hide();

    connect(thumbImage, &LmThumbImage::imageClicked, this, &LmThumbItem::itemImageClicked);
    connect(thumbImage, &LmThumbImage::imageRemoved, this, &LmThumbItem::itemImageRemoved);
    connect(thumbLabel, &LmThumbLabel::textChanged, this, &LmThumbItem::itemTextChanged);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(thumbImage);
    layout->addWidget(thumbLabel);
}
