/*
 * Gives a thumbnail cell its picture and its remove button. The constructor puts a flat, scaled
 * button in the top-right corner inside a margin and hides it; its click is relayed as
 * imageRemoved. Entering and leaving the cell show and hide the button only while removable is
 * set. setImage fills either the SVG renderer or the image from one of three sources, and the SVG
 * flag wins over useThumbnail.
 */
#include "picture/lmthumbimage.h"

#include "core/globals.h"
#include "picture/lmpicturefolder.h"
#include "picture/lmthumbmanager.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSvgRenderer>

namespace {
constexpr int kRemoveButtonSize = 36;
constexpr int kRemoveButtonMargin = 8;
} // namespace

LmThumbImage::LmThumbImage(QWidget* parent)
    : LmPictureCell(parent)
{
    removeBtn = new QPushButton(this);
    removeBtn->setFlat(true);
    removeBtn->setFixedSize(lmScaled(kRemoveButtonSize), lmScaled(kRemoveButtonSize));
    removeBtn->setStyleSheet(QStringLiteral("border-image:url(:/images/no.png)"));
    connect(removeBtn, &QPushButton::clicked, this, &LmThumbImage::imageRemoved);

    auto* layout = new QHBoxLayout(this);
    const int margin = lmScaled(kRemoveButtonMargin);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addWidget(removeBtn, 0, Qt::AlignTop | Qt::AlignRight);
    removeBtn->hide();
}

void LmThumbImage::setImage(const QString& path, const bool& useThumbnail, const bool& isSvg)
{
    // A drawing leaves image untouched, and a raster picture leaves renderer untouched, so the
    // last of each stays set.
    if (isSvg) {
        // A drawing replaced by another is no longer painted by anyone.
        delete renderer;
        renderer = new QSvgRenderer(path, this);
        return;
    }
    if (useThumbnail) {
        // Uses the stored thumbnail where there is one; the other branch reads the whole picture
        // file.
        image = LmThumbManager::instance().getThumbnail(path);
        return;
    }
    image = LmPictureFolder::readPicture(path);
}

void LmThumbImage::enterEvent(QEvent* event)
{
    event->accept();
    if (removable)
        removeBtn->show();
    update();
}

void LmThumbImage::leaveEvent(QEvent* event)
{
    event->accept();
    if (removable)
        removeBtn->hide();
    update();
}
