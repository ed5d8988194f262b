/*
 * Builds the caption, number field and slider shared by the line-width and font-size choosers, and
 * keeps the two in step: the field holds n and the slider holds n times kSliderScale. The field
 * gets a range validator and an event filter. The filter lets undo and redo through to the window
 * when the field has nothing of its own to take back. build hands the new widgets back through its
 * out-pointers, the caller wires their signals, and show sets both widgets at once.
 */
#include "annotation/lmmeasurenumberfield.h"

#include "core/globals.h"
#include "core/lmfont.h"
#include "core/lmpalette.h"
#include "widgets/lmrangevalidator.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QVBoxLayout>

namespace LmMeasureNumberField {

namespace {
constexpr int kFieldWidth = 60;
constexpr int kSpacing = 8;

// Lets undo and redo through to the window's shortcuts (the canvas's) when the field
// has no edit of its own to take back.
class UndoPassThrough : public QObject
{
public:
    // The filter is parented to the field, so it is destroyed along with it.
    explicit UndoPassThrough(QLineEdit* field) : QObject(field), field(field) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // ShortcutOverride arrives before the key itself. If the field accepted it, the field
        // would keep Ctrl+Z. Leaving the event ignored and returning true hides it from the field,
        // so the shortcut goes to the window instead.
        if (watched == field && event->type() == QEvent::ShortcutOverride) {
            auto* key = static_cast<QKeyEvent*>(event);
            if ((key->matches(QKeySequence::Undo) && !field->isUndoAvailable())
                || (key->matches(QKeySequence::Redo) && !field->isRedoAvailable())) {
                key->ignore();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit* field;
};
} // namespace

QBoxLayout* build(QWidget* owner, const QString& caption, int min, int max,
                  const QString& sheet, QLineEdit** field, QSlider** slider)
{
    const QFont font = LmFont::instance().getFont(eFontQuicksandSemiBold, eFontLeval1, 0);

    auto* label = new QLabel(caption, owner);
    label->setFont(font);

    auto* edit = new QLineEdit(owner);
    edit->setFont(font);
    edit->setFixedWidth(lmScaled(kFieldWidth));
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The validator is parented to owner, not to the field, so owner's lifetime governs it.
    edit->setValidator(new LmRangeValidator(min, max, owner));
    edit->installEventFilter(new UndoPassThrough(edit));

    auto* top = new QHBoxLayout;
    top->addWidget(label);
    // The stretch between label and field pushes the field to the right edge.
    top->addStretch(0);
    top->addWidget(edit);

    auto* bar = new QSlider(Qt::Horizontal, owner);
    bar->setStyleSheet(sheet);
    // A range of 1 to 20 becomes 10 to 200 on the slider, so the handle moves in tenths while the
    // number changes only in whole steps.
    bar->setRange(min * kSliderScale, max * kSliderScale);

    auto* column = new QVBoxLayout;
    column->setSpacing(lmScaled(kSpacing));
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(top);
    column->addWidget(bar);

    *field = edit;
    *slider = bar;
    return column;
}

void show(QLineEdit* field, QSlider* slider, int n)
{
    // Also ends the field's own undo history: once a number is in force, undo belongs
    // to the drawing.
    field->setText(QString::number(n));
    // setValue emits valueChanged but not sliderMoved, and callers connect only sliderMoved, so
    // showing a value emits nothing.
    slider->setValue(n * kSliderScale);
}

QString sliderSheet(const QString& groove, const QString& handleWidth,
                    const QString& handleMargin, const QString& handleBorder,
                    const QString& handleRadius, const QString& pageRadius)
{
    // Placeholder mapping: %1 is kLmPurple, filling the handle and the filled part; %2 is kLmSand,
    // edging the handle; %3 to %8 take the lengths in parameter order. The margin %5 serves both
    // top and bottom, and %8 rounds both page parts.
    return QStringLiteral(
               "QSlider::groove:horizontal{border:none;height:%3;}"
               "QSlider::handle:horizontal{background-color:%1;width:%4;margin-top:%5;"
               "margin-bottom:%5;border:%6 solid %2;border-radius:%7;}"
               "QSlider::sub-page:horizontal{background-color:%1;border-radius:%8;}"
               "QSlider::add-page:horizontal{background-color:rgba(0, 0, 0, 0.3);border-radius:%8;}")
        .arg(lmCssColor(kLmPurple), lmCssColor(kLmSand), groove,
             handleWidth, handleMargin, handleBorder, handleRadius, pageRadius);
}

} // namespace LmMeasureNumberField
