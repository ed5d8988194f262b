#ifndef LMMENUWIDGET_H
#define LMMENUWIDGET_H

#include <QWidget>

// Main menu: one tile per section.
class LmMenuWidget : public QWidget
{
    Q_OBJECT
public:
    explicit LmMenuWidget(QWidget* parent);

signals:
    void menuItemSelected(const int& index);
};

#endif
