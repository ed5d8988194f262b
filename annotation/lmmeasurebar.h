#ifndef LMMEASUREBAR_H
#define LMMEASUREBAR_H

#include <QMap>
#include <QWidget>

class LmToolButton;

// The row of twelve annotation tools under the picture. It reports clicks and keeps
// at most one of its checkable tools checked; what a tool does is the picture view's.
class LmMeasureBar : public QWidget
{
    Q_OBJECT
public:
    // Act ids, in the order the tools are built and laid out.
    enum eAct : int {
        eActLine = 0,
        eActArrow = 1,
        eActShape = 2,
        eActText = 3,
        eActPen = 4,
        eActSticker = 5,
        eActBorder = 6,
        eActSelect = 7,
        eActUndo = 8,
        eActRedo = 9,
        eActCompare = 10,
        eActPrint = 11,
    };
    static constexpr int kActCount = 12;
    static constexpr int kNoAct = -1;

    explicit LmMeasureBar(QWidget* parent);
    ~LmMeasureBar() override;

    void enableMeasureBar(const bool& on);
    void setCanUndo(const bool& can);
    void setCanRedo(const bool& can);
    // Makes act the checked tool, or checks none for -1.
    void checkAct(const int& act);

    QMap<int, LmToolButton*> buttons;
    int curAct = kNoAct;
    bool canUndo = false;
    bool canRedo = false;

signals:
    void barActionClicked(int act, bool bChecked);

public slots:
    void onButtonClicked();
};

#endif
