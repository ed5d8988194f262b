#ifndef LMMEASURELINESTYLEWIDGET_H
#define LMMEASURELINESTYLEWIDGET_H

#include <QWidget>

class QButtonGroup;
class QPushButton;

// Solid, dashed and dotted, as three exclusive buttons with ids 0, 1 and 2.
class LmMeasureLineStyleWidget : public QWidget
{
    Q_OBJECT
public:
    explicit LmMeasureLineStyleWidget(QWidget* parent);
    ~LmMeasureLineStyleWidget() override;

    // Checks the button of style; a style outside the group changes nothing. Emits nothing.
    void setCurStyle(const int& style);
    QPushButton* styleButton(const QString& iconPath, const QString& text);

    QButtonGroup* buttonGroup = nullptr;

signals:
    void styleChanged(const int& style);

public slots:
    void onButtonGroupClicked(int index);
};

#endif
