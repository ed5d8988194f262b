#include "picture/lmthumblabel.h"

#include "core/lmfont.h"
#include "widgets/lmelidedlabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

LmThumbLabel::LmThumbLabel(QWidget* parent)
    : QWidget(parent)
{
    const QFont font = LmFont::instance().getFont(eFontQuicksandSemiBold, eFontLeval1, 0);

    // A long name ends in "…" rather than running past both sides of the tile.
    label = new LmElidedLabel(this);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(font);

    lineEdit = new QLineEdit(this);
    lineEdit->setStyleSheet(QStringLiteral("background-color:white;border:1px solid black;"));
    lineEdit->setFont(font);
    lineEdit->setSizePolicy(QSizePolicy::Minimum, lineEdit->sizePolicy().verticalPolicy());
    connect(lineEdit, &QLineEdit::editingFinished, this, &LmThumbLabel::onEditFinished);

    // The edit field lies over the caption while renaming.
    auto* overLabel = new QVBoxLayout(label);
    overLabel->setContentsMargins(0, 0, 0, 0);
    overLabel->addWidget(lineEdit);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);

    setEditState(false);
}

void LmThumbLabel::setEditState(const bool& state)
{
    if (state)
        clearNotice();
    renaming = state;
    lineEdit->setVisible(state);
    lineEdit->setEnabled(state);
    lineEdit->setReadOnly(!state);
    if (state) {
        lineEdit->setText(label->text());
        lineEdit->setFocus();
    }
}

void LmThumbLabel::showNotice(const QString& text)
{
    if (!noticeOn)
        captionBeforeNotice = label->text();
    noticeOn = true;
    label->setText(text);
}

void LmThumbLabel::clearNotice()
{
    if (!noticeOn)
        return;
    noticeOn = false;
    label->setText(captionBeforeNotice);
}

void LmThumbLabel::onEditFinished()
{
    if (!renaming)
        return;
    // Ended before anything is emitted: hiding the field below moves the focus and
    // finishes editing a second time, and an owner may change the caption meanwhile.
    renaming = false;
    const QString text = lineEdit->text();
    if (text != label->text()) {
        label->setText(text);
        emit textChanged(text);
    }
    setEditState(false);
}

void LmThumbLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!editable)
        return;
    event->accept();
    setEditState(true);
}
