/*
 * Makes a flat tool button of fixed, scaled width that shows an icon above a one-line white
 * caption and keeps an integer id. Its look comes from style sheets, transparent normally and
 * purple while pressed or checked. Stretches above and below centre the icon and caption
 * vertically.
 */
#include "annotation/lmtoolbutton.h"

#include "core/globals.h"
#include "core/lmfont.h"
#include "core/lmpalette.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kButtonWidth = 75;
constexpr int kIconSize = 32;
constexpr int kIconCaptionSpacing = 3;
constexpr QColor kCheckedColor = kLmPurple;
} // namespace

LmToolButton::LmToolButton(int id, const QString& iconPath, const QString& text, QWidget* parent)
    : QPushButton(parent)
    , id(id)
{
    // The width is scaled with lmScaled like the other sizes here, so it follows the window scale.
    setFixedWidth(lmScaled(kButtonWidth));
    setFlat(true);
    // The same purple fills both the pressed and the checked state.
    setStyleSheet(QStringLiteral("QPushButton{border:none;background-color:transparent;}"
                                 "QPushButton:pressed{background-color:%1;}"
                                 "QPushButton:checked{background-color:%1;}")
                      .arg(lmCssColor(kCheckedColor)));

    auto* icon = new QLabel(this);
    icon->setFixedSize(lmScaled(kIconSize), lmScaled(kIconSize));
    // The icon is drawn through the label's style sheet image.
    icon->setStyleSheet(QStringLiteral("image:url(%1);").arg(iconPath));

    auto* caption = new QLabel(text, this);
    caption->setStyleSheet(QStringLiteral("color:white;"));
    caption->setFont(LmFont::instance().getFont(eFontQuicksandSemiBold, eFontLeval0, 0));
    caption->setAlignment(Qt::AlignCenter);
    // The caption stays on one line.
    caption->setWordWrap(false);

    auto* layout = new QVBoxLayout;
    layout->setSpacing(lmScaled(kIconCaptionSpacing));
    layout->setContentsMargins(0, 0, 0, 0);
    // Equal stretches above and below keep the icon and caption together in the vertical middle.
    layout->addStretch(1);
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    layout->addWidget(caption);
    layout->addStretch(1);
    setLayout(layout);

    QSizePolicy policy = sizePolicy();
    // The button can grow vertically to fill the height it is given.
    policy.setVerticalPolicy(QSizePolicy::Expanding);
    setSizePolicy(policy);
}
