#ifndef LMTHUMBITEM_H
#define LMTHUMBITEM_H

#include <QWidget>

class LmThumbImage;
class LmThumbLabel;

// A thumbnail tile of the picture grids: the picture over its caption, relaying both.
class LmThumbItem : public QWidget
{
    Q_OBJECT
public:
    LmThumbItem(const bool& showCaption, QWidget* parent);

    LmThumbImage* thumbImage = nullptr;
    LmThumbLabel* thumbLabel = nullptr;

signals:
    void itemImageClicked();
    void itemImageRemoved();
    void itemTextChanged(const QString& text);
};

#endif
