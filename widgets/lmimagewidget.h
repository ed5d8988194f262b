#ifndef LMIMAGEWIDGET_H
#define LMIMAGEWIDGET_H

#include <QImage>
#include <QSize>
#include <QWidget>

// Paints one picture fitted into the widget, aspect ratio kept and centred. Overlays map
// picture to widget coordinates as widget = picture * scale + offset.
class LmImageWidget : public QWidget
{
    Q_OBJECT
public:
    explicit LmImageWidget(QWidget* parent);

    virtual void setImage(QImage& image);
    virtual void setImage(const QString& path);
    // One packed 24-bit RGB camera frame, height rows of width * 3 bytes; read during the call only.
    virtual void setImage(void* data, int width, int height);
    // Fits the picture into the widget; subclasses pass the result on to their overlays.
    virtual void setInitSize();

    double scale = 1.0;
    double offsetX = 0;
    double offsetY = 0;
    QImage image;
    QSize drawSize;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

#endif
