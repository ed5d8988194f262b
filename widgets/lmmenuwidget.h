#ifndef LMMENUWIDGET_H
#define LMMENUWIDGET_H

#include <QWidget>

// Main menu: logo, title and one animated tile per section in two centred rows.
class LmMenuWidget : public QWidget
{
    Q_OBJECT
public:
    explicit LmMenuWidget(QWidget* parent);

signals:
    void menuItemSelected(const int& index);
};

#endif
