#ifndef LMCAMERAPRESENTWIDGET_H
#define LMCAMERAPRESENTWIDGET_H

#include "guides/lmpresentwidget.h"

class CameraInfoWidget;
class QUrl;

// The microscope camera's page: its picture beside the four steps of fitting it.
class LmCameraPresentWidget : public LmPresentWidget
{
    Q_OBJECT
public:
    explicit LmCameraPresentWidget(QWidget* parent);

    // Only web links leave the program: the link text comes from a file beside it.
    static bool isWebLink(const QUrl& url);

    CameraInfoWidget* infoWidget = nullptr;

public slots:
    void openLink(const QString& link);
};

#endif
