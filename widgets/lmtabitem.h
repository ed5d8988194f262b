#ifndef LMTABITEM_H
#define LMTABITEM_H

#include <QColor>
#include <QLabel>
#include <QPainterPath>
#include <QPen>

// One painted tab of the tab bar; its right side leans inward toward the top.
class LmTabItem : public QLabel
{
    Q_OBJECT
public:
    LmTabItem(const int& tag, const QString& caption, QColor color, QWidget* parent);

    int tag;
    QColor color;
    QString caption;
    QPen pen;
    QPainterPath path;

signals:
    void clicked(const int& tag);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

#endif
