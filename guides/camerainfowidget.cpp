/*
 * Builds the camera-fitting guide from the kSteps table. The constructor stacks a title and one
 * row per table entry. stepLayout turns one entry into a caption, two framed picture tiles and a
 * coloured note, which infoItem and infoPopItem build. All texts come from MapLoader, so the table
 * must be filled before this widget is made.
 */
#include "guides/camerainfowidget.h"

#include "core/globals.h"
#include "core/lmfont.h"
#include "core/lmpalette.h"
#include "core/maploader.h"

#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// One row of the guide: the colour of its tile borders and note, two resource pictures, and the
// MapLoader id of its note.
struct CameraStep
{
    QColor colour;
    const char* pictureA;
    const char* pictureB;
    const char* textId;

    QColor color() const { return colour; }
    // As the tiles' style sheets write it.
    QString colorText() const { return lmCssColor(colour); }
};

// Row order here is the step order: step n takes entry n - 1. Adding an entry adds a row, since
// kStepCount follows the array's size.
const CameraStep kSteps[] = {
    {kLmPurple, ":/images/microscope/camera/1a.jpg", ":/images/microscope/camera/1b.jpg", "id_dc_step1"},
    {kLmAmber, ":/images/microscope/camera/2a.jpg", ":/images/microscope/camera/2b.jpg", "id_dc_step2"},
    {kLmGreen, ":/images/microscope/camera/3a.jpg", ":/images/microscope/camera/3b.jpg", "id_dc_step3"},
    {kLmBlue, ":/images/microscope/camera/4a.jpg", ":/images/microscope/camera/4b.jpg", "id_dc_step4"},
};
constexpr int kStepCount = int(sizeof(kSteps) / sizeof(kSteps[0]));

} // namespace

CameraInfoWidget::CameraInfoWidget(QWidget* parent) : QWidget(parent)
{
    auto* title = new QLabel(MapLoader::instance().value("id_dc_how"), this);
    title->setFixedSize(lmScaled(360), lmScaled(60));
    title->setAlignment(Qt::AlignCenter);
    title->setFont(LmFont::instance().getFont(eFontLilitaOneRegular, eFontLeval3, 0));

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(lmScaled(20));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    // Steps are numbered from 1 to match stepLayout's 1-based index.
    for (int step = 1; step <= kStepCount; ++step)
        layout->addLayout(stepLayout(step));
    layout->addStretch(1);
}

QHBoxLayout* CameraInfoWidget::stepLayout(const int& step)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(lmScaled(20));
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    // An out-of-range number still returns a row holding only the two stretches, so the caller
    // always gets a layout to add.
    if (step >= 1 && step <= kStepCount) {
        const CameraStep& s = kSteps[step - 1];
        // The caption text is fixed and is not taken from the text table.
        auto* caption = new QLabel(QStringLiteral("Step %1 :").arg(step), this);
        caption->setFont(LmFont::instance().getFont(eFontLilitaOneRegular, eFontLeval2, 0));
        row->addWidget(caption);
        row->addWidget(infoItem(s.colorText(), QLatin1String(s.pictureA)));
        row->addWidget(infoItem(s.colorText(), QLatin1String(s.pictureB)));
        row->addWidget(infoPopItem(MapLoader::instance().value(s.textId), s.color(), eDirectionLeftMiddle),
                       0, Qt::AlignVCenter);
    }
    row->addStretch(1);
    return row;
}

QWidget* CameraInfoWidget::infoItem(const QString& color, const QString& picture)
{
    auto* tile = new QWidget(this);
    tile->setFixedSize(lmScaled(180), lmScaled(180));
    // The tile's 2-pixel border and the layout's 2-pixel margins keep the picture just inside the
    // frame.
    tile->setStyleSheet(QStringLiteral("border:2px solid %1;").arg(color));
    auto* image = new QLabel(tile);
    // The tile's unscoped border rule also reaches its child label. This named rule gives the
    // label border:none and stretches the picture over it.
    image->setObjectName(QStringLiteral("imglbl"));
    image->setStyleSheet(QStringLiteral("#imglbl{border-image:url(%1);border:none;}").arg(picture));
    auto* layout = new QVBoxLayout(tile);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(image);
    return tile;
}

LmPopoverWidget* CameraInfoWidget::infoPopItem(const QString& text, const QColor& color,
                                               const eDirection& direction)
{
    // Border and fill share the step's colour, so the note reads as one solid patch behind the
    // white text.
    auto* bubble = new LmPopoverWidget(false, this);
    bubble->arrowPosition = direction;
    bubble->borderColor = color;
    bubble->fillColor = color;
    bubble->setContentSize(QSize(lmScaled(360), lmScaled(180)));
    auto* label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("color:white"));
    label->setFont(LmFont::instance().getFont(eFontQuicksandBold, eFontLeval0, 1));
    label->setAlignment(Qt::AlignJustify);
    label->setWordWrap(true);
    bubble->setWidget(label);
    return bubble;
}

void CameraInfoWidget::paintEvent(QPaintEvent* event)
{
    // The steps paint themselves; the box stays see-through over the page background.
    QWidget::paintEvent(event);
}
