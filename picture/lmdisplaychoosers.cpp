#include "picture/lmdisplaychoosers.h"

#include "annotation/lmborder.h"
#include "annotation/lmborderpattern.h"
#include "annotation/lmmeasurepropwidget.h"
#include "annotation/lmmeasurewidget.h"
#include "annotation/lmshape.h"
#include "annotation/shapeproperty.h"
#include "core/globals.h"
#include "core/lmfont.h"
#include "core/maploader.h"
#include "picture/lmdisplaywidget.h"
#include "picture/lmmimagewidget.h"
#include "picture/lmpicturefolder.h"
#include "picture/lmthumbimage.h"
#include "widgets/lmimagewidget.h"
#include "widgets/lmpanel.h"
#include "widgets/lmtablewidget.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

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

LmDisplayChoosers::LmDisplayChoosers(LmDisplayWidget& view)
    : sampleFolder(LmPictureFolder::samplePath())
    , libraryFolder(LmPictureFolder::libraryPath())
    , view(view)
{
}

LmTableWidget* LmDisplayChoosers::newTable(int rowSpacing)
{
    auto* table = new LmTableWidget(kChooserColumns, &view);
    table->rowSpacing = lmScaled(rowSpacing);
    return table;
}

LmThumbImage* LmDisplayChoosers::newThumb(LmTableWidget* table, int id, void (LmDisplayWidget::*slot)())
{
    auto* thumb = new LmThumbImage(table);
    thumb->id = id;
    thumb->setFixedSize(lmScaled(kThumbSide), lmScaled(kThumbSide));
    QObject::connect(thumb, &LmThumbImage::imageClicked, &view, slot);
    return thumb;
}

void LmDisplayChoosers::showShapes(LmShape* shape)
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
    view.toolPanel->setTitle(MapLoader::instance().value("id_mb_shape").toUpper());
    view.setCurActiveWidget(shapeWidget);
    LmMeasurePropWidget* props = view.propWidget;
    if (shape) {
        props->setCurColor(shape->color);
        props->setCurLineStyle(shape->lineStyle);
        props->setCurLineWidth(shape->lineWidth);
    } else {
        props->setCurColor(QColor(255, 0, 0));
        props->setCurLineStyle(eLineSolid);
        props->setCurLineWidth(1);
    }
    view.showProperties(true, true, true, false);
}

void LmDisplayChoosers::showStamps()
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
    view.propWidget->hide();
    view.toolPanel->setTitle(MapLoader::instance().value("id_mb_sticker").toUpper());
    view.setCurActiveWidget(stampWidget);
}

void LmDisplayChoosers::showBorders()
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
    view.toolPanel->setTitle(MapLoader::instance().value("id_mb_border").toUpper());
    view.setCurActiveWidget(borderWidget);

    LmMeasureWidget* canvas = view.imageWidget->measureWidget;
    LmBorder* frame = canvas->border();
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
    view.propWidget->setCurColor(frame->color);
    view.propWidget->setCurLineWidth(frame->lineWidth);
    view.showProperties(true, false, true, false);
}

QVBoxLayout* LmDisplayChoosers::comparePart(const char* captionId, LmTableWidget* table,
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

void LmDisplayChoosers::showComparison()
{
    if (!compareWidget) {
        // Listed once: pictures saved later appear in a view made later.
        sampleList = LmPictureFolder::listSamples(sampleFolder);
        libraryList = LmPictureFolder::listPictures(libraryFolder);
        compareWidget = new QWidget(&view);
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
    view.toolPanel->setTitle(MapLoader::instance().value("id_mb_compare").toUpper());
    view.setCurActiveWidget(compareWidget);
    view.propWidget->hide();
}

void LmDisplayChoosers::compare(tagLM_FInfo* info)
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
            view.imageLayout->removeItem(compareLayout);
            delete compareLayout;
            compareLayout = nullptr;
            compareImageWidget = nullptr;
            compareLabel = nullptr;
        }
        view.toolPanel->setTitle(QString());
        view.removeActiveWidget();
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
    compareImageWidget = new LmImageWidget(&view);
    compareImageWidget->setImage(picture);
    auto* closeBtn = new QPushButton(compareImageWidget);
    closeBtn->setFlat(true);
    closeBtn->setFixedSize(lmScaled(36), lmScaled(36));
    closeBtn->setStyleSheet(QStringLiteral("border-image:url(:/images/no.png)"));
    QObject::connect(closeBtn, &QPushButton::clicked, &view, &LmDisplayWidget::onRemoveCompareWidget);
    auto* corner = new QHBoxLayout(compareImageWidget);
    const int margin = lmScaled(5);
    corner->setContentsMargins(margin, margin, margin, margin);
    corner->addWidget(closeBtn, 0, Qt::AlignTop | Qt::AlignRight);

    compareLabel = new QLabel(info->name, &view);
    compareLabel->setFixedHeight(lmScaled(30));
    compareLabel->setFont(LmFont::instance().getFont(eFontQuicksandSemiBold, eFontLeval1, 0));

    compareLayout = new QVBoxLayout;
    compareLayout->setSpacing(0);
    compareLayout->setContentsMargins(0, 0, 0, 0);
    compareLayout->addWidget(compareImageWidget);
    compareLayout->addWidget(compareLabel, 0, Qt::AlignHCenter);
    // Beside the main column, which has stretch 1 too: both pictures get half the row.
    view.imageLayout->addLayout(compareLayout, 1);
}

void LmDisplayChoosers::shapeClicked(LmThumbImage* thumb)
{
    if (!thumb || thumb->id < eShapeCircle || thumb->id > eShapeRoundRect)
        return;
    const LmMeasurePropWidget* props = view.propWidget;
    ShapeProperty prop;
    prop.color = props->color;
    prop.lineStyle = props->lineStyle;
    prop.lineWidth = props->lineWidth;
    // The canvas selects the new shape, and the selection shows this chooser for it.
    view.imageWidget->measureWidget->createShape(static_cast<eShapeType>(thumb->id), &prop);
}

void LmDisplayChoosers::stampClicked(LmThumbImage* thumb)
{
    if (!thumb || thumb->id < 0 || thumb->id >= stampList.size())
        return;
    ShapeProperty prop;
    prop.path = stampList.at(thumb->id).path;
    view.imageWidget->measureWidget->createShape(eShapeStamp, &prop);
}

void LmDisplayChoosers::borderClicked(LmThumbImage* thumb)
{
    if (!thumb || thumb == curBorderItem)
        return;
    if (curBorderItem)
        curBorderItem->setSelected(false);
    curBorderItem = thumb;
    thumb->setSelected(true);
    view.imageWidget->measureWidget->setBorder(thumb->id);
}

void LmDisplayChoosers::compareClicked(LmThumbImage* thumb, const QList<tagLM_FInfo>& list)
{
    if (!thumb || thumb == curCompareItem)
        return;
    if (curCompareItem)
        curCompareItem->setSelected(false);
    curCompareItem = thumb;
    thumb->setSelected(true);
    if (thumb->id < 0 || thumb->id >= list.size())
        return;
    tagLM_FInfo info = list.at(thumb->id);
    compare(&info);
}

void LmDisplayChoosers::sampleClicked(LmThumbImage* thumb)
{
    compareClicked(thumb, sampleList);
}

void LmDisplayChoosers::libraryClicked(LmThumbImage* thumb)
{
    compareClicked(thumb, libraryList);
}
