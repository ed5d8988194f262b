#ifndef LMSLIDEITEM_H
#define LMSLIDEITEM_H

#include <QColor>
#include <QWidget>

class QSvgRenderer;

// One numbered step picture of a slide guide: its SVG stretched over a rounded card,
// framed and badged in the step's colour.
class LmSlideItem : public QWidget
{
    Q_OBJECT
public:
    LmSlideItem(const int& number, const QString& svgPath, const QColor& color, QWidget* parent);

    int number;
    QColor color;
    QSvgRenderer* renderer = nullptr; // child of the item

protected:
    void paintEvent(QPaintEvent* event) override;
};

#endif
