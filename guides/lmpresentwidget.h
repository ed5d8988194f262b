#ifndef LMPRESENTWIDGET_H
#define LMPRESENTWIDGET_H

#include <QWidget>

class LmSImageWidget;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// Base of the microscope guide's pages: a title over a framed picture and a hint line.
// Subclasses put their side panel into rowLayout at index 1, left of the picture.
class LmPresentWidget : public QWidget
{
    Q_OBJECT
public:
    explicit LmPresentWidget(QWidget* parent);

    virtual void loadImage(const QString& path);

    QLabel* titleLabel = nullptr;
    LmSImageWidget* imageWidget = nullptr;
    QLabel* hintLabel = nullptr;
    QVBoxLayout* columnLayout = nullptr;
    QHBoxLayout* rowLayout = nullptr;
};

#endif
