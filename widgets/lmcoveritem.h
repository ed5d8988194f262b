#ifndef LMCOVERITEM_H
#define LMCOVERITEM_H

#include <QGraphicsView>

class LmCoverObject;

// A clickable cover tile: a view of the tile's size showing one LmCoverObject that grows
// while the mouse is over it.
class LmCoverItem : public QGraphicsView
{
    Q_OBJECT
public:
    LmCoverItem(const QSize& size, const QString& caption, const QString& picturePath,
                QWidget* parent);

    int tag = 0;
    LmCoverObject* cover = nullptr;

signals:
    void coverClicked(const int& tag);

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

#endif
