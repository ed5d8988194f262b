#ifndef LMMENUITEM_H
#define LMMENUITEM_H

#include <QGraphicsView>

class LmMenuObject;

// One tile of the main menu: a view holding the painted LmMenuObject; a press reports
// the section's index.
class LmMenuItem : public QGraphicsView
{
    Q_OBJECT
public:
    LmMenuItem(const int& tag, const QString& caption, const QString& iconPath, const QColor& color,
               QWidget* parent);

    int tag;
    LmMenuObject* menuObject = nullptr;

signals:
    void menuItemClicked(const int& tag);

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

#endif
