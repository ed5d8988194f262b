#ifndef LMMEASURECOLORWIDGET_H
#define LMMEASURECOLORWIDGET_H

#include <QColor>
#include <QList>
#include <QWidget>

class LmPictureCell;

// Ten colour swatches in two rows of five; the selected one is framed in black.
class LmMeasureColorWidget : public QWidget
{
    Q_OBJECT
public:
    explicit LmMeasureColorWidget(QWidget* parent);
    ~LmMeasureColorWidget() override;

    // Selects the first swatch of that colour, or none; emits nothing.
    void setCurColor(const QColor& color);
    // Equal red, green and blue; alpha and the colour's internal form do not count.
    static bool compareColors(const QColor& a, const QColor& b);

    QList<LmPictureCell*> swatches;
    LmPictureCell* curSwatch = nullptr;

signals:
    void colorChanged(const QColor& color);

public slots:
    void onColorSelected();
};

#endif
