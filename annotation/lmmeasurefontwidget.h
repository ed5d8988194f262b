#ifndef LMMEASUREFONTWIDGET_H
#define LMMEASUREFONTWIDGET_H

#include <QWidget>

class QComboBox;
class QLineEdit;
class QSlider;

// Font family list (the sixteen families of the font registry, in its order) and
// font size 8 to 50 as a number field and a slider holding ten times the number.
class LmMeasureFontWidget : public QWidget
{
    Q_OBJECT
public:
    explicit LmMeasureFontWidget(QWidget* parent);
    ~LmMeasureFontWidget() override;

    // A new row reports itself through familyChanged, as a user's choice does.
    void setCurFamily(const int& family);
    // Emits nothing.
    void setCurSize(const int& size);

    QComboBox* comboBox = nullptr;
    QLineEdit* lineEdit = nullptr;
    QSlider* slider = nullptr;

signals:
    void familyChanged(const int& family);
    void sizeChanged(const int& size);

public slots:
    void onComboIndexChanged(int index);
    void onLineEditFinished();
    void onSliderMoved();
};

#endif
