#include "picture/lmdisplaywidget.h"

#include "annotation/lmborder.h"
#include "annotation/lmborderpattern.h"
#include "annotation/lmexifmanager.h"
#include "annotation/lmmeasurebar.h"
#include "annotation/lmmeasurecolorwidget.h"
#include "annotation/lmmeasurefontwidget.h"
#include "annotation/lmmeasurelinestylewidget.h"
#include "annotation/lmmeasurelinewidthwidget.h"
#include "annotation/lmmeasurepropwidget.h"
#include "annotation/lmmeasurewidget.h"
#include "annotation/lmshape.h"
#include "annotation/shapeproperty.h"
#include "app/globals.h"
#include "app/lmfont.h"
#include "app/lmpalette.h"
#include "app/maploader.h"
#include "camera/lmctrlpanel.h"
#include "picture/lmimagewriter.h"
#include "picture/lmmimagewidget.h"
#include "picture/lmpicturefolder.h"
#include "picture/lmthumbimage.h"
#include "picture/lmthumbmanager.h"
#include "widgets/lmpanel.h"
#include "widgets/lmimagewidget.h"
#include "widgets/lmpanelwidget.h"
#include "widgets/lmtablewidget.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cerrno>
#include <cstring>

namespace {

constexpr int kSideWidth = 330;
constexpr QColor kButtonColour = kLmTeal;
const QString kSaveFilter = QStringLiteral("*.JPG");
const QString kDefaultSuffix = QStringLiteral("JPG");

constexpr int kChooserColumns = 5;
constexpr int kThumbSide = 45;
constexpr int kTableHeight = 120;     // shape and border tables: two rows
constexpr int kRowSpacing = 12;       // shapes, stickers and samples
constexpr int kTightRowSpacing = 10;  // frame patterns and saved pictures
const char* const kShapeFolder = ":/images/main/measure/shape";
const char* const kStampFolder = ":/images/main/measure/stamp";
const char* const kBorderFolder = ":/images/main/measure/border";

// The chooser artwork is compiled in: files in name order; a missing folder lists none.
QStringList resourceFiles(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::NoSymLinks, QDir::Name);
}

} // namespace

LmDisplayWidget::LmDisplayWidget(bool live, QWidget* parent)
    : QWidget(parent)
    , live(live)
    , sampleFolder(LmPictureFolder::samplePath())
    , libraryFolder(LmPictureFolder::libraryPath())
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
    if (live) {
        ctrlPanel = new LmCtrlPanel(this);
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
    imageWidget->setImage(path);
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
    saveBtn->show();
    cancelBtn->show();
}

void LmDisplayWidget::unfreeze()
{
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

LmTableWidget* LmDisplayWidget::newTable(int rowSpacing)
{
    auto* table = new LmTableWidget(kChooserColumns, this);
    table->rowSpacing = lmScaled(rowSpacing);
    return table;
}

LmThumbImage* LmDisplayWidget::newThumb(LmTableWidget* table, int id, void (LmDisplayWidget::*slot)())
{
    auto* thumb = new LmThumbImage(table);
    thumb->id = id;
    thumb->setFixedSize(lmScaled(kThumbSide), lmScaled(kThumbSide));
    connect(thumb, &LmThumbImage::imageClicked, this, slot);
    return thumb;
}

void LmDisplayWidget::setShapeWidget(LmShape* shape)
{
    if (!shapeWidget) {
        shapeWidget = newTable(kRowSpacing);
        shapeWidget->setFixedHeight(lmScaled(kTableHeight));
        const QString folder = QString::fromLatin1(kShapeFolder);
        const QStringList files = resourceFiles(folder);
        for (int i = 0; i < files.size(); ++i) {
            // The files follow the kinds' order, from the circle on.
            LmThumbImage* thumb = newThumb(shapeWidget, eShapeCircle + i, &LmDisplayWidget::onShapeItemClicked);
            thumb->frameColor = Qt::transparent;
            thumb->setImage(folder + QLatin1Char('/') + files.at(i), false, true);
            shapeWidget->addTableWidget(thumb);
        }
    }
    toolPanel->setTitle(MapLoader::instance().value("id_mb_shape").toUpper());
    setCurActiveWidget(shapeWidget);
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
    if (!stampWidget) {
        const QString folder = QString::fromLatin1(kStampFolder);
        for (const QString& file : resourceFiles(folder))
            stampList.append(tagLM_FInfo{folder + QLatin1Char('/') + file, QFileInfo(file).baseName()});
        stampWidget = newTable(kRowSpacing);
        for (int i = 0; i < stampList.size(); ++i) {
            LmThumbImage* thumb = newThumb(stampWidget, i, &LmDisplayWidget::onStampItemClicked);
            thumb->backgroundColor = Qt::white;
            thumb->setImage(stampList.at(i).path, false, true);
            stampWidget->addTableWidget(thumb);
        }
    }
    propWidget->hide();
    toolPanel->setTitle(MapLoader::instance().value("id_mb_sticker").toUpper());
    setCurActiveWidget(stampWidget);
}

void LmDisplayWidget::setBorderWidget()
{
    if (!borderWidget) {
        borderWidget = newTable(kTightRowSpacing);
        borderWidget->setFixedHeight(lmScaled(kTableHeight));
        const QString folder = QString::fromLatin1(kBorderFolder);
        const QStringList files = resourceFiles(folder);
        for (int i = 0; i < files.size(); ++i) {
            LmThumbImage* thumb = newThumb(borderWidget, i, &LmDisplayWidget::onBorderItemClicked);
            thumb->frameColor = Qt::white;
            thumb->selectable = true;
            // The files list the patterns in order; each preview is drawn at the size it
            // is shown, because the patterns are pixel patterns that blur when scaled.
            thumb->image = LmBorderPattern::preview(i, thumb->width());
            borderWidget->addTableWidget(thumb);
        }
    }
    toolPanel->setTitle(MapLoader::instance().value("id_mb_border").toUpper());
    setCurActiveWidget(borderWidget);

    LmMeasureWidget* canvas = imageWidget->measureWidget;
    LmBorder* frame = canvas->border;
    // A pattern without a thumbnail (a number past the table, as a stored shape list may
    // hold) marks none.
    auto* item = qobject_cast<LmThumbImage*>(borderWidget->widgetAt(frame->borderStyle));
    if (item != curBorderItem) {
        if (curBorderItem)
            curBorderItem->setSelected(false);
        curBorderItem = item;
        if (item)
            item->setSelected(true);
    }
    // Makes the frame current, so colour and width changes apply to it. The first time,
    // the selection comes back here through onShapeSelected and finds all in place.
    canvas->setCurShape(frame);
    propWidget->setCurColor(frame->color);
    propWidget->setCurLineWidth(frame->lineWidth);
    showProperties(true, false, true, false);
}

QVBoxLayout* LmDisplayWidget::comparePart(const char* captionId, LmTableWidget* table,
                                          const QList<tagLM_FInfo>& list, void (LmDisplayWidget::*slot)())
{
    auto* caption = new QLabel(MapLoader::instance().value(captionId), compareWidget);
    caption->setFont(LmFont::instance().getFont(eFontQuicksandSemiBold, eFontLeval1, 0));
    for (int i = 0; i < list.size(); ++i) {
        LmThumbImage* thumb = newThumb(table, i, slot);
        thumb->keepAspect = false;
        thumb->frameColor = Qt::white;
        thumb->selectable = true;
        // The same safe path as the library pages: regular files only, content sniffed
        // before the metadata library sees it, bounded decoding.
        thumb->setImage(list.at(i).path, true, false);
        table->addTableWidget(thumb);
    }
    auto* part = new QVBoxLayout;
    part->setSpacing(5);
    part->setContentsMargins(0, 0, 0, 0);
    part->addWidget(caption);
    part->addWidget(table);
    return part;
}

void LmDisplayWidget::setCompareWidget()
{
    if (!compareWidget) {
        // Listed once: pictures saved later appear in a view made later.
        sampleList = LmPictureFolder::listSamples(sampleFolder);
        libraryList = LmPictureFolder::listPictures(libraryFolder);
        compareWidget = new QWidget(this);
        auto* column = new QVBoxLayout(compareWidget);
        column->setSpacing(lmScaled(10));
        column->setContentsMargins(0, 0, 0, 0);
        // An empty list leaves its part out, caption and all.
        if (!sampleList.isEmpty()) {
            LmTableWidget* table = newTable(kRowSpacing);
            table->setFixedHeight(lmScaled(230));
            column->addLayout(comparePart("id_sample", table, sampleList, &LmDisplayWidget::onSampleItemClicked));
        }
        if (!libraryList.isEmpty()) {
            LmTableWidget* table = newTable(kTightRowSpacing);
            table->setMaximumHeight(lmScaled(240));
            column->addLayout(comparePart("id_library", table, libraryList, &LmDisplayWidget::onLibraryItemClicked));
        }
        column->addStretch(1);
    }
    toolPanel->setTitle(MapLoader::instance().value("id_mb_compare").toUpper());
    setCurActiveWidget(compareWidget);
    propWidget->hide();
}

void LmDisplayWidget::compareImage(tagLM_FInfo* info)
{
    if (!info) {
        if (curCompareItem) {
            curCompareItem->setSelected(false);
            curCompareItem = nullptr;
        }
        if (compareLayout) {
            // The close button inside the picture may be what asked for this.
            for (QWidget* w : {static_cast<QWidget*>(compareImageWidget), static_cast<QWidget*>(compareLabel)}) {
                compareLayout->removeWidget(w);
                w->hide();
                w->deleteLater();
            }
            imageLayout->removeItem(compareLayout);
            delete compareLayout;
            compareLayout = nullptr;
            compareImageWidget = nullptr;
            compareLabel = nullptr;
        }
        toolPanel->setTitle(QString());
        removeActiveWidget();
        return;
    }
    // Read as the library pages read a picture: regular files only, bounded size.
    QImage picture = LmPictureFolder::readPicture(info->path);
    if (compareLayout) {
        compareImageWidget->setImage(picture);
        compareImageWidget->update();
        compareLabel->setText(info->name);
        return;
    }
    compareImageWidget = new LmImageWidget(this);
    compareImageWidget->setImage(picture);
    auto* closeBtn = new QPushButton(compareImageWidget);
    closeBtn->setFlat(true);
    closeBtn->setFixedSize(lmScaled(36), lmScaled(36));
    closeBtn->setStyleSheet(QStringLiteral("border-image:url(:/images/no.png)"));
    connect(closeBtn, &QPushButton::clicked, this, &LmDisplayWidget::onRemoveCompareWidget);
    auto* corner = new QHBoxLayout(compareImageWidget);
    const int margin = lmScaled(5);
    corner->setContentsMargins(margin, margin, margin, margin);
    corner->addWidget(closeBtn, 0, Qt::AlignTop | Qt::AlignRight);

    compareLabel = new QLabel(info->name, this);
    compareLabel->setFixedHeight(lmScaled(30));
    compareLabel->setFont(LmFont::instance().getFont(eFontQuicksandSemiBold, eFontLeval1, 0));

    compareLayout = new QVBoxLayout;
    compareLayout->setSpacing(0);
    compareLayout->setContentsMargins(0, 0, 0, 0);
    compareLayout->addWidget(compareImageWidget);
    compareLayout->addWidget(compareLabel, 0, Qt::AlignHCenter);
    // Beside the main column, which has stretch 1 too: both pictures get half the row.
    imageLayout->addLayout(compareLayout, 1);
}

void LmDisplayWidget::onShapeItemClicked()
{
    auto* thumb = qobject_cast<LmThumbImage*>(sender());
    if (!thumb || thumb->id < eShapeCircle || thumb->id > eShapeRoundRect)
        return;
    ShapeProperty prop;
    prop.color = propWidget->color;
    prop.lineStyle = propWidget->lineStyle;
    prop.lineWidth = propWidget->lineWidth;
    // The canvas selects the new shape, and the selection shows this chooser for it.
    imageWidget->measureWidget->createShape(static_cast<eShapeType>(thumb->id), &prop);
}

void LmDisplayWidget::onStampItemClicked()
{
    auto* thumb = qobject_cast<LmThumbImage*>(sender());
    if (!thumb || thumb->id < 0 || thumb->id >= stampList.size())
        return;
    ShapeProperty prop;
    prop.path = stampList.at(thumb->id).path;
    imageWidget->measureWidget->createShape(eShapeStamp, &prop);
}

void LmDisplayWidget::onBorderItemClicked()
{
    auto* thumb = qobject_cast<LmThumbImage*>(sender());
    if (!thumb || thumb == curBorderItem)
        return;
    if (curBorderItem)
        curBorderItem->setSelected(false);
    curBorderItem = thumb;
    thumb->setSelected(true);
    imageWidget->measureWidget->setBorder(thumb->id);
}

void LmDisplayWidget::onCompareItemClicked(const QList<tagLM_FInfo>& list)
{
    auto* thumb = qobject_cast<LmThumbImage*>(sender());
    if (!thumb || thumb == curCompareItem)
        return;
    if (curCompareItem)
        curCompareItem->setSelected(false);
    curCompareItem = thumb;
    thumb->setSelected(true);
    if (thumb->id < 0 || thumb->id >= list.size())
        return;
    tagLM_FInfo info = list.at(thumb->id);
    compareImage(&info);
}

void LmDisplayWidget::onSampleItemClicked()
{
    onCompareItemClicked(sampleList);
}

void LmDisplayWidget::onLibraryItemClicked()
{
    onCompareItemClicked(libraryList);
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
        if (!canvas->penMode)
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
    if (!canvas->penMode)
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
    QImage copy = imageWidget->fullImage();
    if (!copy.isNull())
        LmExifManager::instance().burn(copy, imageWidget->measureWidget->getExifShapes());
    return copy;
}

QString LmDisplayWidget::pictureFolder()
{
    return LmPictureFolder::libraryPath();
}

QString LmDisplayWidget::suggestedName()
{
    return QStringLiteral("%1/IMG_%2")
        .arg(pictureFolder(), QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")));
}

QString LmDisplayWidget::withDefaultSuffix(const QString& name)
{
    if (name.isEmpty())
        return name;
    // "leaf.cells" names no picture format, so it is a name with a dot in it, not a suffix.
    const QByteArray suffix = QFileInfo(name).suffix().toLower().toLatin1();
    if (!suffix.isEmpty() && QImageReader::supportedImageFormats().contains(suffix))
        return name;
    return name + QLatin1Char('.') + kDefaultSuffix;
}

QString LmDisplayWidget::dialogSaveName(QWidget* parent, const QString& suggestion)
{
    QFileDialog dialog(parent, QString(), suggestion, kSaveFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.selectNameFilter(kSaveFilter);
    // Some platform dialogs return the name as typed; JPEG is what the filter offers.
    dialog.setDefaultSuffix(kDefaultSuffix);
    dialog.selectFile(suggestion);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

QString LmDisplayWidget::saveName()
{
    const QString folder = pictureFolder();
    if (!QDir().mkpath(folder))
        qWarning() << "Picture folder cannot be made:" << folder;
    const QString suggestion = suggestedName();
    const QString name = askSaveName ? askSaveName(this, suggestion) : dialogSaveName(this, suggestion);
    return withDefaultSuffix(name);
}

void LmDisplayWidget::showSaveFailure()
{
    if (!saveFailureShown)
        captionBeforeFailure = captionLabel->text();
    saveFailureShown = true;
    captionLabel->setText(MapLoader::instance().value("id_save_failed"));
}

void LmDisplayWidget::clearSaveFailure()
{
    if (!saveFailureShown)
        return;
    saveFailureShown = false;
    if (captionLabel->text() == MapLoader::instance().value("id_save_failed"))
        captionLabel->setText(captionBeforeFailure);
}

void LmDisplayWidget::onSaveBtnClicked()
{
    clearSaveFailure();
    LmMeasureWidget* canvas = imageWidget->measureWidget;
    canvas->setCurShape(nullptr);
    measureBar->checkAct(LmMeasureBar::kNoAct);

    const QString name = live ? saveName() : imagePath;
    if (name.isEmpty())
        return;
    QImage burned = annotatedImage();
    // The thumbnail goes into the encoded bytes, so the file is written once.
    QByteArray encoded = LmImageWriter::encode(burned, name);
    const bool thumbnail = live && !encoded.isEmpty() && LmThumbManager::instance().addThumbnail(&encoded, burned);
    // A picture that did not reach the disk keeps its drawing, so the child can try again.
    errno = 0;
    if (!LmImageWriter::writeBytes(encoded, name)) {
        const int reason = errno;
        qWarning().nospace() << "Save failed; the drawing stays: " << name << " ("
                             << (reason ? std::strerror(reason) : "no system error") << ")";
        // No message box: the caption under the picture says so until the next action.
        showSaveFailure();
        return;
    }
    imageWidget->setImage(burned);
    if (live && !thumbnail)
        qWarning() << "Saved without a thumbnail:" << name;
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
    const QImage burned = annotatedImage();
    const QRect region = rect.intersected(burned.rect());
    if (region.isEmpty())
        return;
    QApplication::clipboard()->setImage(burned.copy(region), QClipboard::Clipboard);
}

QRectF LmDisplayWidget::printRect(const QSizeF& page, const QSizeF& picture)
{
    const double W = page.width();
    const double H = page.height();
    if (W <= 0 || H <= 0 || picture.width() <= 0 || picture.height() <= 0)
        return QRectF();
    const QSizeF drawn = picture.scaled(page, Qt::KeepAspectRatio);
    const double w = drawn.width();
    const double h = drawn.height();
    return QRectF((W - w) * 0.5, (H - h) * 0.5, w, h);
}

void LmDisplayWidget::paintPage(QPrinter* printer, const QImage& picture)
{
    QPainter painter;
    if (!printer || !painter.begin(printer)) {
        qWarning() << "Printing failed: the printer cannot be painted on";
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect viewport = painter.viewport();
    painter.drawImage(printRect(viewport.size(), picture.size()), picture);
    painter.end();
}

void LmDisplayWidget::printImage()
{
    imageWidget->measureWidget->setCurShape(nullptr);
    if (imageWidget->image.isNull())
        return;
    const QImage picture = annotatedImage();
    QPrinter printer(QPrinter::ScreenResolution);
    QPrintPreviewDialog dialog(&printer, this);
    connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
            [picture](QPrinter* target) { paintPage(target, picture); });
    dialog.exec();
}
