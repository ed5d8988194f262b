/*
 * Shows the slide guide: kKinds lists, per kind, the cover file, the text ids of name, title, tip
 * and four steps, and the folder of step pictures under root. The constructor turns each kind into
 * a cover entry, and initWidget puts the tiles into a stack above a warning banner. A tile click
 * removes the current page and has presentAt build a fresh LmSlideContentWidget for that kind. The
 * left and right buttons and handleBack pass this widget to LmGuidePaging.
 */
#include "guides/lmslidewidget.h"

#include "core/globals.h"
#include "core/lmpalette.h"
#include "core/maploader.h"
#include "guides/lmguidepaging.h"
#include "guides/lmslidecontentwidget.h"
#include "widgets/lmcoveritem.h"

#include <QDebug>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr int kTileWidth = 360;
constexpr int kTileHeight = 540;
constexpr int kTileSpacing = 30;
constexpr int kBannerWidth = 800;
constexpr int kBannerHeight = 45;
constexpr int kBannerMargin = 30;

struct SlideKind
{
    const char* cover;
    const char* name;
    const char* title;
    const char* tip;
    const char* folder;
    const char* steps[LmSlideContentWidget::kStepCount];
};

const SlideKind kKinds[] = {
    {"DRY SLIDE.png", "id_ds", "id_ds_how", "id_ds_tip", "dry",
     {"id_ds_step1", "id_ds_step2", "id_ds_step3", "id_ds_step4"}},
    {"WET SLIDE.png", "id_ws", "id_ws_how", "id_ws_tip", "wet",
     {"id_ws_step1", "id_ws_step2", "id_ws_step3", "id_ws_step4"}},
    {"STAIN SLIDE.png", "id_ss", "id_ss_how", "id_ss_tip", "stain",
     {"id_ss_step1", "id_ss_step2", "id_ss_step3", "id_ss_step4"}},
};
// The number of kinds, here three; presentAt checks indices against it.
constexpr int kKindCount = int(sizeof(kKinds) / sizeof(kKinds[0]));

} // namespace

LmSlideWidget::LmSlideWidget(QWidget* parent)
    : LmSlideWidget(QStringLiteral(":/images/slide"), parent)
{
}

LmSlideWidget::LmSlideWidget(const QString& folderRoot, QWidget* parent)
    : LmContentWidget(eWidgetSlide, kLmRed, parent), root(folderRoot)
{
    const MapLoader& texts = MapLoader::instance();
    // items keeps kKinds order, so a tile's index, current and the kKinds index agree.
    for (const SlideKind& kind : kKinds)
        items.append({QDir(root).filePath(QLatin1String(kind.cover)), texts.value(kind.name)});
    initWidget();
}

void LmSlideWidget::initWidget()
{
    stack = new QStackedWidget(centerWidget);
    warningLabel = new QLabel(centerWidget);
    warningLabel->setFixedSize(lmScaled(kBannerWidth), lmScaled(kBannerHeight));
    warningLabel->setStyleSheet(QStringLiteral("border-image:url(%1)")
                                    .arg(QDir(root).filePath(QStringLiteral("warning.png"))));
    auto* layout = new QVBoxLayout(centerWidget);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, lmScaled(kBannerMargin));
    layout->addWidget(stack);
    layout->addWidget(warningLabel, 0, Qt::AlignHCenter);

    // Created without a parent; adding it to the stack gives the stack ownership.
    coverWidget = new QWidget;
    auto* tiles = new QHBoxLayout(coverWidget);
    tiles->setSpacing(lmScaled(kTileSpacing));
    tiles->addStretch(1);
    for (int i = 0; i < items.size(); ++i) {
        auto* tile = new LmCoverItem(QSize(lmScaled(kTileWidth), lmScaled(kTileHeight)),
                                     items.at(i).name, items.at(i).path, coverWidget);
        // The tag is the kind index, read back in onSlideItemClicked.
        tile->tag = i;
        connect(tile, &LmCoverItem::coverClicked, this, &LmSlideWidget::onSlideItemClicked);
        tiles->addWidget(tile);
    }
    tiles->addStretch(1);
    stack->addWidget(coverWidget);
    stack->setCurrentWidget(coverWidget);
}

void LmSlideWidget::onSlideItemClicked()
{
    // Null when the slot is called other than from a cover tile, and then nothing changes.
    auto* tile = qobject_cast<LmCoverItem*>(sender());
    if (!tile)
        return;
    // The old page goes before current changes, so it is removed while its own kind is still
    // recorded.
    removePage();
    current = tile->tag;
    presentAt(current);
}

void LmSlideWidget::presentAt(const int& index)
{
    // Out-of-range indices, including -1 for no page, leave the view as it is.
    if (index < 0 || index >= kKindCount || index >= items.size())
        return;
    const MapLoader& texts = MapLoader::instance();
    const SlideKind& kind = kKinds[index];
    // The first kind's left button and the last kind's right button read back instead of naming a
    // neighbour; for index 1 the left shows kind 0's name and the right kind 2's.
    leftBtnLabel->setText(index == 0 ? texts.value("id_back") : items.at(index - 1).name);
    rightBtnLabel->setText(index == kKindCount - 1 ? texts.value("id_back") : items.at(index + 1).name);
    leftBtn->show();
    rightBtn->show();

    curPage = new LmSlideContentWidget(this);
    curPage->titleLabel->setText(texts.value(kind.title));
    curPage->tipLabel->setText(texts.value(kind.tip));

    QList<tagSlideObject> steps;
    // Step pictures are the regular files of the kind's folder, symbolic links excluded, sorted by
    // name; a missing folder gives a page with title and tip but no steps.
    const QDir folder(QDir(root).filePath(QLatin1String(kind.folder)));
    if (folder.exists()) {
        const QFileInfoList files =
            folder.entryInfoList(QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot, QDir::Name);
        // Texts exist for four steps only; a longer folder is cut, never read past them.
        if (files.size() != LmSlideContentWidget::kStepCount)
            qWarning() << "Slide guide:" << folder.path() << "holds" << files.size()
                       << "step pictures instead of" << LmSlideContentWidget::kStepCount;
        for (int i = 0; i < files.size() && i < LmSlideContentWidget::kStepCount; ++i)
            steps.append({files.at(i).filePath(), texts.value(kind.steps[i])});
    }
    curPage->setSlideSteps(steps);
    // The page joins the stack as its newest entry and becomes the visible one.
    stack->addWidget(curPage);
    stack->setCurrentWidget(curPage);
}

void LmSlideWidget::removePage()
{
    LmGuidePaging::removePage(*this);
}

void LmSlideWidget::onLeftBtnClicked()
{
    LmGuidePaging::stepLeft(*this);
}

void LmSlideWidget::onRightBtnClicked()
{
    LmGuidePaging::stepRight(*this);
}

void LmSlideWidget::handleBack()
{
    LmGuidePaging::backToCovers(*this);
}
