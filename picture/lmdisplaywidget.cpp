/*
 * Builds the picture view and connects its parts. Each side column is the same fixed width: the
 * left holds an optional adjust panel over the tool panel, the right is an empty spacer. Between
 * them sit the tool bar, the picture with its caption and an optional comparison column, and the
 * SAVE/CANCEL buttons. The widget mostly forwards work. Bar acts, canvas selection and property
 * changes go to LmDisplayToolController, whose signals come back to show choosers and properties.
 * Thumbnail presses go to LmDisplayChoosers, whose choices reach the controller or the comparison
 * column. Freezing and saving go through LmDisplaySaveSession, whose frozen state shows the
 * buttons and blocks camera frames.
 */
#include "picture/lmdisplaywidget.h"

#include "annotation/lmborder.h"
#include "annotation/lmmeasurebar.h"
#include "annotation/lmmeasurecolorwidget.h"
#include "annotation/lmmeasurefontwidget.h"
#include "annotation/lmmeasurelinestylewidget.h"
#include "annotation/lmmeasurelinewidthwidget.h"
#include "annotation/lmmeasurepropwidget.h"
#include "annotation/lmmeasurewidget.h"
#include "core/globals.h"
#include "core/lmfont.h"
#include "core/maploader.h"
#include "picture/lmmimagewidget.h"
#include "picture/lmpicturefolder.h"
#include "picture/lmpictureexport.h"
#include "picture/lmthumbimage.h"
#include "picture/lmviewbutton.h"
#include "widgets/lmpanel.h"
#include "widgets/lmpanelwidget.h"
#include "widgets/lmtablewidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Width of both the side column and the right spacer, so the centre column stays centred; it is
// passed through lmScaled.
constexpr int kSideWidth = 330;

// A box layout without margins whose items stand spacing apart.
template <class Box>
Box* tightBox(Box* box, int spacing)
{
    box->setSpacing(spacing);
    box->setContentsMargins(0, 0, 0, 0);
    return box;
}

} // namespace

LmDisplayWidget::LmDisplayWidget(bool live, QWidget* parent, PanelBuilder buildAdjustPanel)
    : QWidget(parent)
    , live(live)
    , chooserSet(std::make_unique<LmDisplayChoosers>(this))
    , saving(std::make_unique<LmDisplaySaveSession>(live))
{
    // The layout comes first because wireTools connects to the widgets it creates.
    buildLayout(buildAdjustPanel);
    wireTools();
}

LmDisplayWidget::~LmDisplayWidget() = default;

void LmDisplayWidget::buildLayout(PanelBuilder buildAdjustPanel)
{
    // The property panel is the tool panel's content and starts hidden; choosers are later
    // inserted above it at index 0.
    propWidget = new LmMeasurePropWidget(this);
    toolPanel = new LmPanel(QString(), this);
    toolPanel->setContent(propWidget);
    propWidget->hide();

    auto* sideColumn = new LmPanelWidget(this);
    sideColumn->setFixedWidth(lmScaled(kSideWidth));
    // Only a live view gets an adjust panel, and only when a builder is given; otherwise the tool
    // panel is alone in the side column.
    if (live && buildAdjustPanel) {
        ctrlPanel = buildAdjustPanel(this);
        sideColumn->addPanel(ctrlPanel, 0);
    }
    sideColumn->addPanel(toolPanel, 1);

    auto* rightSpacer = new QWidget(this);
    rightSpacer->setFixedWidth(lmScaled(kSideWidth));

    measureBar = new LmMeasureBar(this);
    imageWidget = new LmMImageWidget(this);

    captionLabel = new QLabel(this);
    captionLabel->setFixedHeight(lmScaled(30));
    captionLabel->setFont(LmFont::instance().getFont(eFontQuicksandSemiBold, eFontLeval1, 0));

    auto* mainColumn = tightBox(new QVBoxLayout, 0);
    mainColumn->addWidget(imageWidget);
    mainColumn->addWidget(captionLabel, 0, Qt::AlignHCenter);

    // imageLayout holds the main column and, while one is shown, the comparison column.
    imageLayout = tightBox(new QHBoxLayout, lmScaled(10));
    imageLayout->addLayout(mainColumn, 1);

    const MapLoader& texts = MapLoader::instance();
    saveBtn = toolBtn(QStringLiteral(":/images/main/ok.svg"), texts.value("id_save").toUpper());
    cancelBtn = toolBtn(QStringLiteral(":/images/main/cancel.svg"), texts.value("id_cancel").toUpper());
    // Both buttons stay hidden until the session freezes, and frozenChanged toggles them from then
    // on.
    saveBtn->hide();
    cancelBtn->hide();

    auto* buttonRow = new QWidget(this);
    buttonRow->setFixedHeight(lmScaled(45));
    auto* buttonLayout = tightBox(new QHBoxLayout(buttonRow), lmScaled(10));
    // The stretches on either side centre the two buttons.
    buttonLayout->addStretch(1);
    buttonLayout->addWidget(cancelBtn);
    buttonLayout->addWidget(saveBtn);
    buttonLayout->addStretch(1);

    auto* centreColumn = tightBox(new QVBoxLayout, lmScaled(10));
    centreColumn->addWidget(measureBar);
    centreColumn->addLayout(imageLayout);
    centreColumn->addWidget(buttonRow);

    auto* layout = new QHBoxLayout(this);
    const int margin = lmScaled(10);
    layout->setSpacing(margin);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addWidget(sideColumn);
    layout->addLayout(centreColumn);
    layout->addWidget(rightSpacer);
}

void LmDisplayWidget::wireTools()
{
    connect(propWidget, &LmMeasurePropWidget::colorChanged, this, &LmDisplayWidget::onShapeColorChanged);
    connect(propWidget, &LmMeasurePropWidget::lineStyleChanged, this,
            &LmDisplayWidget::onShapeLineStyleChanged);
    connect(propWidget, &LmMeasurePropWidget::lineWidthChanged, this,
            &LmDisplayWidget::onShapeLineWidthChanged);
    connect(propWidget, &LmMeasurePropWidget::fontFamilyChanged, this,
            &LmDisplayWidget::onShapeFontFamilyChanged);
    connect(propWidget, &LmMeasurePropWidget::fontSizeChanged, this,
            &LmDisplayWidget::onShapeFontSizeChanged);
    connect(measureBar, &LmMeasureBar::barActionClicked, this, &LmDisplayWidget::onBarActionClicked);
    LmMeasureWidget* canvas = imageWidget->measureWidget;
    connect(canvas, &LmMeasureWidget::shapeSelected, this, &LmDisplayWidget::onShapeSelected);
    connect(canvas, &LmMeasureWidget::canUndoChanged, this, &LmDisplayWidget::onCanUndoChanged);
    connect(canvas, &LmMeasureWidget::canRedoChanged, this, &LmDisplayWidget::onCanRedoChanged);
    connect(canvas, &LmMeasureWidget::roiSelected, this, &LmDisplayWidget::onRoiSelected);
    connect(saveBtn, &QPushButton::clicked, this, &LmDisplayWidget::onSaveBtnClicked);
    connect(cancelBtn, &QPushButton::clicked, this, &LmDisplayWidget::onCancelBtnClicked);

    // The controller is created here rather than in the initializer because it needs the canvas's
    // editor, which exists only once buildLayout has made the image widget.
    toolController = std::make_unique<LmDisplayToolController>(canvas->annotationEditor());
    LmDisplayToolController* tools = toolController.get();
    // The controller's signals drive the view: freezing goes to the session, repaint to the
    // canvas, act checks to the bar, and chooser and property changes to this widget.
    connect(tools, &LmDisplayToolController::freezeAsked, saving.get(), &LmDisplaySaveSession::freeze);
    connect(tools, &LmDisplayToolController::repaintAsked, canvas, QOverload<>::of(&QWidget::update));
    connect(tools, &LmDisplayToolController::actCheckAsked, measureBar, &LmMeasureBar::checkAct);
    connect(tools, &LmDisplayToolController::chooserShown, this, &LmDisplayWidget::showChooser);
    connect(tools, &LmDisplayToolController::chooserRemoved, this, [this](const QString& title) {
        toolPanel->setTitle(title);
        removeActiveWidget();
    });
    connect(tools, &LmDisplayToolController::propertiesShown, this, &LmDisplayWidget::showProperties);
    connect(tools, &LmDisplayToolController::propertiesHidden, propWidget, &QWidget::hide);
    connect(tools, &LmDisplayToolController::comparisonCloseAsked, this, &LmDisplayWidget::onRemoveCompareWidget);
    connect(tools, &LmDisplayToolController::printAsked, this, &LmDisplayWidget::printImage);

    LmDisplayChoosers* choosers = chooserSet.get();
    connect(choosers, &LmDisplayChoosers::shapeChosen, this, &LmDisplayWidget::addChosenShape);
    connect(choosers, &LmDisplayChoosers::stampChosen, tools, &LmDisplayToolController::addStamp);
    connect(choosers, &LmDisplayChoosers::borderChosen, tools, &LmDisplayToolController::setBorder);
    // compareImage takes a non-const pointer, so the chosen info is copied first.
    connect(choosers, &LmDisplayChoosers::compareChosen, this, [this](const tagLM_FInfo& info) {
        tagLM_FInfo shown = info;
        compareImage(&shown);
    });
    connect(choosers, &LmDisplayChoosers::compareCloseClicked, this, &LmDisplayWidget::onRemoveCompareWidget);

    // SAVE and CANCEL are visible exactly while the session is frozen.
    connect(saving.get(), &LmDisplaySaveSession::frozenChanged, this, [this](bool frozen) {
        saveBtn->setVisible(frozen);
        cancelBtn->setVisible(frozen);
    });
    connect(saving.get(), &LmDisplaySaveSession::captionAsked, captionLabel, &QLabel::setText);
}

QPushButton* LmDisplayWidget::toolBtn(const QString& icon, const QString& text)
{
    return LmViewButton::create(this, icon, text);
}

void LmDisplayWidget::present(void* data, int w, int h)
{
    // A frozen view ignores new camera data, so the picture under edit does not change beneath its
    // shapes.
    if (isFrozen())
        return;
    imageWidget->setImage(data, w, h);
}

void LmDisplayWidget::presentFrame(const QImage& frame)
{
    if (isFrozen())
        return;
    imageWidget->setFrame(frame);
}

void LmDisplayWidget::present(const QString& path)
{
    // The path is kept as the save name used for an opened picture.
    imagePath = path;
    QImage picture = LmPictureFolder::readPicture(path);
    imageWidget->setImage(picture);
}

void LmDisplayWidget::present(QImage& image) { imageWidget->setImage(image); }
bool LmDisplayWidget::isFrozen() const { return saving->isFrozen(); }

void LmDisplayWidget::setBtnsEnable(const bool& on)
{
    // Showing the buttons means freezing the session; their visibility then follows through
    // frozenChanged.
    if (on)
        saving->freeze();
    else
        saving->unfreeze();
}

void LmDisplayWidget::setCurActiveWidget(QWidget* w)
{
    // Handing in the widget already shown does nothing, so it is not removed and reinserted.
    if (w == curActiveWidget)
        return;
    if (curActiveWidget)
        toolPanel->removeContent(curActiveWidget);
    curActiveWidget = w;
    // Index 0 puts the chooser above the property panel.
    if (w)
        toolPanel->insertContent(w, 0);
}

void LmDisplayWidget::removeActiveWidget()
{
    if (!curActiveWidget)
        return;
    toolPanel->removeContent(curActiveWidget);
    curActiveWidget = nullptr;
}

void LmDisplayWidget::showProperties(const LmDisplayToolController::Properties& shown)
{
    // Unset values leave the panel's current ones. Sub-panel visibility is always set, so any
    // sub-panel not asked for is hidden.
    if (shown.color)
        propWidget->setCurColor(*shown.color);
    if (shown.lineStyle)
        propWidget->setCurLineStyle(*shown.lineStyle);
    if (shown.lineWidth)
        propWidget->setCurLineWidth(*shown.lineWidth);
    if (shown.fontFamily)
        propWidget->setCurFontFamily(*shown.fontFamily);
    if (shown.fontSize)
        propWidget->setCurFontSize(*shown.fontSize);
    propWidget->colorWidget->setVisible(shown.showColor);
    propWidget->lineStyleWidget->setVisible(shown.showLineStyle);
    propWidget->lineWidthWidget->setVisible(shown.showLineWidth);
    propWidget->fontWidget->setVisible(shown.showFont);
    propWidget->show();
}

void LmDisplayWidget::showChooser(LmDisplayToolController::Chooser which)
{
    using Chooser = LmDisplayToolController::Chooser;
    QWidget* chooser = nullptr;
    const char* titleId = nullptr;
    switch (which) {
    case Chooser::Shape:
        chooser = chooserSet->shapeChooser();
        titleId = "id_mb_shape";
        break;
    case Chooser::Stamp:
        chooser = chooserSet->stampChooser();
        titleId = "id_mb_sticker";
        break;
    case Chooser::Border:
        chooser = chooserSet->borderChooser();
        titleId = "id_mb_border";
        // The thumbnail of the frame's current pattern is marked each time the border chooser is
        // shown.
        chooserSet->markBorder(imageWidget->measureWidget->border()->borderStyle);
        break;
    case Chooser::Compare:
        chooser = chooserSet->compareChooser();
        titleId = "id_mb_compare";
        break;
    }
    // The panel title comes from MapLoader by id, upper-cased like the button texts.
    toolPanel->setTitle(MapLoader::instance().value(titleId).toUpper());
    setCurActiveWidget(chooser);
}

void LmDisplayWidget::setShapeWidget(LmShape* shape) { toolController->showShapeTool(shape); }
void LmDisplayWidget::setStampWidget() { toolController->showStampTool(); }
void LmDisplayWidget::setBorderWidget() { toolController->showBorderTool(); }
void LmDisplayWidget::setCompareWidget() { toolController->showCompareTool(); }

void LmDisplayWidget::compareImage(tagLM_FInfo* info)
{
    // Null closes the comparison. The emptied column is taken out of imageLayout and freed when
    // the unique_ptr leaves scope; when no column was shown, there is nothing to remove. The tool
    // panel is cleared either way.
    if (!info) {
        if (std::unique_ptr<QVBoxLayout> column = chooserSet->closeComparison())
            imageLayout->removeItem(column.get());
        toolPanel->setTitle(QString());
        removeActiveWidget();
        return;
    }
    // Beside the main column, which has stretch 1 too: both pictures get half the row.
    if (QVBoxLayout* column = chooserSet->showComparison(*info))
        imageLayout->addLayout(column, 1);
}

void LmDisplayWidget::addChosenShape(eShapeType kind)
{
    // A new shape takes the property panel's current colour, line style and width.
    toolController->addShape(kind, propWidget->color, propWidget->lineStyle, propWidget->lineWidth);
}

// The thumbnail slots find their thumbnail through sender(). Any other sender yields null, which
// the choosers ignore.
LmThumbImage* LmDisplayWidget::clickedThumb() const { return qobject_cast<LmThumbImage*>(sender()); }
void LmDisplayWidget::onShapeItemClicked() { chooserSet->shapeClicked(clickedThumb()); }
void LmDisplayWidget::onStampItemClicked() { chooserSet->stampClicked(clickedThumb()); }
void LmDisplayWidget::onBorderItemClicked() { chooserSet->borderClicked(clickedThumb()); }
void LmDisplayWidget::onSampleItemClicked() { chooserSet->sampleClicked(clickedThumb()); }
void LmDisplayWidget::onLibraryItemClicked() { chooserSet->libraryClicked(clickedThumb()); }

void LmDisplayWidget::onRemoveCompareWidget() { compareImage(nullptr); }

void LmDisplayWidget::onBarActionClicked(int act, bool bChecked)
{
    // Any bar act first ends a save-failure caption, then acts.
    endSaveFailure();
    toolController->barAction(act, bChecked);
}

void LmDisplayWidget::onShapeSelected(LmShape* shape) { toolController->shapeSelected(shape); }
void LmDisplayWidget::onShapeColorChanged(const QColor& color) { toolController->setColor(color); }
void LmDisplayWidget::onShapeLineStyleChanged(const int& style) { toolController->setLineStyle(style); }
void LmDisplayWidget::onShapeLineWidthChanged(const int& width) { toolController->setLineWidth(width); }
void LmDisplayWidget::onShapeFontFamilyChanged(const int& family) { toolController->setFontFamily(family); }
void LmDisplayWidget::onShapeFontSizeChanged(const int& size) { toolController->setFontSize(size); }

void LmDisplayWidget::onCanUndoChanged(bool canUndo)
{
    // An undoable edit freezes the view, however it was made.
    if (canUndo)
        saving->freeze();
    measureBar->setCanUndo(canUndo);
}

void LmDisplayWidget::onCanRedoChanged(bool canRedo) { measureBar->setCanRedo(canRedo); }
QImage LmDisplayWidget::annotatedImage() const { return LmPictureExport::annotated(*imageWidget); }

// Passes the caption shown now, so the session restores the page's text only if nothing replaced
// the failure message meanwhile.
void LmDisplayWidget::endSaveFailure() { saving->endFailure(captionLabel->text()); }

void LmDisplayWidget::onSaveBtnClicked()
{
    endSaveFailure();
    LmMeasureWidget* canvas = imageWidget->measureWidget;
    // Any editing in progress ends first: no current shape and no checked act.
    canvas->setCurShape(nullptr);
    measureBar->checkAct(LmMeasureBar::kNoAct);

    // A live picture asks for a new name, while an opened one saves over its own path. An empty
    // name stops here and leaves the view frozen.
    const QString name = live ? LmPictureExport::askSaveName(this, askSaveName) : imagePath;
    if (name.isEmpty())
        return;
    QImage burned = annotatedImage();
    // A picture that did not reach the disk keeps its drawing, so the child can try again.
    if (!saving->save(burned, name, captionLabel->text()))
        return;
    // After a successful save, the burned picture becomes the base image and every shape is
    // removed, since they are now part of its pixels; only then is the view unfrozen.
    imageWidget->setImage(burned);
    canvas->reset(eResetRemoveAll);
    saving->unfreeze();
}

void LmDisplayWidget::onCancelBtnClicked()
{
    endSaveFailure();
    measureBar->checkAct(LmMeasureBar::kNoAct);
    // A live view removes every shape, while an opened picture is reset with eResetUndoAll; both
    // then unfreeze.
    imageWidget->measureWidget->reset(live ? eResetRemoveAll : eResetUndoAll);
    saving->unfreeze();
}

// A region picked on the canvas copies that part of the annotated picture.
void LmDisplayWidget::onRoiSelected(const QRect& rect) { LmPictureExport::copy(annotatedImage(), rect); }

void LmDisplayWidget::printImage()
{
    imageWidget->measureWidget->setCurShape(nullptr);
    // Nothing is printed before a picture is set.
    if (imageWidget->image.isNull())
        return;
    // A live picture has no name yet; an opened one prints under the name it shows.
    const QString shownName = live ? QString() : saving->pageCaption(captionLabel->text());
    LmPictureExport::print(this, annotatedImage(), shownName);
}
