#include "annotation/lmtexteditpanel.h"

#include "core/lmfont.h"

#include <QKeyEvent>
#include <QPalette>
#include <QTextDocument>
#include <QTextOption>

LmTextEditPanel::LmTextEditPanel(const QString& text, QWidget* parent) : QTextEdit(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setLineWrapMode(QTextEdit::NoWrap);
    setStyleSheet(QStringLiteral(
        "background-color:rgba(255, 255, 255, 0.6);border:none;border-radius:5px;"));
    // The text starts at the editor's top edge and is centred, as the shape paints it.
    document()->setDocumentMargin(0);
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(Qt::AlignHCenter);
    document()->setDefaultTextOption(option);
    // Plain text: a text that looks like markup must come back exactly as it was.
    setPlainText(text);
    setFocus(Qt::OtherFocusReason);
}

LmTextEditPanel::~LmTextEditPanel() = default;

QFont LmTextEditPanel::shapeFont(int family, int px)
{
    // A family outside the registry falls back to the plain font, as the shape does.
    const LmFont& fonts = LmFont::instance();
    QFont font;
    if (family >= 0 && family < fonts.count() && family <= eFontQuicksandSemiBold)
        font = fonts.getFont(eFontType(family), 1);
    font.setPixelSize(qMax(1, px));
    return font;
}

bool LmTextEditPanel::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->matches(QKeySequence::Undo) && !document()->isUndoAvailable())
            || (key->matches(QKeySequence::Redo) && !document()->isRedoAvailable())) {
            key->ignore();
            return true;
        }
    }
    return QTextEdit::event(event);
}

void LmTextEditPanel::keyPressEvent(QKeyEvent* event)
{
    QTextEdit::keyPressEvent(event);
    event->accept();
}

void LmTextEditPanel::setColor(const QColor& color)
{
    QPalette p = palette();
    p.setBrush(QPalette::All, QPalette::Text, QBrush(color));
    setPalette(p);
}

void LmTextEditPanel::setFontFamily(const int& family)
{
    setFont(shapeFont(family, font().pixelSize()));
}

void LmTextEditPanel::setFontSize(const int& size)
{
    QFont f = font();
    f.setPixelSize(qMax(1, size));
    setFont(f);
}
