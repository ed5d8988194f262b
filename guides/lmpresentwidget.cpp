/*
 * Lays out the shared page: a column of title, framed picture and an icon-plus-hint row, centred
 * by stretches inside a horizontal row. The members are public so that subclasses can set the
 * title and hint text and insert their panels. loadImage only hands the path to the picture
 * widget.
 */
#include "guides/lmpresentwidget.h"

#include "core/globals.h"
#include "core/lmfont.h"
#include "guides/lmsimagewidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// Light grey behind the picture, inside the black rounded border.
const char* const kFrameColor = "rgb(241, 241, 241)";
// Information glyph of the icon font.
const QChar kInfoGlyph(0xf05a);
} // namespace

LmPresentWidget::LmPresentWidget(QWidget* parent) : QWidget(parent)
{
    const LmFont& fonts = LmFont::instance();

    titleLabel = new QLabel(this);
    titleLabel->setFont(fonts.getFont(eFontLilitaOneRegular, eFontLeval3, 0));
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setFixedHeight(lmScaled(90));

    auto* frame = new QWidget(this);
    // The object name scopes the rule, so the frame's background and border do not cascade into
    // the picture widget inside it.
    frame->setObjectName(QStringLiteral("presentWidget"));
    frame->setStyleSheet(
        QStringLiteral("#presentWidget{background-color:%1;border:2px solid black;border-radius:10px;}")
            .arg(QLatin1String(kFrameColor)));
    imageWidget = new LmSImageWidget(frame);
    auto* frameLayout = new QVBoxLayout(frame);
    // The vertical margins keep the picture off the rounded border at top and bottom; there is no
    // horizontal margin.
    frameLayout->setContentsMargins(0, lmScaled(30), 0, lmScaled(30));
    frameLayout->addWidget(imageWidget);

    auto* icon = new QLabel(this);
    icon->setFont(fonts.getFont(eFontAwesomeProRegular, eFontLeval1, 0));
    icon->setText(QString(kInfoGlyph));
    hintLabel = new QLabel(this);
    hintLabel->setFont(fonts.getFont(eFontQuicksandSemiBold, eFontLeval1, 0));
    hintLabel->setAlignment(Qt::AlignCenter);
    hintLabel->setFixedHeight(lmScaled(45));
    auto* hintRow = new QHBoxLayout;
    hintRow->setSpacing(lmScaled(8));
    hintRow->setContentsMargins(0, 0, 0, 0);
    hintRow->addStretch(1);
    hintRow->addWidget(icon);
    hintRow->addWidget(hintLabel);
    hintRow->addStretch(1);

    // The stretches above and below centre the column vertically.
    columnLayout = new QVBoxLayout;
    columnLayout->setSpacing(0);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->addStretch(1);
    columnLayout->addWidget(titleLabel);
    columnLayout->addWidget(frame);
    columnLayout->addLayout(hintRow);
    columnLayout->addStretch(1);

    rowLayout = new QHBoxLayout(this);
    rowLayout->setSpacing(lmScaled(45));
    rowLayout->setContentsMargins(0, 0, 0, 0);
    // The left stretch, column and right stretch share the width 2:7:2. Subclasses insert at index
    // 1, right after the left stretch.
    rowLayout->addStretch(2);
    rowLayout->addLayout(columnLayout, 7);
    rowLayout->addStretch(2);
}

void LmPresentWidget::loadImage(const QString& path)
{
    // Only passes the path on; subclasses override this to read more from the same file.
    imageWidget->setImage(path);
}
