#ifndef LMMEASURELINEWIDTHWIDGET_H
#define LMMEASURELINEWIDTHWIDGET_H

#include <QWidget>

class QLineEdit;
class QSlider;

// Line width 1 to 20, as a number field and a slider holding ten times the number.
class LmMeasureLineWidthWidget : public QWidget
{
    Q_OBJECT
public:
    explicit LmMeasureLineWidthWidget(QWidget* parent);
    ~LmMeasureLineWidthWidget() override;

    // Shows width in both; emits nothing.
    void setCurWidth(const int& width);

    QLineEdit* lineEdit = nullptr;
    QSlider* slider = nullptr;

signals:
    void widthChanged(const int& width);

public slots:
    void onLineEditFinished();
    void onSliderMoved();
};

#endif
