#ifndef LMVIEWBUTTON_H
#define LMVIEWBUTTON_H

#include <QString>

class QPushButton;
class QWidget;

// The picture view's SAVE and CANCEL buttons: a teal button with an icon and a white label.
class LmViewButton
{
public:
    // A button of parent showing the picture at resource path icon beside text.
    static QPushButton* create(QWidget* parent, const QString& icon, const QString& text);
};

#endif
