#ifndef LMTOOLBUTTON_H
#define LMTOOLBUTTON_H

#include <QPushButton>

// One tool of the annotation tool bar: an icon over a white caption.
class LmToolButton : public QPushButton
{
    Q_OBJECT
public:
    LmToolButton(int id, const QString& iconPath, const QString& text, QWidget* parent);

    // The act id; read by the bar.
    int id;
};

#endif
