#ifndef CAMERAINFOWIDGET_H
#define CAMERAINFOWIDGET_H

#include "widgets/lmpopoverwidget.h"

#include <QWidget>

class QHBoxLayout;

// The four steps of fitting the microscope camera: caption, two pictures, a coloured note.
class CameraInfoWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CameraInfoWidget(QWidget* parent);

    // Row of step 1 to 4; any other number gives an empty row.
    QHBoxLayout* stepLayout(const int& step);
    QWidget* infoItem(const QString& color, const QString& picture);
    LmPopoverWidget* infoPopItem(const QString& text, const QColor& color, const eDirection& direction);

protected:
    void paintEvent(QPaintEvent* event) override;
};

#endif
