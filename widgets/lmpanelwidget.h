#ifndef LMPANELWIDGET_H
#define LMPANELWIDGET_H

#include <QWidget>

class LmPanel;
class QVBoxLayout;

// Side column: a light orange card with a rounded border that stacks titled panels.
// The panels span the full width, so their ribbons run over the card's edges.
class LmPanelWidget : public QWidget
{
    Q_OBJECT
public:
    explicit LmPanelWidget(QWidget* parent);

    void addPanel(LmPanel* panel, int stretch = 0, Qt::Alignment alignment = Qt::Alignment());
    void addStrech();

    QVBoxLayout* panelLayout = nullptr;
    int edgeInset = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
};

#endif
