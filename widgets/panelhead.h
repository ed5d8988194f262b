#ifndef PANELHEAD_H
#define PANELHEAD_H

#include <QWidget>

class QLabel;

// Red title ribbon of a panel; it is wider than the card and ends in two dark folds.
class PanelHead : public QWidget
{
    Q_OBJECT
public:
    explicit PanelHead(QWidget* parent);

    QLabel* titleLabel = nullptr;
    int foldSize = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
};

#endif
