/*
 * Builds the measurement toolbar: twelve tool buttons in a rounded, styled frame that is centred
 * by stretches, each button wired to onButtonClicked. Six tools are checkable, and checkAct keeps
 * at most one of them checked, reporting every tool it unchecks through barActionClicked before
 * the click itself is reported. Undo and redo carry shortcuts and also depend on canUndo and
 * canRedo, which enableMeasureBar respects when it switches the whole bar.
 */
#include "annotation/lmmeasurebar.h"

#include "annotation/lmtoolbutton.h"
#include "core/globals.h"
#include "core/lmpalette.h"
#include "core/maploader.h"

#include <QHBoxLayout>
#include <QKeySequence>

namespace {
// Sizes in unscaled pixels, passed through lmScaled or lmStyleLength before use.
constexpr int kBarHeight = 80;
constexpr int kFrameMargin = 3;
constexpr float kFrameBorder = 3;
constexpr float kFrameRadius = 6;
const char* const kBandColor = "rgb(128, 112, 182)";
constexpr QColor kBorderColor = kLmPurple;

// The tools that can stay checked; the rest only report a click.
bool isCheckableAct(int act)
{
    switch (act) {
    case LmMeasureBar::eActShape:
    case LmMeasureBar::eActPen:
    case LmMeasureBar::eActSticker:
    case LmMeasureBar::eActBorder:
    case LmMeasureBar::eActSelect:
    case LmMeasureBar::eActCompare:
        return true;
    default:
        return false;
    }
}
} // namespace

LmMeasureBar::LmMeasureBar(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(lmScaled(kBarHeight));

    const MapLoader& texts = MapLoader::instance();
    const QString dir = QStringLiteral(":/images/main/measure/");
    // The order must match the eAct values, because the loop below takes the icon and text for
    // each act from index act.
    const QList<QPair<QString, QString>> tools = {
        {dir + "line.svg", texts.value("id_mb_line")},
        {dir + "arrow.svg", texts.value("id_mb_arrow")},
        {dir + "shape.svg", texts.value("id_mb_shape")},
        {dir + "text.svg", texts.value("id_mb_text")},
        {dir + "pen.svg", texts.value("id_mb_pen")},
        {dir + "sticker.svg", texts.value("id_mb_sticker")},
        {dir + "border.svg", texts.value("id_mb_border")},
        {dir + "select.svg", texts.value("id_mb_select")},
        {dir + "undo.svg", texts.value("id_mb_undo")},
        {dir + "redo.svg", texts.value("id_mb_redo")},
        {dir + "compare.svg", texts.value("id_mb_compare")},
        {dir + "print.svg", texts.value("id_mb_print")},
    };

    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("measureBar"));
    frame->setStyleSheet(
        QStringLiteral("#measureBar{background-color:%4;border:%2px solid %1;border-radius:%3px;}")
            .arg(lmCssColor(kBorderColor), lmStyleLength(kFrameBorder),
                 lmStyleLength(kFrameRadius), QLatin1String(kBandColor)));
    // Without this the style sheet's background is not drawn on a plain QWidget.
    frame->setAttribute(Qt::WA_StyledBackground);

    auto* row = new QHBoxLayout(frame);
    row->setSpacing(0);
    const int margin = lmScaled(kFrameMargin);
    row->setContentsMargins(margin, margin, margin, margin);

    for (int act = 0; act < kActCount; ++act) {
        auto* button = new LmToolButton(act, tools.at(act).first, tools.at(act).second, this);
        if (isCheckableAct(act)) {
            button->setCheckable(true);
            button->setChecked(false);
        }
        buttons.insert(act, button);
        connect(button, &LmToolButton::clicked, this, &LmMeasureBar::onButtonClicked);
        row->addWidget(button);
    }
    // Undo and redo start disabled until setCanUndo or setCanRedo turns them on.
    buttons.value(eActUndo)->setEnabled(false);
    buttons.value(eActRedo)->setEnabled(false);
    buttons.value(eActUndo)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    buttons.value(eActRedo)->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    layout->addWidget(frame);
    layout->addStretch(1);

    // The bar starts with every button disabled.
    enableMeasureBar(false);
}

LmMeasureBar::~LmMeasureBar() = default;

void LmMeasureBar::enableMeasureBar(const bool& on)
{
    for (auto it = buttons.cbegin(); it != buttons.cend(); ++it) {
        bool enabled = on;
        // Even with the bar on, undo and redo stay off unless there is something to undo or redo.
        if (it.key() == eActUndo)
            enabled = on && canUndo;
        else if (it.key() == eActRedo)
            enabled = on && canRedo;
        it.value()->setEnabled(enabled);
    }
}

void LmMeasureBar::setCanUndo(const bool& can)
{
    canUndo = can;
    // Enables the button directly, even while the bar is disabled; enableMeasureBar applies the
    // flag together with the bar state only the next time it is called.
    buttons.value(eActUndo)->setEnabled(can);
}

void LmMeasureBar::setCanRedo(const bool& can)
{
    canRedo = can;
    buttons.value(eActRedo)->setEnabled(can);
}

void LmMeasureBar::checkAct(const int& act)
{
    // Choosing the current tool again does nothing, and an act with no button is ignored.
    if (act == curAct)
        return;
    if (act != kNoAct && !buttons.contains(act))
        return;
    if (curAct != kNoAct) {
        const int previous = curAct;
        buttons.value(previous)->setChecked(false);
        // curAct still names the previous tool while this is handled.
        emit barActionClicked(previous, false);
        // A handler may have checked another tool meanwhile; this call's act wins, and
        // that tool is turned off the way any previous tool is.
        if (curAct != previous && curAct != kNoAct && curAct != act) {
            const int nested = curAct;
            buttons.value(nested)->setChecked(false);
            emit barActionClicked(nested, false);
        }
    }
    curAct = act;
    // Whatever the handlers did, the one-checked rule holds from here.
    for (auto it = buttons.cbegin(); it != buttons.cend(); ++it) {
        if (it.key() != act && it.value()->isChecked())
            it.value()->setChecked(false);
    }
    // A non-checkable act becomes curAct without showing a checked state.
    if (act != kNoAct && buttons.value(act)->isCheckable())
        buttons.value(act)->setChecked(true);
}

void LmMeasureBar::onButtonClicked()
{
    auto* button = qobject_cast<LmToolButton*>(sender());
    if (!button)
        return;
    // A click that checks a button makes it the current tool, and any other click clears the
    // current tool. A non-checkable button is never checked, so pressing one such as undo also
    // turns off the current tool. The click is reported last, so listeners see the previous tool
    // turned off first.
    checkAct(button->isChecked() ? button->id : kNoAct);
    emit barActionClicked(button->id, button->isChecked());
}
