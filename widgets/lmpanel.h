#ifndef LMPANEL_H
#define LMPANEL_H

#include <QWidget>

class PanelHead;
class QVBoxLayout;

// A titled panel of the side column: a ribbon above a column of swappable content
// widgets. Content taken out of the column stays alive, hidden, and can come back.
class LmPanel : public QWidget
{
    Q_OBJECT
public:
    LmPanel(const QString& title, QWidget* parent);

    void setTitle(const QString& title);
    void setContent(QWidget* w);
    void removeContent(QWidget* w);
    void insertContent(QWidget* w, const int& index);

    PanelHead* head = nullptr;
    // Subclasses may set a layout of their own on it instead of using the content column.
    QWidget* contentWidget = nullptr;

private:
    QVBoxLayout* contentColumn = nullptr;
};

#endif
