/*
 * Draws a label's text shortened to the width it is given, ending in an ellipsis, while text()
 * keeps the whole string. The minimum size hint lets layouts squeeze it down to one ellipsis wide.
 * paintEvent draws the frame, then the shortened text inside the margin.
 */
#include "widgets/lmelidedlabel.h"

#include <QPainter>
#include <QStyle>

LmElidedLabel::LmElidedLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

QRect LmElidedLabel::textArea() const
{
    const int m = margin();
    return contentsRect().adjusted(m, m, -m, -m);
}

QString LmElidedLabel::shownText() const
{
    // The text is elided against the same area that paintEvent draws into, margin() in from each
    // side, so the returned string is exactly what appears on screen.
    return fontMetrics().elidedText(text(), Qt::ElideRight, textArea().width());
}

QSize LmElidedLabel::minimumSizeHint() const
{
    // As high as the text, as narrow as an ellipsis: the layout decides the width.
    const QSize whole = QLabel::minimumSizeHint();
    const int m = margin() * 2 + contentsMargins().left() + contentsMargins().right();
    return QSize(fontMetrics().horizontalAdvance(QStringLiteral("…")) + m, whole.height());
}

void LmElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);
    style()->drawItemText(&painter, textArea(), QStyle::visualAlignment(layoutDirection(), alignment()),
                          palette(), isEnabled(), shownText(), foregroundRole());
}
