#include "picture/lmdisplaychoosers.h"

#include "core/globals.h"
#include "core/lmborderpattern.h"
#include "core/lmfont.h"
#include "core/maploader.h"
#include "picture/lmpicturefolder.h"
#include "picture/lmpicturelister.h"
#include "picture/lmpictureopener.h"
#include "picture/lmthumbimage.h"
#include "picture/lmthumbloader.h"
#include "widgets/lmimagewidget.h"
#include "widgets/lmtablewidget.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr int kChooserColumns = 5;
constexpr int kThumbSide = 45;
constexpr int kTableHeight = 120;     // shape and border tables: two rows
constexpr int kRowSpacing = 12;       // shapes, stickers and samples
constexpr int kTightRowSpacing = 10;  // frame patterns and saved pictures
// Comparison cells made in one turn of the event loop; more follow in the next turns, so
// that a folder of hundreds of pictures does not hold up the window while its chooser is
// built. Five rows: more than the saved pictures' part shows before it is scrolled.
constexpr int kCellsPerTurn = 25;
const char* const kShapeFolder = ":/images/main/measure/shape";
const char* const kStampFolder = ":/images/main/measure/stamp";
const char* const kBorderFolder = ":/images/main/measure/border";

// The chooser artwork is compiled in: files in name order; a missing folder lists none.
QStringList resourceFiles(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::NoSymLinks, QDir::Name);
}

} // namespace

LmDisplayChoosers::LmDisplayChoosers(QWidget* host)
    : host(host)
    , samplesFrom(LmPictureFolder::samplePath())
    , libraryFrom(LmPictureFolder::libraryPath())
    , opener(new LmPictureOpener(this))
{
    connect(opener, &LmPictureOpener::opened, this, &LmDisplayChoosers::showCompared);
}

LmDisplayChoosers::~LmDisplayChoosers()
{
    // The thumbnails go with the view; reads no one else waits for are not done.
    if (loader)
        loader->dropFor(compareThumbs);
}

void LmDisplayChoosers::setThumbLoader(LmThumbLoader* shared)
{
    loader = shared;
}

LmThumbLoader* LmDisplayChoosers::thumbLoader()
{
    if (!loader)
        loader = new LmThumbLoader(this);
    return loader;
}

void LmDisplayChoosers::setFolders(const QString& samplesFolder, const QString& libraryFolder)
{
    samplesFrom = samplesFolder;
    libraryFrom = libraryFolder;
}

LmTableWidget* LmDisplayChoosers::newTable(int rowSpacing)
{
    auto* table = new LmTableWidget(kChooserColumns, host);
    table->rowSpacing = lmScaled(rowSpacing);
    return table;
}

LmThumbImage* LmDisplayChoosers::newThumb(LmTableWidget* table, int id, ClickHandler clicked)
{
    auto* thumb = new LmThumbImage(table);
    thumb->id = id;
    thumb->setFixedSize(lmScaled(kThumbSide), lmScaled(kThumbSide));
    connect(thumb, &LmThumbImage::imageClicked, this, [this, thumb, clicked] { (this->*clicked)(thumb); });
    return thumb;
}

LmTableWidget* LmDisplayChoosers::shapeChooser()
{
    if (shapeTable)
        return shapeTable;
    shapeTable = newTable(kRowSpacing);
    shapeTable->setFixedHeight(lmScaled(kTableHeight));
    const QString folder = QString::fromLatin1(kShapeFolder);
    const QStringList files = resourceFiles(folder);
    for (int i = 0; i < files.size(); ++i) {
        // The files follow the kinds' order, from the circle on.
        LmThumbImage* thumb = newThumb(shapeTable, eShapeCircle + i, &LmDisplayChoosers::shapeClicked);
        thumb->frameColor = Qt::transparent;
        thumb->setImage(folder + QLatin1Char('/') + files.at(i), false, true);
        shapeTable->addTableWidget(thumb);
    }
    return shapeTable;
}

LmTableWidget* LmDisplayChoosers::stampChooser()
{
    if (stampTable)
        return stampTable;
    const QString folder = QString::fromLatin1(kStampFolder);
    for (const QString& file : resourceFiles(folder))
        stamps.append(tagLM_FInfo{folder + QLatin1Char('/') + file, QFileInfo(file).baseName()});
    stampTable = newTable(kRowSpacing);
    for (int i = 0; i < stamps.size(); ++i) {
        LmThumbImage* thumb = newThumb(stampTable, i, &LmDisplayChoosers::stampClicked);
        thumb->backgroundColor = Qt::white;
        thumb->setImage(stamps.at(i).path, false, true);
        stampTable->addTableWidget(thumb);
    }
    return stampTable;
}

LmTableWidget* LmDisplayChoosers::borderChooser()
{
    if (borderTable)
        return borderTable;
    borderTable = newTable(kTightRowSpacing);
    borderTable->setFixedHeight(lmScaled(kTableHeight));
    const QString folder = QString::fromLatin1(kBorderFolder);
    const QStringList files = resourceFiles(folder);
    for (int i = 0; i < files.size(); ++i) {
        LmThumbImage* thumb = newThumb(borderTable, i, &LmDisplayChoosers::borderClicked);
        thumb->frameColor = Qt::white;
        thumb->selectable = true;
        // The files list the patterns in order; each preview is drawn at the size it
        // is shown, because the patterns are pixel patterns that blur when scaled.
        thumb->image = LmBorderPattern::preview(i, thumb->width());
        borderTable->addTableWidget(thumb);
    }
    return borderTable;
}

void LmDisplayChoosers::markBorder(int pattern)
{
    auto* item = qobject_cast<LmThumbImage*>(borderChooser()->widgetAt(pattern));
    if (item == markedBorder)
        return;
    if (markedBorder)
        markedBorder->setSelected(false);
    markedBorder = item;
    if (item)
        item->setSelected(true);
}

QVBoxLayout* LmDisplayChoosers::comparePart(const char* captionId, LmTableWidget* table,
                                            const QList<tagLM_FInfo>& list, ClickHandler clicked)
{
    auto* caption = new QLabel(MapLoader::instance().value(captionId), compareParts);
    caption->setFont(LmFont::instance().getFont(eFontQuicksandSemiBold, eFontLeval1, 0));
    addCompareThumbs(table, &list, clicked, 0);
    auto* part = new QVBoxLayout;
    part->setSpacing(5);
    part->setContentsMargins(0, 0, 0, 0);
    part->addWidget(caption);
    part->addWidget(table);
    return part;
}

void LmDisplayChoosers::addCompareThumbs(LmTableWidget* table, const QList<tagLM_FInfo>* list, ClickHandler clicked,
                                         int from)
{
    const int end = qMin(list->size(), from + kCellsPerTurn);
    for (int i = from; i < end; ++i) {
        LmThumbImage* thumb = newThumb(table, i, clicked);
        thumb->keepAspect = false;
        thumb->frameColor = Qt::white;
        thumb->selectable = true;
        // The same safe path as the library pages (regular files only, content sniffed
        // before the metadata library sees it, bounded decoding), read in the background:
        // a thumbnail shows empty until its picture is read. Sticky, so that the grid's
        // page turns do not drop it.
        thumbLoader()->load(thumb, list->at(i).path, LmThumbLoader::SideRow, true);
        compareThumbs.insert(thumb);
        table->addTableWidget(thumb);
    }
    cellsToMake -= end - from;
    if (end >= list->size())
        return;
    // The lists are kept as long as the choosers; the table may go first with its host.
    QPointer<LmTableWidget> still(table);
    QTimer::singleShot(0, this, [this, still, list, clicked, end] {
        if (still)
            addCompareThumbs(still, list, clicked, end);
    });
}

QWidget* LmDisplayChoosers::compareChooser()
{
    if (compareParts)
        return compareParts;
    compareParts = new QWidget(host);
    auto* parts = new QVBoxLayout(compareParts);
    parts->setSpacing(lmScaled(10));
    parts->setContentsMargins(0, 0, 0, 0);
    // Listed once: pictures saved later appear in a view made later. A folder of tens of
    // thousands takes a while: the chooser shows meanwhile.
    sampleLister = new LmPictureLister(this);
    libraryLister = new LmPictureLister(this);
    connect(sampleLister, &LmPictureLister::listed, this, [this](const QList<tagLM_FInfo>& files) {
        samples = files;
        samplesListed = true;
        fillCompareChooser();
    });
    connect(libraryLister, &LmPictureLister::listed, this, [this](const QList<tagLM_FInfo>& files) {
        library = files;
        libraryListed = true;
        fillCompareChooser();
    });
    sampleLister->list(samplesFrom, LmPictureLister::Samples);
    libraryLister->list(libraryFrom, LmPictureLister::Pictures);
    return compareParts;
}

void LmDisplayChoosers::fillCompareChooser()
{
    if (!samplesListed || !libraryListed)
        return;
    cellsToMake = samples.size() + library.size();
    auto* parts = static_cast<QVBoxLayout*>(compareParts->layout());
    // An empty list leaves its part out, caption and all.
    if (!samples.isEmpty()) {
        LmTableWidget* table = newTable(kRowSpacing);
        table->setFixedHeight(lmScaled(230));
        parts->addLayout(comparePart("id_sample", table, samples, &LmDisplayChoosers::sampleClicked));
    }
    if (!library.isEmpty()) {
        LmTableWidget* table = newTable(kTightRowSpacing);
        table->setMaximumHeight(lmScaled(240));
        parts->addLayout(comparePart("id_library", table, library, &LmDisplayChoosers::libraryClicked));
    }
    parts->addStretch(1);
}

QVBoxLayout* LmDisplayChoosers::showComparison(const tagLM_FInfo& info)
{
    // Read as the library pages read a picture (regular files only, bounded size), on a
    // worker; the caption never names a picture other than the one shown.
    opener->open(info.path);
    if (column) {
        columnPicture->image = QImage();
        columnPicture->update();
        columnCaption->setText(info.name);
        return nullptr;
    }
    columnPicture = new LmImageWidget(host);
    auto* closeBtn = new QPushButton(columnPicture);
    closeBtn->setFlat(true);
    closeBtn->setFixedSize(lmScaled(36), lmScaled(36));
    closeBtn->setStyleSheet(QStringLiteral("border-image:url(:/images/no.png)"));
    connect(closeBtn, &QPushButton::clicked, this, &LmDisplayChoosers::compareCloseClicked);
    auto* corner = new QHBoxLayout(columnPicture);
    const int margin = lmScaled(5);
    corner->setContentsMargins(margin, margin, margin, margin);
    corner->addWidget(closeBtn, 0, Qt::AlignTop | Qt::AlignRight);

    columnCaption = new QLabel(info.name, host);
    columnCaption->setFixedHeight(lmScaled(30));
    columnCaption->setFont(LmFont::instance().getFont(eFontQuicksandSemiBold, eFontLeval1, 0));

    column = new QVBoxLayout;
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(columnPicture);
    column->addWidget(columnCaption, 0, Qt::AlignHCenter);
    return column;
}

void LmDisplayChoosers::showCompared(const QString& path, const QImage& picture)
{
    Q_UNUSED(path)
    if (!columnPicture)
        return;
    QImage shown = picture;
    columnPicture->setImage(shown);
    columnPicture->update();
}

std::unique_ptr<QVBoxLayout> LmDisplayChoosers::closeComparison()
{
    opener->cancel();
    if (markedCompare) {
        markedCompare->setSelected(false);
        markedCompare = nullptr;
    }
    if (!column)
        return nullptr;
    for (QWidget* w : {static_cast<QWidget*>(columnPicture), static_cast<QWidget*>(columnCaption)}) {
        column->removeWidget(w);
        w->hide();
        w->deleteLater();
    }
    columnPicture = nullptr;
    columnCaption = nullptr;
    return std::unique_ptr<QVBoxLayout>(std::exchange(column, nullptr));
}

void LmDisplayChoosers::shapeClicked(LmThumbImage* thumb)
{
    if (!thumb || thumb->id < eShapeCircle || thumb->id > eShapeRoundRect)
        return;
    emit shapeChosen(static_cast<eShapeType>(thumb->id));
}

void LmDisplayChoosers::stampClicked(LmThumbImage* thumb)
{
    if (!thumb || thumb->id < 0 || thumb->id >= stamps.size())
        return;
    emit stampChosen(stamps.at(thumb->id).path);
}

void LmDisplayChoosers::borderClicked(LmThumbImage* thumb)
{
    if (!thumb || thumb == markedBorder)
        return;
    if (markedBorder)
        markedBorder->setSelected(false);
    markedBorder = thumb;
    thumb->setSelected(true);
    emit borderChosen(thumb->id);
}

void LmDisplayChoosers::compareClicked(LmThumbImage* thumb, const QList<tagLM_FInfo>& list)
{
    if (!thumb || thumb == markedCompare)
        return;
    if (markedCompare)
        markedCompare->setSelected(false);
    markedCompare = thumb;
    thumb->setSelected(true);
    if (thumb->id < 0 || thumb->id >= list.size())
        return;
    emit compareChosen(list.at(thumb->id));
}

void LmDisplayChoosers::sampleClicked(LmThumbImage* thumb)
{
    compareClicked(thumb, samples);
}

void LmDisplayChoosers::libraryClicked(LmThumbImage* thumb)
{
    compareClicked(thumb, library);
}
