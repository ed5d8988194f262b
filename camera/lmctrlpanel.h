#ifndef LMCTRLPANEL_H
#define LMCTRLPANEL_H

#include "widgets/lmpanel.h"

struct CameraParam;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

// The live picture's adjustment panel: hue, saturation, brightness and contrast, each a
// caption, a slider and a number field, and a button that restores the camera's
// defaults. It knows nothing of the camera: it shows ranges and values and emits each
// value the user chooses.
class LmCtrlPanel : public LmPanel
{
    Q_OBJECT

public:
    explicit LmCtrlPanel(QWidget* parent);
    ~LmCtrlPanel() override;

    void initCtrlPanel();
    void enableCtrlPanel(bool on);
    // Takes over a newly opened camera's ranges, values and defaults; enables the panel.
    void initParams(const CameraParam& param);
    static void formatSlider(QSlider* slider);

signals:
    void hueValueChanged(long value);
    void saturationValueChanged(long value);
    void brightValueChanged(long value);
    void contrastValueChanged(long value);

public slots:
    void onHueSliderValueChanged(int val);
    void onHueEditFinished();
    void onSaturationSliderValueChanged(int val);
    void onSaturationEditFinished();
    void onBrightSliderValueChanged(int val);
    void onBrightEditFinished();
    void onContrastSliderValueChanged(int val);
    void onContrastEditFinished();
    void onDefBtnClicked();

public:
    QLabel* hueLabel = nullptr;
    QSlider* hueSlider = nullptr;
    QLineEdit* hueEdit = nullptr;
    QLabel* saturationLabel = nullptr;
    QSlider* saturationSlider = nullptr;
    QLineEdit* saturationEdit = nullptr;
    QLabel* brightLabel = nullptr;
    QSlider* brightSlider = nullptr;
    QLineEdit* brightEdit = nullptr;
    QLabel* contrastLabel = nullptr;
    QSlider* contrastSlider = nullptr;
    QLineEdit* contrastEdit = nullptr;
    QPushButton* defBtn = nullptr;

    int hueDef = 0;
    int saturationDef = 0;
    int brightDef = 0;
    int contrastDef = 0;

    bool hueSupported = false;
    bool saturationSupported = false;
    bool brightSupported = false;
    bool contrastSupported = false;
};

#endif
