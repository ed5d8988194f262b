#include "picture/lmdisplaywidget.h"

#include "annotation/lmborder.h"
#include "annotation/lmexifmanager.h"
#include "annotation/lmmeasurebar.h"
#include "annotation/lmmeasurecolorwidget.h"
#include "annotation/lmmeasurefontwidget.h"
#include "annotation/lmmeasurelinestylewidget.h"
#include "annotation/lmmeasurelinewidthwidget.h"
#include "annotation/lmmeasurepropwidget.h"
#include "annotation/lmmeasurewidget.h"
#include "annotation/lmshape.h"
#include "app/globals.h"
#include "app/lmfont.h"
#include "app/maploader.h"
#include "camera/lmctrlpanel.h"
#include "picture/lmimagewriter.h"
#include "picture/lmmimagewidget.h"
#include "picture/lmthumbmanager.h"
#include "widgets/lmpanel.h"
#include "widgets/lmpanelwidget.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

constexpr int kSideWidth = 330;
const char* const kButtonColour = "rgb(3, 161, 169)";
const QString kSaveFilter = QStringLiteral("*.JPG");
const QString kDefaultSuffix = QStringLiteral("JPG");

} // namespace

LmDisplayWidget::LmDisplayWidget(bool live, QWidget* parent)
    : QWidget(parent)
    , live(live)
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
        QStringLiteral("QPushButton{background-color:%1;border-radius:5px;}").arg(QLatin1String(kButtonColour)));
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

void LmDisplayWidget::setShapeWidget(LmShape* shape)
{
    toolPanel->setTitle(MapLoader::instance().value("id_mb_shape").toUpper());
    // The shape table comes with the choosers; the property panel already applies.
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
    propWidget->hide();
    toolPanel->setTitle(MapLoader::instance().value("id_mb_sticker").toUpper());
}

void LmDisplayWidget::setBorderWidget()
{
    toolPanel->setTitle(MapLoader::instance().value("id_mb_border").toUpper());
    LmMeasureWidget* canvas = imageWidget->measureWidget;
    LmShape* frame = canvas->border;
    // Makes the frame current, so colour and width changes apply to it.
    canvas->setCurShape(frame);
    propWidget->setCurColor(frame->color);
    propWidget->setCurLineWidth(frame->lineWidth);
    showProperties(true, false, true, false);
}

void LmDisplayWidget::setCompareWidget()
{
    toolPanel->setTitle(MapLoader::instance().value("id_mb_compare").toUpper());
    propWidget->hide();
}

void LmDisplayWidget::compareImage(tagLM_FInfo* info)
{
    if (info)
        return; // the comparison column comes with the choosers
    toolPanel->setTitle(QString());
    removeActiveWidget();
}

void LmDisplayWidget::onBarActionClicked(int act, bool bChecked)
{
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
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
           + QStringLiteral("/%1").arg(QStringLiteral("Scopora"));
}

QString LmDisplayWidget::suggestedName()
{
    return QStringLiteral("%1/IMG_%2")
        .arg(pictureFolder(), QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")));
}

QString LmDisplayWidget::withDefaultSuffix(const QString& name)
{
    if (name.isEmpty() || !QFileInfo(name).suffix().isEmpty())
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

void LmDisplayWidget::onSaveBtnClicked()
{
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
    if (!LmImageWriter::writeBytes(encoded, name)) {
        qWarning() << "Save failed; the drawing stays:" << name;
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
    const double r = picture.width() / picture.height();
    double w = W;
    double h = H;
    if (W / H > r)
        w = r * H;
    else if (W / H < r)
        h = W / r;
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
