#ifndef LMLAUNCHWIDGET_H
#define LMLAUNCHWIDGET_H

#include <QStringList>
#include <QWidget>

class QPushButton;

// Welcome screen; its start button dismisses it for good.
class LmLaunchWidget : public QWidget
{
    Q_OBJECT
public:
    explicit LmLaunchWidget(QWidget* parent);

    // The pictures its style sheets draw as border images, decoded ahead by the start-up.
    static QStringList pictureFiles();
    // The one of them stretched over the whole screen.
    static QString backgroundFile();
    // The size the one of them named by file takes on a window of ratio, where that size
    // does not depend on the window's; invalid for the others.
    static QSize pictureSize(const QString& file, float ratio);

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
