#ifndef LMDISPLAYWIDGET_H
#define LMDISPLAYWIDGET_H

#include "annotation/lmshapetypes.h"
#include "core/taglm_finfo.h"
#include "picture/lmdisplaychoosers.h"
#include "picture/lmdisplaysavesession.h"
#include "picture/lmdisplaytoolcontroller.h"
#include "picture/lmpictureexport.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class LmMImageWidget;
class LmMeasureBar;
class LmMeasurePropWidget;
class LmPanel;
class LmShape;
class LmTableWidget;
class LmThumbImage;
class QHBoxLayout;
class QLabel;
class QPainter;
class QPrinter;
class QPushButton;
class QVBoxLayout;

// The picture view: one picture (live camera frames, or one saved picture) with the
// annotation canvas over it, the tool bar above, the side column with the adjustment
// and tool panels, and SAVE and CANCEL below. The view is frozen exactly while SAVE is
// shown; a frozen live view drops the camera's frames. The view lays out and wires the
// parts that do the work: the tools in LmDisplayToolController, the choosers in
// LmDisplayChoosers, the frozen state and the save in LmDisplaySaveSession, printing and
// copying in LmPictureExport.
class LmDisplayWidget : public QWidget
{
    Q_OBJECT
public:
    // Builds a live view's adjustment panel as a child of parent. The view knows it only
    // as a panel of its side column; the camera page, which drives it, passes the builder.
    using PanelBuilder = LmPanel* (*)(QWidget* parent);

    // A live view builds its adjustment panel with buildAdjustPanel, when given one.
    LmDisplayWidget(bool live, QWidget* parent, PanelBuilder buildAdjustPanel = nullptr);
    ~LmDisplayWidget() override;

    // One packed 24-bit RGB camera frame, copied before returning; dropped while frozen.
    void present(void* data, int w, int h);
    // Opens a saved picture; a later save overwrites this file.
    void present(const QString& path);
    void present(QImage& image);
    // A live frame as the camera's own picture of it, kept without a copy; ignored while frozen.
    void presentFrame(const QImage& frame);

    void setBtnsEnable(const bool& on);
    bool isFrozen() const;
    // When the shown picture was frozen; invalid while live. A saved picture was taken then.
    QDateTime frozenAt() const { return saving->frozenAt(); }
    void setCurActiveWidget(QWidget* w);
    void printImage();
    QPushButton* toolBtn(const QString& icon, const QString& text);

    // The annotation choosers at the top of the tool panel, each built on first use and
    // kept. shape: the selected geometric shape whose values prime the property panel,
    // or null for new shapes (red, solid, 1 wide).
    void setShapeWidget(LmShape* shape);
    void setStampWidget();
    // Also makes the frame the current shape and marks its pattern.
    void setBorderWidget();
    // The samples and the saved pictures, listed once, when first opened.
    void setCompareWidget();
    // Shows info's picture beside the annotated one, in place of any shown; null closes
    // the comparison and clears the tool panel.
    void compareImage(tagLM_FInfo* info);

    // The picture with the annotations burned in, as it is saved, printed and copied.
    QImage annotatedImage() const;
    // The folder and the name the live save proposes.
    static QString pictureFolder() { return LmPictureExport::pictureFolder(); }
    static QString suggestedName() { return LmPictureExport::suggestedName(); }
    // A name from the save dialog: one without a suffix is a JPEG.
    static QString withDefaultSuffix(const QString& name) { return LmPictureExport::withDefaultSuffix(name); }
    // Where a picture of size picture lies on a page of size page: as large as fits,
    // centred, aspect kept.
    static QRectF printRect(const QSizeF& page, const QSizeF& picture)
    {
        return LmPictureExport::printRect(page, picture);
    }
    // Paints picture onto one page of printer.
    static void paintPage(QPrinter* printer, const QImage& picture) { LmPictureExport::paintPage(printer, picture); }

    // Asks for the live save's file name; empty means cancelled. Tests replace it; by
    // default it is the save dialog.
    std::function<QString(QWidget* parent, const QString& suggestion)> askSaveName;

public slots:
    void onBarActionClicked(int act, bool bChecked);
    void onCancelBtnClicked();
    void onSaveBtnClicked();
    void onShapeSelected(LmShape* shape);
    void onShapeColorChanged(const QColor& color);
    void onShapeLineStyleChanged(const int& style);
    void onShapeLineWidthChanged(const int& width);
    void onShapeFontFamilyChanged(const int& family);
    void onShapeFontSizeChanged(const int& size);
    void onCanUndoChanged(bool canUndo);
    void onCanRedoChanged(bool canRedo);
    void onRoiSelected(const QRect& rect);
    // A press on a chooser's thumbnail, the sender, handed to the choosers; their own
    // thumbnails reach them directly.
    void onShapeItemClicked();
    void onStampItemClicked();
    void onBorderItemClicked();
    void onSampleItemClicked();
    void onLibraryItemClicked();
    void onRemoveCompareWidget();

public:
    bool live = false;
    QLabel* captionLabel = nullptr;
    LmMImageWidget* imageWidget = nullptr;
    QString imagePath;
    LmMeasureBar* measureBar = nullptr;
    QPushButton* saveBtn = nullptr;
    QPushButton* cancelBtn = nullptr;
    // The adjustment panel: live mode only, first in the side column; null otherwise.
    LmPanel* ctrlPanel = nullptr;
    LmPanel* toolPanel = nullptr;
    LmMeasurePropWidget* propWidget = nullptr;
    QWidget* curActiveWidget = nullptr;
    QHBoxLayout* imageLayout = nullptr;

    // The choosers and the comparison column, which keep their own state; tests point
    // their folders elsewhere before the comparison chooser is first opened.
    LmDisplayChoosers& choosers() const { return *chooserSet; }
    // The choosers' state as built so far, null or empty before first use.
    LmTableWidget* shapeWidget() const { return chooserSet->shapeWidget(); }
    LmTableWidget* stampWidget() const { return chooserSet->stampWidget(); }
    LmTableWidget* borderWidget() const { return chooserSet->borderWidget(); }
    LmThumbImage* curBorderItem() const { return chooserSet->curBorderItem(); }
    QWidget* compareWidget() const { return chooserSet->compareWidget(); }
    LmThumbImage* curCompareItem() const { return chooserSet->curCompareItem(); }
    const QList<tagLM_FInfo>& stampList() const { return chooserSet->stampList(); }
    const QList<tagLM_FInfo>& sampleList() const { return chooserSet->sampleList(); }
    const QList<tagLM_FInfo>& libraryList() const { return chooserSet->libraryList(); }
    // The comparison column inside imageLayout; null while no comparison is shown.
    QVBoxLayout* compareLayout() const { return chooserSet->compareLayout(); }

    // What the tool bar, the selection and the property panel do.
    LmDisplayToolController& tools() const { return *toolController; }

private:
    void buildLayout(PanelBuilder buildAdjustPanel);
    void wireTools();
    void removeActiveWidget();
    // Puts a chooser into the tool panel under its title.
    void showChooser(LmDisplayToolController::Chooser which);
    // Primes the property panel and shows it with the sub-panels that apply.
    void showProperties(const LmDisplayToolController::Properties& shown);
    void addChosenShape(eShapeType kind);
    // The chooser thumbnail that sent the press being handled.
    LmThumbImage* clickedThumb() const;
    // The next action ends a failed save's caption.
    void endSaveFailure();

    std::unique_ptr<LmDisplayChoosers> chooserSet;
    std::unique_ptr<LmDisplayToolController> toolController;
    std::unique_ptr<LmDisplaySaveSession> saving;
};

#endif
