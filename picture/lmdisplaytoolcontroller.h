#ifndef LMDISPLAYTOOLCONTROLLER_H
#define LMDISPLAYTOOLCONTROLLER_H

#include "annotation/lmshapetypes.h"

#include <QColor>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <optional>

class LmAnnotationEditor;
class LmShape;

// The picture view's tools without a widget: turns the tool bar's acts, the canvas's
// selection and the property panel's choices into editor calls, and says by signals which
// chooser and which property sub-panels the tool panel shows. The selection only comes in
// (the view hands on the canvas's shapeSelected); an act that needs a shape current makes
// it current and lets the selection show the tool, so each act shows its tool once.
class LmDisplayToolController : public QObject
{
    Q_OBJECT

public:
    // The choosers the tool panel can show above the property panel.
    enum class Chooser { Shape, Stamp, Border, Compare };
    Q_ENUM(Chooser)

    // What the property panel shows: the values it is primed with, without emitting (an
    // unset one keeps the panel's), and which of its sub-panels are visible.
    struct Properties
    {
        std::optional<QColor> color;
        std::optional<int> lineStyle;
        std::optional<int> lineWidth;
        std::optional<int> fontFamily;
        std::optional<int> fontSize;
        bool showColor = false;
        bool showLineStyle = false;
        bool showLineWidth = false;
        bool showFont = false;
    };

    // editor outlives the controller.
    explicit LmDisplayToolController(LmAnnotationEditor* editor, QObject* parent = nullptr);

    // The tools the acts and the selection show. shape primes the shape chooser's
    // properties; null gives a new shape's (red, solid, 1 wide).
    void showShapeTool(LmShape* shape);
    void showStampTool();
    // Makes the frame current, so that colour and width changes apply to it; its
    // selection shows the border chooser.
    void showBorderTool();
    void showCompareTool();

    // What the choosers ask for: a new shape with the property panel's values, a new
    // sticker, a frame pattern.
    void addShape(eShapeType kind, const QColor& color, int lineStyle, int lineWidth);
    void addStamp(const QString& path);
    void setBorder(int pattern);

public slots:
    // A tool bar act (LmMeasureBar's ids); checked: its tool is now on.
    void barAction(int act, bool checked);
    // The canvas's current shape is now shape; null: none.
    void shapeSelected(LmShape* shape);
    // The property panel's choices, for the current shape; a value it already has makes
    // no step.
    void setColor(const QColor& color);
    void setLineStyle(int style);
    void setLineWidth(int width);
    void setFontFamily(int family);
    void setFontSize(int size);

signals:
    // Every act but none, compare and print starts an edit.
    void freezeAsked();
    // The selection was dropped without a signal; the canvas must repaint.
    void repaintAsked();
    // The tool bar should show act on (LmMeasureBar::checkAct).
    void actCheckAsked(int act);
    void chooserShown(LmDisplayToolController::Chooser which);
    // The chooser leaves the tool panel, whose title becomes title.
    void chooserRemoved(const QString& title);
    void propertiesShown(const LmDisplayToolController::Properties& properties);
    void propertiesHidden();
    void comparisonCloseAsked();
    void printAsked();

private:
    void showBorderChooser();

    LmAnnotationEditor* edits;
};

Q_DECLARE_METATYPE(LmDisplayToolController::Properties)

#endif
