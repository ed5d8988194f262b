/*
 * Paints a text shape's single line inside its rectangle and changes hit testing and moving while
 * the text is edited in place. textArea is the box inset by the tolerance, and canEdit and
 * painting use it. While editing is set, the shape paints no text, refuses moves and is picked
 * only on its frame, leaving the inside to the editor. Painting turns the stored font size into a
 * clamped pixel size and elides text that is too wide.
 */
#include "annotation/lmtext.h"

#include "core/globals.h"
#include "core/lmfont.h"
#include "core/maploader.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

// Font sizes are clamped so a damaged stored size cannot ask for a giant glyph.
constexpr int kMaxFontPixels = 4096;

} // namespace

// Line style and width choices are off and the font choice is on; colour stays available.
LmText::LmText()
{
    shapeType = eShapeText;
    title = MapLoader::instance().value("id_mb_text").toUpper();
    hasLineStyle = false;
    hasLineWidth = false;
    hasFont = true;
    fontFamily = eFontQuicksandMedium;
    fontSize = 12;
}

QString LmText::placeholder()
{
    // Painted in place of an empty text.
    return QStringLiteral("Click here to edit.");
}

QRectF LmText::textArea() const
{
    if (!hasBox())
        return QRectF();
    const QPointF& p0 = pts.at(0);
    const QPointF& p2 = pts.at(2);
    // A box from 0 to 100 with tolerance 5 gives the area (5, 5, 90, 90).
    const double t = tolerance();
    return QRectF(p0.x() + t, p0.y() + t, (p2.x() - p0.x()) - 2 * t, (p2.y() - p0.y()) - 2 * t);
}

bool LmText::canEdit(const QPointF& p)
{
    // Already editing, the press belongs to the editor.
    if (editing || !hasBox())
        return false;
    return textArea().contains(p);
}

bool LmText::isMoved(const QPointF& p)
{
    if (!hasBox())
        return false;
    if (!editing)
        return LmRect::isMoved(p);
    // While editing only the frame picks the box; clicks inside belong to the editor.
    return pointOnLine(pts.at(0), pts.at(3), p) || pointOnLine(pts.at(3), pts.at(2), p) ||
           pointOnLine(pts.at(2), pts.at(1), p) || pointOnLine(pts.at(1), pts.at(0), p);
}

void LmText::move(const QPointF& delta)
{
    // While editing, moves are ignored so the box stays under the editor.
    if (!editing)
        LmRect::move(delta);
}

void LmText::paintShapeContent(QPainter& painter)
{
    // While editing, the editor shows the text instead.
    if (!hasBox() || editing)
        return;
    // The stored size divided by screen2img(), rounded by toInt and kept between 1 and 4096
    // pixels.
    const int px = qBound(1, toInt(fontSize / screen2img()), kMaxFontPixels);
    // A family outside the registry (a damaged stored shape) falls back to the plain font.
    const LmFont& fonts = LmFont::instance();
    QFont font;
    if (fontFamily >= 0 && fontFamily < fonts.count() && fontFamily <= eFontQuicksandSemiBold) {
        font = fonts.getFont(eFontType(fontFamily), px);
    } else {
        // The fallback pixel size is scaled by g_windowRatio and rounded, never below 1.
        font.setPixelSize(qMax(1, int(px * g_windowRatio + 0.5f)));
    }
    painter.setFont(font);
    const QString shown = text.isEmpty() ? placeholder() : text;
    const QRectF area = textArea();
    // Too wide a text is cut at the right with an ellipsis to fit the area's width.
    const QString elided = painter.fontMetrics().elidedText(shown, Qt::ElideRight,
                                                            toInt(area.width()),
                                                            Qt::TextShowMnemonic);
    painter.drawText(area, Qt::AlignHCenter, elided);
}

void LmText::paintShapeMark(QPainter& painter)
{
    LmRect::paintShapeMark(painter);
    if (!hasBox())
        return;
    painter.save();
    QPen pen(Qt::white, 0, Qt::DashLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The dashed frame is the whole box, not the inset text area.
    painter.drawRect(QRectF(pts.at(0), pts.at(2)));
    painter.restore();
}

QPointF LmText::labelRoot()
{
    // A text has no measurement label.
    return QPointF(0, 0);
}

QStringList LmText::labelStringList()
{
    return QStringList();
}
