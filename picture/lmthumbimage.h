#ifndef LMTHUMBIMAGE_H
#define LMTHUMBIMAGE_H

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QWidget>

class QPushButton;
class QSvgRenderer;

// One picture as a thumbnail: a picture file, its stored Exif thumbnail or an SVG
// drawing, fitted or cropped into the item over a background colour, inside a thin
// frame that shows the selection. Without a picture it is a framed colour swatch.
class LmThumbImage : public QWidget
{
    Q_OBJECT
public:
    explicit LmThumbImage(QWidget* parent);

    // Set by the owner directly after construction.
    int id = -1;
    bool removable = false;
    bool selectable = false;
    bool selected = false;
    bool keepAspect = true;
    QColor backgroundColor = Qt::transparent;
    QColor frameColor = Qt::black;
    QColor selectedFrameColor = Qt::black;
    QImage image;
    QSvgRenderer* renderer = nullptr;
    QPushButton* removeBtn = nullptr;

    void setImage(const QString& path, const bool& useThumbnail, const bool& isSvg);
    void setSelected(const bool& on);

    // Where the whole picture goes in an item of the given size, fitted and centred;
    // null when either size is empty.
    static QRectF fittedRect(const QSizeF& item, const QSizeF& picture);
    // The part of the picture that fills an item of the given size, cut from the
    // picture's top-left corner; null when either size is empty.
    static QRectF croppedSource(const QSizeF& item, const QSizeF& picture);
    // The frame drawn around a target rectangle, inside it by the pen's half width.
    static QRectF frameRect(const QRectF& target);

signals:
    void imageClicked();
    void imageRemoved();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

#endif
