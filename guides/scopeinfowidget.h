#ifndef SCOPEINFOWIDGET_H
#define SCOPEINFOWIDGET_H

#include <QWidget>

class QLabel;

// The explanation box beside a microscope picture: a title badge over a dashed frame.
class ScopeInfoWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ScopeInfoWidget(QWidget* parent);

    // Fixed height for the title and n lines of explanation.
    void setMaxLine(const int& n);

    QLabel* titleLabel = nullptr;
    QLabel* textLabel = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
};

#endif
