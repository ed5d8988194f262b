#ifndef LMTHUMBIMAGE_H
#define LMTHUMBIMAGE_H

#include "widgets/lmpicturecell.h"

class QPushButton;

// One picture as a thumbnail: a picture file, its stored Exif thumbnail or an SVG
// drawing, fitted or cropped into the item over a background colour, inside a thin
// frame that shows the selection. Without a picture it is a framed colour swatch. It may
// offer a remove button while the mouse is over it.
class LmThumbImage : public LmPictureCell
{
    Q_OBJECT
public:
    explicit LmThumbImage(QWidget* parent);

    // Set by the owner directly after construction.
    int id = -1;
    bool removable = false;
    QPushButton* removeBtn = nullptr;

    void setImage(const QString& path, const bool& useThumbnail, const bool& isSvg);

signals:
    void imageRemoved();

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

#endif
