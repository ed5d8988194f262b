#ifndef LMBACKGROUNDWIDGET_H
#define LMBACKGROUNDWIDGET_H

#include <QWidget>

class QLabel;
class QStackedWidget;

// Page behind the menu and the tab page: background picture, page stack, footer and a
// corner picture that is large beside the menu and small beside the tab page.
class LmBackgroundWidget : public QWidget
{
public:
    explicit LmBackgroundWidget(QWidget* parent);

    // Alternates between the menu look and the tab look, starting with the menu look.
    void switchSubSize();
    void openLink(const QString& link);

    QStackedWidget* pageStack = nullptr;
    QWidget* cornerPicture = nullptr;
    QLabel* ageLabel = nullptr;
    QLabel* linkLabel = nullptr;
    bool menuLookNext = true;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void maskCornerPicture();
};

#endif
