/*
 * Turns tool bar acts, canvas selection changes and property panel values into calls on the
 * annotation editor. It reports by signals what the view must do: which chooser to show, which
 * property sub-panels to show and with what values, which act to check, and when to freeze,
 * repaint, close the comparison or print. The border act only makes the frame current; the
 * resulting selection comes back through shapeSelected, which checks the act and shows the tool.
 * The controller keeps no state but the editor pointer.
 */
#include "picture/lmdisplaytoolcontroller.h"

#include "annotation/lmannotationdocument.h"
#include "annotation/lmannotationeditor.h"
#include "annotation/lmborder.h"
#include "annotation/lmmeasurebar.h"
#include "annotation/lmshape.h"
#include "annotation/shapeproperty.h"

LmDisplayToolController::LmDisplayToolController(LmAnnotationEditor* editor, QObject* parent)
    : QObject(parent)
    , edits(editor)
{
}

void LmDisplayToolController::barAction(int act, bool checked)
{
    // Every act except none, compare and print freezes the view, whether it is switched on or off,
    // and this includes undo and redo.
    if (act != LmMeasureBar::kNoAct && act != LmMeasureBar::eActCompare && act != LmMeasureBar::eActPrint)
        emit freezeAsked();
    // Switching on any tool but select drops the canvas focus. A true result means something was
    // dropped without a signal, so a repaint is asked for here.
    if (act != LmMeasureBar::eActSelect && checked && edits->clearFocus())
        emit repaintAsked();

    switch (act) {
    case LmMeasureBar::eActLine:
        edits->createShape(eShapeLine, nullptr);
        break;
    case LmMeasureBar::eActArrow:
        edits->createShape(eShapeArrow, nullptr);
        break;
    case LmMeasureBar::eActShape:
        // The shape, sticker, border and compare tools show their chooser only when switched on.
        // Switching compare off instead closes the comparison.
        if (checked)
            showShapeTool(nullptr);
        break;
    case LmMeasureBar::eActText:
        edits->createShape(eShapeText, nullptr);
        break;
    case LmMeasureBar::eActPen:
        edits->setPening(checked);
        break;
    case LmMeasureBar::eActSticker:
        if (checked)
            showStampTool();
        break;
    case LmMeasureBar::eActBorder:
        if (checked)
            showBorderTool();
        break;
    case LmMeasureBar::eActSelect:
        // Select starts from no current shape, then turns selection mode on or off.
        edits->setCurShape(nullptr);
        edits->setSelection(checked);
        break;
    case LmMeasureBar::eActUndo:
        edits->undo();
        break;
    case LmMeasureBar::eActRedo:
        edits->redo();
        break;
    case LmMeasureBar::eActCompare:
        if (checked)
            showCompareTool();
        else
            emit comparisonCloseAsked();
        break;
    case LmMeasureBar::eActPrint:
        emit printAsked();
        break;
    // Any other act id, kNoAct included, leaves the tool panel with no chooser and an empty title.
    default:
        emit chooserRemoved(QString());
        break;
    }
}

void LmDisplayToolController::shapeSelected(LmShape* shape)
{
    // In pen mode the pen tool stays on while strokes come and go.
    if (!shape) {
        emit propertiesHidden();
        if (!edits->penMode())
            emit actCheckAsked(LmMeasureBar::kNoAct);
        emit chooserRemoved(QString());
        return;
    }
    // Filled shapes, stickers, the frame and the selection each check their own act and show their
    // tool. Every other kind falls through to the generic panel below.
    switch (shape->shapeType) {
    case eShapeCircle:
    case eShapeSquare:
    case eShapeRect:
    case eShapeTriangle:
    case eShapePentagon:
    case eShapeStar:
    case eShapeEllipse:
    case eShapeRoundRect:
        emit actCheckAsked(LmMeasureBar::eActShape);
        // Passing the shape primes the property panel with its values instead of a new shape's.
        showShapeTool(shape);
        return;
    case eShapeStamp:
        emit actCheckAsked(LmMeasureBar::eActSticker);
        showStampTool();
        return;
    case eShapeBorder:
        emit actCheckAsked(LmMeasureBar::eActBorder);
        showBorderChooser();
        return;
    case eShapeSelection:
        emit actCheckAsked(LmMeasureBar::eActSelect);
        return;
    default:
        break;
    }
    if (!edits->penMode())
        emit actCheckAsked(LmMeasureBar::kNoAct);
    // Other kinds get no chooser: the panel takes the shape's own title, and only the sub-panels
    // the shape reports having are shown, primed with its values.
    emit chooserRemoved(shape->title);
    Properties shown;
    shown.color = shape->color;
    shown.lineStyle = shape->lineStyle;
    shown.lineWidth = shape->lineWidth;
    shown.fontFamily = shape->fontFamily;
    shown.fontSize = shape->fontSize;
    shown.showColor = shape->hasColor;
    shown.showLineStyle = shape->hasLineStyle;
    shown.showLineWidth = shape->hasLineWidth;
    shown.showFont = shape->hasFont;
    emit propertiesShown(shown);
}

void LmDisplayToolController::showShapeTool(LmShape* shape)
{
    emit chooserShown(Chooser::Shape);
    Properties shown;
    // Without a shape, the panel is primed red, solid and 1 wide. Font values are left unset and
    // the font sub-panel stays hidden.
    shown.color = shape ? shape->color : QColor(255, 0, 0);
    shown.lineStyle = shape ? shape->lineStyle : int(eLineSolid);
    shown.lineWidth = shape ? shape->lineWidth : 1;
    shown.showColor = shown.showLineStyle = shown.showLineWidth = true;
    emit propertiesShown(shown);
}

void LmDisplayToolController::showStampTool()
{
    emit propertiesHidden();
    emit chooserShown(Chooser::Stamp);
}

void LmDisplayToolController::showBorderTool()
{
    LmBorder* frame = edits->document()->border();
    // If the frame is already current, no selection change will follow, so the chooser is shown
    // directly. Otherwise making the frame current leads to shapeSelected, which shows it.
    if (edits->document()->curShape() == frame)
        showBorderChooser();
    else
        edits->setCurShape(frame);
}

void LmDisplayToolController::showBorderChooser()
{
    emit chooserShown(Chooser::Border);
    const LmBorder* frame = edits->document()->border();
    Properties shown;
    shown.color = frame->color;
    shown.lineWidth = frame->lineWidth;
    // The frame offers colour and width only; line style and font stay hidden and unprimed.
    shown.showColor = shown.showLineWidth = true;
    emit propertiesShown(shown);
}

void LmDisplayToolController::showCompareTool()
{
    // The comparison chooser has no properties, so the property panel is hidden.
    emit chooserShown(Chooser::Compare);
    emit propertiesHidden();
}

void LmDisplayToolController::addShape(eShapeType kind, const QColor& color, int lineStyle, int lineWidth)
{
    ShapeProperty prop;
    prop.color = color;
    prop.lineStyle = lineStyle;
    prop.lineWidth = lineWidth;
    // The editor makes the new shape current, and its selection shows the tool for it.
    edits->createShape(kind, &prop);
}

void LmDisplayToolController::addStamp(const QString& path)
{
    ShapeProperty prop;
    // A sticker's property sets only its picture path.
    prop.path = path;
    edits->createShape(eShapeStamp, &prop);
}

void LmDisplayToolController::setBorder(int pattern)
{
    // Each setter hands one value to the editor under its value id, for the current shape.
    edits->setValue(eValueBorder, pattern);
}

void LmDisplayToolController::setColor(const QColor& color)
{
    edits->setValue(eValueColor, color);
}

void LmDisplayToolController::setLineStyle(int style)
{
    edits->setValue(eValueLineStyle, style);
}

void LmDisplayToolController::setLineWidth(int width)
{
    edits->setValue(eValueLineWidth, width);
}

void LmDisplayToolController::setFontFamily(int family)
{
    edits->setValue(eValueFontFamily, family);
}

void LmDisplayToolController::setFontSize(int size)
{
    edits->setValue(eValueFontSize, size);
}
