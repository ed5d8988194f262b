#include "picture/lmthumbwidget.h"

#include "core/globals.h"
#include "core/lmfont.h"
#include "core/lmpalette.h"
#include "picture/lmthumbimage.h"
#include "picture/lmthumbitem.h"
#include "picture/lmthumbloader.h"
#include "picture/lmthumblabel.h"
#include "widgets/lmheldkeyfilter.h"
#include "widgets/lmlistwidget.h"
#include "widgets/lmpanel.h"
#include "widgets/lmpanelwidget.h"
#include "widgets/lmtablewidget.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QStackedWidget>
#include <QStyleHints>
#include <QVBoxLayout>

namespace {
constexpr int kPageButton = 48;
constexpr int kSideThumb = 120;
// Side rows are made this many at a time, as the column scrolls down to them.
constexpr int kSideBatch = 16;
constexpr QColor kButtonColor = kLmTeal;
constexpr QColor kDisabledColor = kLmGrey;

QPushButton* makePageButton(QWidget* parent, const char* arrow)
{
    auto* button = new QPushButton(parent);
    button->setFlat(true);
    button->setFixedSize(lmScaled(kPageButton), lmScaled(kPageButton));
    auto* icon = new QLabel(button);
    icon->setStyleSheet(QStringLiteral("border-image:url(%1)").arg(QLatin1String(arrow)));
    auto* box = new QHBoxLayout(button);
    box->setContentsMargins(lmScaled(8), lmScaled(8), lmScaled(8), lmScaled(8));
    box->addWidget(icon);
    button->setStyleSheet(
        QStringLiteral("QPushButton{background-color:%1;border-radius:%3px;}"
                       "QPushButton:disabled{background-color:%2;}")
            .arg(lmCssColor(kButtonColor), lmCssColor(kDisabledColor))
            .arg(button->width() / 2));
    return button;
}
} // namespace

LmThumbWidget::LmThumbWidget(const bool& editable, const QString& title, QWidget* parent)
    : QWidget(parent), editable(editable)
{
    prevPageBtn = makePageButton(this, ":/images/main/left.png");
    nextPageBtn = makePageButton(this, ":/images/main/right.png");
    connect(prevPageBtn, &QPushButton::clicked, this, &LmThumbWidget::onLeftBtnClick);
    connect(nextPageBtn, &QPushButton::clicked, this, &LmThumbWidget::onRightBtnClicked);

    pageStack = new QStackedWidget(this);
    loader = new LmThumbLoader(this);
    // The first page paints before its thumbnails are read.
    loader->startAfterFirstPaintOf(this);

    buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(lmScaled(15));
    buttonRow->setContentsMargins(0, 0, 0, 0);
    // The page notice goes first in this row, made when there is something to say.
    buttonRow->addStretch(1);
    buttonRow->addWidget(prevPageBtn);
    buttonRow->addWidget(nextPageBtn);

    auto* right = new QVBoxLayout;
    right->setSpacing(lmScaled(15));
    right->setContentsMargins(0, 0, 0, lmScaled(180));
    right->addLayout(buttonRow);
    right->addWidget(pageStack);

    auto* side = new LmPanelWidget(this);
    side->setFixedWidth(lmScaled(225));
    auto* panel = new LmPanel(title, side);
    sideStrip = new LmTableWidget(1, panel);
    sideStrip->rowSpacing = 20;
    panel->setContent(sideStrip);
    side->addPanel(panel, 0);
    connect(sideStrip->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &LmThumbWidget::onSideScrolled);

    if (editable) {
        // Delete removes the thumbnail under the mouse, like its button. Backspace does
        // not: a child correcting a typo must never lose a picture by it.
        // A held key removes one picture, not one per repeat, however the repeats come.
        auto* deleteKey = new LmHeldKeyFilter(Qt::Key_Delete, this);
        connect(deleteKey, &LmHeldKeyFilter::pressed, this, &LmThumbWidget::onDeleteKey);
    }

    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(lmScaled(30));
    layout->setContentsMargins(lmScaled(30), lmScaled(30), lmScaled(30), lmScaled(30));
    layout->addWidget(side);
    layout->addLayout(right);
}

LmThumbWidget::~LmThumbWidget()
{
    // A caption still being renamed finishes when its field loses the focus on the way
    // out, after this grid's lists are gone.
    for (QWidget* item : qAsConst(thumbItems)) {
        if (item)
            disconnect(item, nullptr, this, nullptr);
    }
}

void LmThumbWidget::setPageSize(const int& r, const int& c)
{
    rows = qMax(0, r);
    cols = qMax(0, c);
    pageCapacity = rows * cols;
}

void LmThumbWidget::addItem(const tagLM_FInfo& info)
{
    if (pageCapacity <= 0)
        return;
    ++itemCount;
    itemInfos.append(info);
    thumbItems.append(nullptr);
    const int index = itemCount - 1;
    const int page = index / pageCapacity;
    if (page >= pages.size())
        pages.append(nullptr);
    // A page already on show takes its new item at once; others wait to be shown.
    if (LmListWidget* built = pages.at(page))
        built->addWidget(makeItem(index));
    if (current >= 0) {
        ensureSideRows(qMax(kSideBatch, sideRows));
        // It may have opened a page after the shown one.
        updateButtons();
    }
}

QWidget* LmThumbWidget::makeItem(int index)
{
    auto* item = new LmThumbItem(true, this);
    loader->load(item->thumbImage, itemInfos.at(index).path, LmThumbLoader::PageTile, false);
    item->thumbLabel->label->setText(itemInfos.at(index).name);
    if (editable) {
        item->thumbImage->removable = true;
        item->thumbLabel->editable = true;
    }
    // Whether the pointer left the tile after a removal by its mark.
    item->thumbImage->installEventFilter(this);
    connect(item, &LmThumbItem::itemImageClicked, this, &LmThumbWidget::onThumbClicked);
    connect(item, &LmThumbItem::itemImageRemoved, this, &LmThumbWidget::onThumbRemoved);
    connect(item, &LmThumbItem::itemTextChanged, this, &LmThumbWidget::onThumbRenamed);
    thumbItems[index] = item;
    return item;
}

LmListWidget* LmThumbWidget::buildPage(int page)
{
    if (LmListWidget* built = pages.at(page))
        return built;
    auto* list = new LmListWidget(rows, cols);
    list->hSpacing = hSpacing;
    list->vSpacing = vSpacing;
    connect(list, &LmListWidget::listEmpty, this, &LmThumbWidget::onListEmpty);
    int position = 0;
    for (int p = 0; p < page; ++p)
        position += pages.at(p) ? 1 : 0;
    pageStack->insertWidget(position, list);
    pages[page] = list;
    const int end = qMin(itemCount, (page + 1) * pageCapacity);
    for (int i = page * pageCapacity; i < end; ++i)
        list->addWidget(thumbItems.at(i) ? thumbItems.at(i) : makeItem(i));
    return list;
}

void LmThumbWidget::showPage(int page)
{
    clearNotice();
    // Another page's tiles stand in the cells now.
    markRemovedIndex = -1;
    LmListWidget* shown = buildPage(page);
    pageStack->setCurrentWidget(shown);
    current = page;
    for (int q = 0; q < pages.size(); ++q) {
        if (pages.at(q) && qAbs(q - page) > kKeptPages)
            releasePage(q);
    }
    readShownPage();
    updateButtons();
    ensureSideRows(qMax(kSideBatch, sideRows));
}

void LmThumbWidget::readShownPage()
{
    if (current < 0 || current >= pages.size() || !pages.at(current))
        return;
    // Reading for pages no longer shown stops; the shown page's tiles go first, also
    // those that came onto it by a re-flow.
    const int first = current * pageCapacity;
    const int end = qMin(itemCount, first + pageCapacity);
    QSet<LmThumbImage*> keep;
    for (int i = first; i < end; ++i)
        keep.insert(static_cast<LmThumbItem*>(thumbItems.at(i))->thumbImage);
    loader->dropExcept(keep);
    for (int i = first; i < end; ++i) {
        LmThumbImage* tile = static_cast<LmThumbItem*>(thumbItems.at(i))->thumbImage;
        if (tile->image.isNull())
            loader->load(tile, itemInfos.at(i).path, LmThumbLoader::PageTile, false);
    }
}

void LmThumbWidget::releasePage(int page)
{
    LmListWidget* list = pages.at(page);
    pages[page] = nullptr;
    const int end = qMin(itemCount, (page + 1) * pageCapacity);
    for (int i = page * pageCapacity; i < end; ++i)
        thumbItems[i] = nullptr;
    disconnect(list, nullptr, this, nullptr);
    pageStack->removeWidget(list);
    list->hide();
    // Its items go with it; a click of theirs may still be on the way.
    list->deleteLater();
}

bool LmThumbWidget::thumbnailsPending() const
{
    return itemsComing || loader->pendingCount() > 0;
}

void LmThumbWidget::reloadItem(const int& index)
{
    if (index < 0 || index >= itemCount)
        return;
    const QString& path = itemInfos.at(index).path;
    if (auto* item = static_cast<LmThumbItem*>(thumbItems.at(index)))
        loader->load(item->thumbImage, path, LmThumbLoader::PageTile, false);
    if (index < sideRows)
        loader->load(static_cast<LmThumbImage*>(sideStrip->widgetAt(index)), path, LmThumbLoader::SideRow, true);
}

void LmThumbWidget::updateButtons()
{
    prevPageBtn->setEnabled(current > 0);
    nextPageBtn->setEnabled(current < pages.size() - 1);
}

void LmThumbWidget::setPageIndex(const int& index)
{
    if (index < 0 || index >= pages.size())
        return;
    showPage(index);
}

void LmThumbWidget::ensureSideRows(int count)
{
    const int end = qMin(count, itemCount);
    for (; sideRows < end; ++sideRows) {
        auto* thumb = new LmThumbImage(this);
        thumb->setFixedSize(lmScaled(kSideThumb), lmScaled(kSideThumb));
        // Shares the tile's read of the same file.
        loader->load(thumb, itemInfos.at(sideRows).path, LmThumbLoader::SideRow, true);
        thumb->keepAspect = false;
        thumb->frameColor = Qt::white;
        connect(thumb, &LmThumbImage::imageClicked, this, &LmThumbWidget::onSubThumbClicked);
        sideStrip->addTableWidget(thumb);
    }
}

void LmThumbWidget::onSideScrolled(int value)
{
    if (value >= sideStrip->verticalScrollBar()->maximum() - lmScaled(kSideThumb))
        ensureSideRows(sideRows + kSideBatch);
}

int LmThumbWidget::itemIndex(QWidget* item) const
{
    return item ? thumbItems.indexOf(item) : -1;
}

void LmThumbWidget::setItemInfo(const int& index, const tagLM_FInfo& info)
{
    if (index < 0 || index >= itemCount)
        return;
    itemInfos[index] = info;
    if (auto* item = static_cast<LmThumbItem*>(thumbItems.at(index))) {
        item->thumbLabel->clearNotice();
        item->thumbLabel->label->setText(info.name);
    }
}

void LmThumbWidget::showItemNotice(const int& index, const QString& text)
{
    if (index < 0 || index >= itemCount)
        return;
    clearNotice();
    if (auto* item = static_cast<LmThumbItem*>(thumbItems.at(index))) {
        item->thumbLabel->showNotice(text);
        noticeLabel = item->thumbLabel;
    }
}

void LmThumbWidget::showPageNotice(const QString& text)
{
    clearNotice();
    if (!pageNotice) {
        pageNotice = new QLabel(this);
        pageNotice->setFont(LmFont::instance().getFont(eFontQuicksandSemiBold, eFontLeval1, 0));
        buttonRow->insertWidget(0, pageNotice);
    }
    pageNotice->setText(text);
    pageNotice->show();
}

void LmThumbWidget::clearNotice()
{
    if (noticeLabel)
        noticeLabel->clearNotice();
    noticeLabel = nullptr;
    if (pageNotice) {
        pageNotice->hide();
        pageNotice->clear();
    }
}

void LmThumbWidget::onLeftBtnClick()
{
    if (current > 0)
        showPage(current - 1);
}

void LmThumbWidget::onRightBtnClicked()
{
    if (current + 1 < pages.size())
        showPage(current + 1);
}

void LmThumbWidget::onThumbClicked()
{
    clearNotice();
    const int index = itemIndex(qobject_cast<QWidget*>(sender()));
    if (index >= 0)
        emit thumbClicked(index);
}

void LmThumbWidget::onSubThumbClicked()
{
    clearNotice();
    auto* thumb = qobject_cast<QWidget*>(sender());
    QWidget* cell = thumb ? thumb->parentWidget() : nullptr;
    for (int row = 0; cell && row < sideStrip->rowCount(); ++row) {
        if (sideStrip->cellWidget(row, 0) == cell) {
            emit thumbClicked(row);
            return;
        }
    }
}

void LmThumbWidget::onThumbRenamed(const QString& name)
{
    const int index = itemIndex(qobject_cast<QWidget*>(sender()));
    if (index < 0)
        return;
    clearNotice();
    itemInfos[index].name = name;
    emit thumbRenamed(index, name);
}

void LmThumbWidget::onThumbRemoved()
{
    const int index = itemIndex(qobject_cast<QWidget*>(sender()));
    if (index >= 0 && index == markRemovedIndex
        && (!pointerLeftSince || markRemovedClock.elapsed() < QGuiApplication::styleHints()->mouseDoubleClickInterval()))
        return;
    const int before = itemCount;
    removeByUser(index);
    if (itemCount < before) {
        markRemovedIndex = index;
        pointerLeftSince = false;
        markRemovedClock.start();
    }
}

bool LmThumbWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Leave && markRemovedIndex >= 0) {
        const auto* item = static_cast<LmThumbItem*>(thumbItems.value(markRemovedIndex));
        if (item && watched == item->thumbImage)
            pointerLeftSince = true;
    }
    return QWidget::eventFilter(watched, event);
}

void LmThumbWidget::onDeleteKey()
{
    if (!isVisible() || current < 0)
        return;
    const int first = current * pageCapacity;
    const int end = qMin(itemCount, first + pageCapacity);
    for (int i = first; i < end; ++i) {
        const auto* item = static_cast<LmThumbItem*>(thumbItems.at(i));
        if (item && item->isVisible() && item->thumbImage->underMouse()) {
            removeByUser(i);
            // The tiles have moved on: no mark stays dead for an earlier removal.
            markRemovedIndex = -1;
            return;
        }
    }
}

void LmThumbWidget::removeByUser(int index)
{
    clearNotice();
    if (index < 0 || index >= itemCount)
        return;
    if (acceptRemoval && !acceptRemoval(index))
        return;
    removeItemAt(index);
    emit thumbRemoved(index);
}

void LmThumbWidget::removeItemAt(const int& index)
{
    if (index < 0 || index >= itemCount)
        return;
    reLayoutItems(index);
    if (index < sideRows) {
        sideStrip->removeRow(index);
        --sideRows;
    }
    // The column keeps as many rows as before where there are pictures for them.
    ensureSideRows(sideRows + 1);
    updateButtons();
    readShownPage();
}

void LmThumbWidget::reLayoutItems(const int& index)
{
    const int a = index / pageCapacity;
    const int cell = index % pageCapacity;
    // Out of the lists first: the pages below may be emptied and removed meanwhile.
    QWidget* gone = thumbItems.takeAt(index);
    itemInfos.removeAt(index);
    --itemCount;
    if (LmListWidget* page = pages.value(a)) {
        if (QWidget* w = page->takeAt(cell / cols, cell % cols)) {
            w->hide();
            // Its own remove button is still delivering the click.
            w->deleteLater();
        }
    } else if (gone) {
        gone->deleteLater();
    }
    for (int p = a; p + 1 < pages.size(); ++p) {
        LmListWidget* page = pages.at(p);
        LmListWidget* next = pages.at(p + 1);
        // The item that now ends page p was the first of page p + 1.
        const int moved = (p + 1) * pageCapacity - 1;
        if (next) {
            QWidget* w = next->takeAt(0, 0);
            if (w && page) {
                page->addWidget(w, rows - 1, cols - 1);
            } else if (w) {
                thumbItems[moved] = nullptr;
                w->hide();
                w->deleteLater();
            }
        } else if (page && moved < itemCount) {
            page->addWidget(thumbItems.at(moved) ? thumbItems.at(moved) : makeItem(moved),
                            rows - 1, cols - 1);
        }
        // listEmpty may have removed page p + 1 by now.
    }
    // A last page not yet shown that lost its only item goes too; the first page stays.
    if (pages.size() > 1 && !pages.last() && (pages.size() - 1) * pageCapacity >= itemCount)
        pages.removeLast();
}

void LmThumbWidget::onListEmpty()
{
    auto* page = qobject_cast<LmListWidget*>(sender());
    if (!page)
        return;
    const int a = pages.indexOf(page);
    if (a < 0)
        return;
    if (a != 0) {
        pages.removeAt(a);
        pageStack->removeWidget(page);
        // The signal comes from inside the page's own code.
        page->deleteLater();
        if (current == a)
            --current;
        else if (current > a)
            --current;
    }
    if (current >= 0 && current < pages.size() && (a != 0)) {
        pageStack->setCurrentWidget(buildPage(current));
        updateButtons();
    }
}
