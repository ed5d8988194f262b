#ifndef LMPICTURECELL_H
#define LMPICTURECELL_H

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QWidget>

class QSvgRenderer;

// A picture fitted or cropped into the cell over a background colour, inside a thin frame
// whose colour shows the selection; a selected cell adds a white line inside its frame.
// Without a picture it is a framed colour swatch. Where the picture comes from is the
// owner's business.
class LmPictureCell : public QWidget
{
    Q_OBJECT
public:
    explicit LmPictureCell(QWidget* parent);

    // Set by the owner directly after construction.
    bool selectable = false;
    bool selected = false;
    bool keepAspect = true;
    // The frame runs along the cell's edge whatever the picture's shape, so a cell that
    // waits for its picture has the frame it keeps once the picture is in.
    bool frameAlongEdge = false;
    QColor backgroundColor = Qt::transparent;
    QColor frameColor = Qt::black;
    QColor selectedFrameColor = Qt::black;
    QImage image;
    // A drawing shown in place of image; owned by the cell as its child.
    QSvgRenderer* renderer = nullptr;

    void setSelected(const bool& on);

    // Where the whole picture goes in a cell of the given size, fitted and centred;
    // null when either size is empty.
    static QRectF fittedRect(const QSizeF& item, const QSizeF& picture);
    // The part of the picture that fills a cell of the given size, cut from the
    // picture's top-left corner; null when either size is empty.
    static QRectF croppedSource(const QSizeF& item, const QSizeF& picture);
    // The frame drawn around a target rectangle, inside it by the pen's half width.
    static QRectF frameRect(const QRectF& target);

signals:
    void imageClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

#endif
