#ifndef LMLAUNCHWIDGET_H
#define LMLAUNCHWIDGET_H

#include <QWidget>

class QPushButton;

// Welcome screen; its start button dismisses it for good.
class LmLaunchWidget : public QWidget
{
    Q_OBJECT
public:
    explicit LmLaunchWidget(QWidget* parent);

    QPushButton* startButton = nullptr;
    QWidget* logo = nullptr;
    QWidget* cameraPicture = nullptr;
    QWidget* peoplePicture = nullptr;

signals:
    void getStarted();

public slots:
    void openLink(const QString& link);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

#endif
