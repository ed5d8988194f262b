/*
 * Builds the line-type chooser: a caption over three flat, checkable buttons, each holding an icon
 * and a text label. The buttons sit in a button group whose ids are the style numbers. A click
 * reaches onButtonGroupClicked with the button's id and leaves as styleChanged. setCurStyle checks
 * a button from outside without emitting.
 */
#include "annotation/lmmeasurelinestylewidget.h"

#include "core/globals.h"
#include "core/lmfont.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kButtonHeight = 30;
constexpr int kTextWidth = 75;
constexpr int kSpacing = 8;
} // namespace

LmMeasureLineStyleWidget::LmMeasureLineStyleWidget(QWidget* parent)
    : QWidget(parent)
{
    auto* caption = new QLabel(QStringLiteral("Line Type"), this);
    caption->setFont(LmFont::instance().getFont(eFontQuicksandSemiBold, eFontLeval1, 0));

    // Ids are the line styles: 0 solid, 1 dashed, 2 dotted.
    QPushButton* solid = styleButton(QStringLiteral(":/images/main/measure/stylesolid.svg"),
                                     QStringLiteral("Solid"));
    QPushButton* dashed = styleButton(QStringLiteral(":/images/main/measure/styledash.svg"),
                                      QStringLiteral("Dashed"));
    QPushButton* dotted = styleButton(QStringLiteral(":/images/main/measure/styledot.svg"),
                                      QStringLiteral("Dotted"));

    // QButtonGroup is exclusive by default, so checking one style unchecks the other two.
    buttonGroup = new QButtonGroup(this);
    buttonGroup->addButton(solid, 0);
    buttonGroup->addButton(dashed, 1);
    buttonGroup->addButton(dotted, 2);
    // The old-style connection picks the int overload of buttonClicked, which passes the clicked
    // button's id rather than the button.
    connect(buttonGroup, SIGNAL(buttonClicked(int)), this, SLOT(onButtonGroupClicked(int)));

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(lmScaled(kSpacing));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(caption, 0, Qt::AlignLeft);
    layout->addWidget(solid);
    layout->addWidget(dashed);
    layout->addWidget(dotted);
}

LmMeasureLineStyleWidget::~LmMeasureLineStyleWidget() = default;

// Creates a text-less checkable button with its icon and label laid out inside it. The checked
// state shows as the darker background set by the style sheet.
QPushButton* LmMeasureLineStyleWidget::styleButton(const QString& iconPath, const QString& text)
{
    auto* button = new QPushButton(this);
    button->setFixedHeight(lmScaled(kButtonHeight));
    button->setFlat(true);
    button->setCheckable(true);
    button->setStyleSheet(QStringLiteral(
        "QPushButton{border:none;}QPushButton:checked{background-color:rgba(0, 0, 0, 0.3)}"));

    auto* icon = new QLabel(button);
    // The image property scales the picture into the label's area instead of drawing it at its own
    // size.
    icon->setStyleSheet(QStringLiteral("image:url(%1);").arg(iconPath));

    auto* label = new QLabel(text, button);
    label->setFixedWidth(lmScaled(kTextWidth));
    label->setFont(LmFont::instance().getFont(eFontQuicksandSemiBold, eFontLeval1, 0));

    auto* layout = new QHBoxLayout(button);
    layout->setSpacing(lmScaled(kSpacing));
    layout->setContentsMargins(lmScaled(kSpacing), 0, lmScaled(kSpacing), 0);
    // With stretch factors 3 to 1, the icon takes three quarters of the spare width and the
    // fixed-width label keeps its width.
    layout->addWidget(icon, 3, Qt::AlignVCenter);
    layout->addWidget(label, 1, Qt::AlignVCenter);
    return button;
}

void LmMeasureLineStyleWidget::setCurStyle(const int& style)
{
    // The bounds check uses the group's button count, three here. button() returns null for an
    // unknown id, which the next line also guards.
    if (style < 0 || style >= buttonGroup->buttons().size())
        return;
    // setChecked does not emit clicked, so styleChanged stays silent when a shape's value is
    // shown.
    if (QAbstractButton* button = buttonGroup->button(style))
        button->setChecked(true);
}

void LmMeasureLineStyleWidget::onButtonGroupClicked(int index)
{
    emit styleChanged(index);
}
