/*
 * Makes the teal button with an icon and a white label: a fixed-size QPushButton filled and
 * rounded through its stylesheet, holding two child labels that a margin-free horizontal layout
 * sets side by side. Every size goes through lmScaled, and the labels and layout are children of
 * the button, so whoever owns the button owns them too.
 */
#include "picture/lmviewbutton.h"

#include "core/globals.h"
#include "core/lmfont.h"
#include "core/lmpalette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr QColor kButtonColour = kLmTeal;

} // namespace

QPushButton* LmViewButton::create(QWidget* parent, const QString& icon, const QString& text)
{
    auto* button = new QPushButton(parent);
    button->setFixedSize(lmScaled(135), lmScaled(45));
    button->setStyleSheet(
        QStringLiteral("QPushButton{background-color:%1;border-radius:5px;}").arg(lmCssColor(kButtonColour)));
    auto* iconLabel = new QLabel(button);
    iconLabel->setFixedSize(lmScaled(24), lmScaled(24));
    iconLabel->setStyleSheet(QStringLiteral("image:url(%1);").arg(icon));
    auto* textLabel = new QLabel(text, button);
    textLabel->setStyleSheet(QStringLiteral("color:white;"));
    textLabel->setFont(LmFont::instance().getFont(eFontLilitaOneRegular, eFontLeval1, 0));
    auto* layout = new QHBoxLayout(button);
    layout->setSpacing(lmScaled(5));
    layout->setContentsMargins(0, 0, 0, 0);
    // The equal stretches on both sides keep the icon and text together in the middle of the
    // button, 5 scaled pixels apart.
    layout->addStretch(1);
    layout->addWidget(iconLabel, 0, Qt::AlignVCenter);
    layout->addWidget(textLabel, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    return button;
}
