#include "picture/lmdisplaywidget.h"

#include "annotation/lmborder.h"
#include "annotation/lmmeasurebar.h"
#include "annotation/lmmeasurecolorwidget.h"
#include "annotation/lmmeasurefontwidget.h"
#include "annotation/lmmeasurelinestylewidget.h"
#include "annotation/lmmeasurelinewidthwidget.h"
#include "annotation/lmmeasurepropwidget.h"
#include "annotation/lmmeasurewidget.h"
#include "annotation/lmshape.h"
#include "annotation/shapeproperty.h"
#include "core/globals.h"
#include "core/lmfont.h"
#include "core/lmpalette.h"
#include "core/maploader.h"
#include "picture/lmmimagewidget.h"
#include "picture/lmpicturefolder.h"
#include "picture/lmpictureexport.h"
#include "picture/lmthumbimage.h"
#include "widgets/lmpanel.h"
#include "widgets/lmpanelwidget.h"
#include "widgets/lmtablewidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kSideWidth = 330;
constexpr QColor kButtonColour = kLmTeal;

} // namespace

LmDisplayWidget::LmDisplayWidget(bool live, QWidget* parent, PanelBuilder buildAdjustPanel)
    : QWidget(parent)
    , live(live)
    , chooserSet(std::make_unique<LmDisplayChoosers>(this))
{
    propWidget = new LmMeasurePropWidget(this);
    connect(propWidget, &LmMeasurePropWidget::colorChanged, this, &LmDisplayWidget::onShapeColorChanged);
    connect(propWidget, &LmMeasurePropWidget::lineStyleChanged, this,
            &LmDisplayWidget::onShapeLineStyleChanged);
    connect(propWidget, &LmMeasurePropWidget::lineWidthChanged, this,
            &LmDisplayWidget::onShapeLineWidthChanged);
    connect(propWidget, &LmMeasurePropWidget::fontFamilyChanged, this,
            &LmDisplayWidget::onShapeFontFamilyChanged);
    connect(propWidget, &LmMeasurePropWidget::fontSizeChanged, this,
            &LmDisplayWidget::onShapeFontSizeChanged);

    toolPanel = new LmPanel(QString(), this);
    toolPanel->setContent(propWidget);
    propWidget->hide();

    auto* sideColumn = new LmPanelWidget(this);
    sideColumn->setFixedWidth(lmScaled(kSideWidth));
    if (live && buildAdjustPanel) {
        ctrlPanel = buildAdjustPanel(this);
        sideColumn->addPanel(ctrlPanel, 0);
    }
    sideColumn->addPanel(toolPanel, 1);

    auto* rightSpacer = new QWidget(this);
    rightSpacer->setFixedWidth(lmScaled(kSideWidth));

    measureBar = new LmMeasureBar(this);
    connect(measureBar, &LmMeasureBar::barActionClicked, this, &LmDisplayWidget::onBarActionClicked);
    imageWidget = new LmMImageWidget(this);
    LmMeasureWidget* canvas = imageWidget->measureWidget;
    connect(canvas, &LmMeasureWidget::shapeSelected, this, &LmDisplayWidget::onShapeSelected);
    connect(canvas, &LmMeasureWidget::canUndoChanged, this, &LmDisplayWidget::onCanUndoChanged);
    connect(canvas, &LmMeasureWidget::canRedoChanged, this, &LmDisplayWidget::onCanRedoChanged);
    connect(canvas, &LmMeasureWidget::roiSelected, this, &LmDisplayWidget::onRoiSelected);

    LmDisplayChoosers* choosers = chooserSet.get();
    connect(choosers, &LmDisplayChoosers::shapeChosen, this, &LmDisplayWidget::addChosenShape);
    connect(choosers, &LmDisplayChoosers::stampChosen, this, &LmDisplayWidget::addChosenStamp);
    connect(choosers, &LmDisplayChoosers::borderChosen, this, &LmDisplayWidget::setChosenBorder);
    connect(choosers, &LmDisplayChoosers::compareChosen, this, [this](const tagLM_FInfo& info) {
        tagLM_FInfo shown = info;
        compareImage(&shown);
    });
    connect(choosers, &LmDisplayChoosers::compareCloseClicked, this, &LmDisplayWidget::onRemoveCompareWidget);

    captionLabel = new QLabel(this);
    captionLabel->setFixedHeight(lmScaled(30));
    captionLabel->setFont(LmFont::instance().getFont(eFontQuicksandSemiBold, eFontLeval1, 0));

    auto* mainColumn = new QVBoxLayout;
    mainColumn->setSpacing(0);
    mainColumn->setContentsMargins(0, 0, 0, 0);
    mainColumn->addWidget(imageWidget);
    mainColumn->addWidget(captionLabel, 0, Qt::AlignHCenter);

    imageLayout = new QHBoxLayout;
    imageLayout->setSpacing(lmScaled(10));
    imageLayout->setContentsMargins(0, 0, 0, 0);
    imageLayout->addLayout(mainColumn, 1);

    const MapLoader& texts = MapLoader::instance();
    saveBtn = toolBtn(QStringLiteral(":/images/main/ok.svg"), texts.value("id_save").toUpper());
    cancelBtn = toolBtn(QStringLiteral(":/images/main/cancel.svg"), texts.value("id_cancel").toUpper());
    connect(saveBtn, &QPushButton::clicked, this, &LmDisplayWidget::onSaveBtnClicked);
    connect(cancelBtn, &QPushButton::clicked, this, &LmDisplayWidget::onCancelBtnClicked);
    saveBtn->hide();
    cancelBtn->hide();

    auto* buttonRow = new QWidget(this);
    buttonRow->setFixedHeight(lmScaled(45));
    auto* buttonLayout = new QHBoxLayout(buttonRow);
    buttonLayout->setSpacing(lmScaled(10));
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    buttonLayout->addStretch(1);
    buttonLayout->addWidget(cancelBtn);
    buttonLayout->addWidget(saveBtn);
    buttonLayout->addStretch(1);

    auto* centreColumn = new QVBoxLayout;
    centreColumn->setSpacing(lmScaled(10));
    centreColumn->setContentsMargins(0, 0, 0, 0);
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

LmDisplayWidget::~LmDisplayWidget() = default;

QPushButton* LmDisplayWidget::toolBtn(const QString& icon, const QString& text)
{
    auto* button = new QPushButton(this);
    button->setFixedSize(lmScaled(135), lmScaled(45));
    button->setStyleSheet(
        QStringLiteral("QPushButton{background-color:%1;border-radius:5px;}").arg(lmCssColor(kButtonColour)));
    auto* iconLabel = new QLabel(button);
    iconLabel->setFixedSize(lmScaled(24), lmScaled(24));
    iconLabel->setStyleSheet(QStringLiteral("image:url(%1);").arg(icon));
    auto* textLabel = new QLabel(text, button);
    textLabel->setStyleSheet(QStringLiteral("color:white;"));
    textLabel->setFont(LmFont::instance().getFont(eFontLilitaOneRegular, eFontLeval1, 0));
    auto* layout = new QHBoxLayout(button);
    layout->setSpacing(lmScaled(5));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    layout->addWidget(iconLabel, 0, Qt::AlignVCenter);
    layout->addWidget(textLabel, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    return button;
}

void LmDisplayWidget::present(void* data, int w, int h)
{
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
    imagePath = path;
    QImage picture = LmPictureFolder::readPicture(path);
    imageWidget->setImage(picture);
}

void LmDisplayWidget::present(QImage& image)
{
    imageWidget->setImage(image);
}

bool LmDisplayWidget::isFrozen() const
{
    return !saveBtn->isHidden();
}

void LmDisplayWidget::freeze()
{
    if (isFrozen())
        return;
    frozenTime = QDateTime::currentDateTime();
    saveBtn->show();
    cancelBtn->show();
}

void LmDisplayWidget::unfreeze()
{
    frozenTime = QDateTime();
    saveBtn->hide();
    cancelBtn->hide();
}

void LmDisplayWidget::setBtnsEnable(const bool& on)
{
    if (on == isFrozen())
        return;
    if (on)
        freeze();
    else
        unfreeze();
}

void LmDisplayWidget::setCurActiveWidget(QWidget* w)
{
    if (w == curActiveWidget)
        return;
    if (curActiveWidget)
        toolPanel->removeContent(curActiveWidget);
    curActiveWidget = w;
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

void LmDisplayWidget::showProperties(bool color, bool lineStyle, bool lineWidth, bool font)
{
    propWidget->colorWidget->setVisible(color);
    propWidget->lineStyleWidget->setVisible(lineStyle);
    propWidget->lineWidthWidget->setVisible(lineWidth);
    propWidget->fontWidget->setVisible(font);
    propWidget->show();
}

void LmDisplayWidget::showChooser(QWidget* chooser, const char* titleId)
{
    toolPanel->setTitle(MapLoader::instance().value(titleId).toUpper());
    setCurActiveWidget(chooser);
}

void LmDisplayWidget::setShapeWidget(LmShape* shape)
{
    showChooser(chooserSet->shapeChooser(), "id_mb_shape");
    if (shape) {
        propWidget->setCurColor(shape->color);
        propWidget->setCurLineStyle(shape->lineStyle);
        propWidget->setCurLineWidth(shape->lineWidth);
    } else {
        propWidget->setCurColor(QColor(255, 0, 0));
        propWidget->setCurLineStyle(eLineSolid);
        propWidget->setCurLineWidth(1);
    }
    showProperties(true, true, true, false);
}

void LmDisplayWidget::setStampWidget()
{
    LmTableWidget* chooser = chooserSet->stampChooser();
    propWidget->hide();
    showChooser(chooser, "id_mb_sticker");
}

void LmDisplayWidget::setBorderWidget()
{
    showChooser(chooserSet->borderChooser(), "id_mb_border");
    LmMeasureWidget* canvas = imageWidget->measureWidget;
    LmBorder* frame = canvas->border();
    chooserSet->markBorder(frame->borderStyle);
    // Makes the frame current, so colour and width changes apply to it. The first time,
    // the selection comes back here through onShapeSelected and finds all in place.
    canvas->setCurShape(frame);
    propWidget->setCurColor(frame->color);
    propWidget->setCurLineWidth(frame->lineWidth);
    showProperties(true, false, true, false);
}

void LmDisplayWidget::setCompareWidget()
{
    showChooser(chooserSet->compareChooser(), "id_mb_compare");
    propWidget->hide();
}

void LmDisplayWidget::compareImage(tagLM_FInfo* info)
{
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
    ShapeProperty prop;
    prop.color = propWidget->color;
    prop.lineStyle = propWidget->lineStyle;
    prop.lineWidth = propWidget->lineWidth;
    // The canvas selects the new shape, and the selection shows the chooser for it.
    imageWidget->measureWidget->createShape(kind, &prop);
}

void LmDisplayWidget::addChosenStamp(const QString& path)
{
    ShapeProperty prop;
    prop.path = path;
    imageWidget->measureWidget->createShape(eShapeStamp, &prop);
}

void LmDisplayWidget::setChosenBorder(int pattern)
{
    imageWidget->measureWidget->setBorder(pattern);
}

void LmDisplayWidget::onShapeItemClicked()
{
    chooserSet->shapeClicked(qobject_cast<LmThumbImage*>(sender()));
}

void LmDisplayWidget::onStampItemClicked()
{
    chooserSet->stampClicked(qobject_cast<LmThumbImage*>(sender()));
}

void LmDisplayWidget::onBorderItemClicked()
{
    chooserSet->borderClicked(qobject_cast<LmThumbImage*>(sender()));
}

void LmDisplayWidget::onSampleItemClicked()
{
    chooserSet->sampleClicked(qobject_cast<LmThumbImage*>(sender()));
}

void LmDisplayWidget::onLibraryItemClicked()
{
    chooserSet->libraryClicked(qobject_cast<LmThumbImage*>(sender()));
}

void LmDisplayWidget::onRemoveCompareWidget()
{
    compareImage(nullptr);
}

void LmDisplayWidget::onBarActionClicked(int act, bool bChecked)
{
    clearSaveFailure();
    if (act != LmMeasureBar::kNoAct && act != LmMeasureBar::eActCompare && act != LmMeasureBar::eActPrint)
        freeze();
    LmMeasureWidget* canvas = imageWidget->measureWidget;
    if (act != LmMeasureBar::eActSelect && bChecked)
        canvas->clearFocus();

    switch (act) {
    case LmMeasureBar::eActLine:
        canvas->createShape(eShapeLine, nullptr);
        break;
    case LmMeasureBar::eActArrow:
        canvas->createShape(eShapeArrow, nullptr);
        break;
    case LmMeasureBar::eActShape:
        if (bChecked)
            setShapeWidget(nullptr);
        break;
    case LmMeasureBar::eActText:
        canvas->createShape(eShapeText, nullptr);
        break;
    case LmMeasureBar::eActPen:
        canvas->setPening(bChecked);
        break;
    case LmMeasureBar::eActSticker:
        if (bChecked)
            setStampWidget();
        break;
    case LmMeasureBar::eActBorder:
        if (bChecked)
            setBorderWidget();
        break;
    case LmMeasureBar::eActSelect:
        canvas->setCurShape(nullptr);
        canvas->setSelection(bChecked);
        break;
    case LmMeasureBar::eActUndo:
        canvas->undo();
        break;
    case LmMeasureBar::eActRedo:
        canvas->redo();
        break;
    case LmMeasureBar::eActCompare:
        if (bChecked)
            setCompareWidget();
        else
            compareImage(nullptr);
        break;
    case LmMeasureBar::eActPrint:
        printImage();
        break;
    default:
        toolPanel->setTitle(QString());
        removeActiveWidget();
        break;
    }
}

void LmDisplayWidget::onShapeSelected(LmShape* shape)
{
    LmMeasureWidget* canvas = imageWidget->measureWidget;
    if (!shape) {
        propWidget->hide();
        if (!canvas->penMode())
            measureBar->checkAct(LmMeasureBar::kNoAct);
        toolPanel->setTitle(QString());
        removeActiveWidget();
        return;
    }
    switch (shape->shapeType) {
    case eShapeCircle:
    case eShapeSquare:
    case eShapeRect:
    case eShapeTriangle:
    case eShapePentagon:
    case eShapeStar:
    case eShapeEllipse:
    case eShapeRoundRect:
        measureBar->checkAct(LmMeasureBar::eActShape);
        setShapeWidget(shape);
        return;
    case eShapeStamp:
        measureBar->checkAct(LmMeasureBar::eActSticker);
        setStampWidget();
        return;
    case eShapeBorder:
        measureBar->checkAct(LmMeasureBar::eActBorder);
        setBorderWidget();
        return;
    case eShapeSelection:
        measureBar->checkAct(LmMeasureBar::eActSelect);
        return;
    default:
        break;
    }
    if (!canvas->penMode())
        measureBar->checkAct(LmMeasureBar::kNoAct);
    toolPanel->setTitle(shape->title);
    removeActiveWidget();
    propWidget->setCurColor(shape->color);
    propWidget->setCurLineStyle(shape->lineStyle);
    propWidget->setCurLineWidth(shape->lineWidth);
    propWidget->setCurFontFamily(shape->fontFamily);
    propWidget->setCurFontSize(shape->fontSize);
    showProperties(shape->hasColor, shape->hasLineStyle, shape->hasLineWidth, shape->hasFont);
}

void LmDisplayWidget::onShapeColorChanged(const QColor& color)
{
    imageWidget->measureWidget->setColor(color);
}

void LmDisplayWidget::onShapeLineStyleChanged(const int& style)
{
    imageWidget->measureWidget->setLineStyle(static_cast<eLineStyle>(style));
}

void LmDisplayWidget::onShapeLineWidthChanged(const int& width)
{
    imageWidget->measureWidget->setLineWidth(width);
}

void LmDisplayWidget::onShapeFontFamilyChanged(const int& family)
{
    imageWidget->measureWidget->setFontFamily(static_cast<eFontType>(family));
}

void LmDisplayWidget::onShapeFontSizeChanged(const int& size)
{
    imageWidget->measureWidget->setFontSize(size);
}

void LmDisplayWidget::onCanUndoChanged(bool canUndo)
{
    if (canUndo)
        freeze();
    measureBar->setCanUndo(canUndo);
}

void LmDisplayWidget::onCanRedoChanged(bool canRedo)
{
    measureBar->setCanRedo(canRedo);
}

QImage LmDisplayWidget::annotatedImage() const
{
    return LmPictureExport::annotated(*imageWidget);
}

QString LmDisplayWidget::pictureFolder()
{
    return LmPictureExport::pictureFolder();
}

QString LmDisplayWidget::suggestedName()
{
    return LmPictureExport::suggestedName();
}

QString LmDisplayWidget::withDefaultSuffix(const QString& name)
{
    return LmPictureExport::withDefaultSuffix(name);
}

QRectF LmDisplayWidget::printRect(const QSizeF& page, const QSizeF& picture)
{
    return LmPictureExport::printRect(page, picture);
}

void LmDisplayWidget::paintPage(QPrinter* printer, const QImage& picture)
{
    LmPictureExport::paintPage(printer, picture);
}

void LmDisplayWidget::showSaveFailure(const char* textId)
{
    if (!saveFailureShown)
        captionBeforeFailure = captionLabel->text();
    saveFailureShown = true;
    saveFailureText = MapLoader::instance().value(textId);
    captionLabel->setText(saveFailureText);
}

void LmDisplayWidget::clearSaveFailure()
{
    if (!saveFailureShown)
        return;
    saveFailureShown = false;
    if (captionLabel->text() == saveFailureText)
        captionLabel->setText(captionBeforeFailure);
}

void LmDisplayWidget::onSaveBtnClicked()
{
    clearSaveFailure();
    LmMeasureWidget* canvas = imageWidget->measureWidget;
    canvas->setCurShape(nullptr);
    measureBar->checkAct(LmMeasureBar::kNoAct);

    const QString name = live ? LmPictureExport::askSaveName(this, askSaveName) : imagePath;
    if (name.isEmpty())
        return;
    QImage burned = annotatedImage();
    LmPictureExport::SaveOptions options;
    options.thumbnail = live;
    options.keepMetadata = !live;
    options.frozen = frozenTime;
    // A picture that did not reach the disk keeps its drawing, so the child can try again.
    switch (LmPictureExport::save(burned, name, options)) {
    case LmPictureExport::SaveResult::Saved:
        break;
    // No message box: the caption under the picture says why until the next action.
    case LmPictureExport::SaveResult::FolderReadOnly:
        showSaveFailure("id_save_failed_readonly");
        return;
    case LmPictureExport::SaveResult::DiskFull:
        showSaveFailure("id_save_failed_full");
        return;
    case LmPictureExport::SaveResult::Failed:
        showSaveFailure("id_save_failed");
        return;
    }
    imageWidget->setImage(burned);
    canvas->reset(eResetRemoveAll);
    unfreeze();
}

void LmDisplayWidget::onCancelBtnClicked()
{
    clearSaveFailure();
    measureBar->checkAct(LmMeasureBar::kNoAct);
    imageWidget->measureWidget->reset(live ? eResetRemoveAll : eResetUndoAll);
    unfreeze();
}

void LmDisplayWidget::onRoiSelected(const QRect& rect)
{
    LmPictureExport::copy(annotatedImage(), rect);
}

void LmDisplayWidget::printImage()
{
    imageWidget->measureWidget->setCurShape(nullptr);
    if (imageWidget->image.isNull())
        return;
    // A live picture has no name yet; an opened one prints under the name it shows.
    const QString shownName = live ? QString() : saveFailureShown ? captionBeforeFailure : captionLabel->text();
    LmPictureExport::print(this, annotatedImage(), shownName);
}
