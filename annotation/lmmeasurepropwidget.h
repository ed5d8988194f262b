#ifndef LMMEASUREPROPWIDGET_H
#define LMMEASUREPROPWIDGET_H

#include <QColor>
#include <QWidget>

class LmMeasureColorWidget;
class LmMeasureFontWidget;
class LmMeasureLineStyleWidget;
class LmMeasureLineWidthWidget;

// The property panel beside the picture: colour, line style, line width, font family
// and font size of the selected shape. The setters show a shape's values; the signals
// carry the user's choices.
class LmMeasurePropWidget : public QWidget
{
    Q_OBJECT
public:
    explicit LmMeasurePropWidget(QWidget* parent);
    ~LmMeasurePropWidget() override;

    void setCurColor(const QColor& color);
    void setCurLineStyle(const int& style);
    void setCurLineWidth(const int& width);
    // The one setter that can emit: a new row of the family list reports itself.
    void setCurFontFamily(const int& family);
    void setCurFontSize(const int& size);

    // Open to the picture view, which reads the values and shows or hides the choosers.
    QColor color;
    int lineStyle = 0;
    int lineWidth = 0;
    int fontFamily = 0;
    int fontSize = 0;
    LmMeasureColorWidget* colorWidget = nullptr;
    LmMeasureLineStyleWidget* lineStyleWidget = nullptr;
    LmMeasureLineWidthWidget* lineWidthWidget = nullptr;
    LmMeasureFontWidget* fontWidget = nullptr;

signals:
    void colorChanged(const QColor& color);
    void lineStyleChanged(const int& style);
    void lineWidthChanged(const int& width);
    void fontFamilyChanged(const int& family);
    void fontSizeChanged(const int& size);

public slots:
    void onColorChanged(const QColor& color);
    void onLineStyleChanged(const int& style);
    void onLineWidthChanged(const int& width);
    void onFontFamilyChanged(const int& family);
    void onFontSizeChanged(const int& size);
};

#endif
