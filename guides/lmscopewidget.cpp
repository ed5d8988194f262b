/*
 * Lists the pictures in rootPath as pages and their thumbnails as cover tiles. A click on a tile
 * builds one page at a time in the stack: page 1 is the camera page, and every other page is a
 * microscope page. The paging helpers step between pages, delete the page being left, and return
 * to the covers past either end.
 */
#include "guides/lmscopewidget.h"

#include "core/globals.h"
#include "core/lmpalette.h"
#include "core/maploader.h"
#include "guides/lmcamerapresentwidget.h"
#include "guides/lmguidepaging.h"
#include "guides/lmscopepresentwidget.h"
#include "widgets/lmcoveritem.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
constexpr QColor kAccent = kLmAmber;
// The digital camera's place among the pictures, which sort by name.
constexpr int kCameraPage = 1;
const QSize kCoverSize(360, 540);

// A missing folder gives an empty list; files sort by name, and symbolic links are left out.
QFileInfoList filesIn(const QString& folder)
{
    const QDir dir(folder);
    if (!dir.exists())
        return {};
    return dir.entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name);
}
} // namespace

LmScopeWidget::LmScopeWidget(QWidget* parent, const QString& root)
    : LmContentWidget(eWidgetScope, kAccent, parent), rootPath(root)
{
    // Pages follow file-name order, so the nth picture sorted by name is page n.
    for (const QFileInfo& file : filesIn(rootPath))
        items.append({file.filePath(), file.completeBaseName()});
    const MapLoader& texts = MapLoader::instance();
    // Fixed captions for the first three pages; later pages fall back to their file names in
    // captionAt.
    names = QStringList{texts.value("id_cm").toUpper(), texts.value("id_dc").toUpper(),
                        texts.value("id_sm").toUpper()};
    initWidget();
}

void LmScopeWidget::initWidget()
{
    stack = new QStackedWidget(centerWidget);
    auto* layout = new QVBoxLayout(centerWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stack);

    coverWidget = new QWidget(stack);
    auto* row = new QHBoxLayout(coverWidget);
    row->setSpacing(lmScaled(45));
    row->addStretch(1);
    const QFileInfoList thumbnails = filesIn(rootPath + QStringLiteral("/thumbnail"));
    // A tile is made only where both a picture and a thumbnail exist at that index. Thumbnails
    // pair with pictures by sorted position, not by name.
    for (int i = 0; i < items.size() && i < thumbnails.size(); ++i) {
        auto* tile = new LmCoverItem(QSize(lmScaled(kCoverSize.width()), lmScaled(kCoverSize.height())),
                                     captionAt(i), thumbnails.at(i).filePath(), coverWidget);
        // The tag carries the page index back through coverClicked.
        tile->tag = i;
        connect(tile, &LmCoverItem::coverClicked, this, &LmScopeWidget::onScopeItemClicked);
        row->addWidget(tile);
    }
    row->addStretch(1);
    stack->addWidget(coverWidget);
    stack->setCurrentWidget(coverWidget);
}

QString LmScopeWidget::captionAt(int index) const
{
    if (index >= 0 && index < names.size())
        return names.at(index);
    if (index >= 0 && index < items.size())
        return items.at(index).name;
    return QString();
}

void LmScopeWidget::onScopeItemClicked(const int& tag)
{
    // current must be set before presentAt, since the paging helpers step from it.
    current = tag;
    presentAt(current);
}

void LmScopeWidget::presentAt(const int& index)
{
    // An out-of-range index is ignored, and the widget already shown stays.
    if (index < 0 || index >= items.size())
        return;
    const QString back = MapLoader::instance().value("id_back");
    // The side buttons name the neighbouring pages, or show the back text at either end, where
    // paging returns to the covers.
    leftBtnLabel->setText(index == 0 ? back : captionAt(index - 1));
    rightBtnLabel->setText(index == items.size() - 1 ? back : captionAt(index + 1));
    leftBtn->show();
    rightBtn->show();

    // Example: with pictures a, b and c sorted by name, b becomes the camera page.
    if (index == kCameraPage)
        curPage = new LmCameraPresentWidget(this);
    else
        curPage = new LmScopePresentWidget(this);
    // The title is set before loadImage because the microscope page reads it for its overview
    // record.
    curPage->titleLabel->setText(captionAt(index));
    stack->addWidget(curPage);
    stack->setCurrentWidget(curPage);

    // The page is already in the stack and current when the image loads.
    curPage->loadImage(items.at(index).path);
}

void LmScopeWidget::removePage()
{
    LmGuidePaging::removePage(*this);
}

void LmScopeWidget::handleBack()
{
    LmGuidePaging::backToCovers(*this);
}

void LmScopeWidget::onLeftBtnClicked()
{
    LmGuidePaging::stepLeft(*this);
}

void LmScopeWidget::onRightBtnClicked()
{
    LmGuidePaging::stepRight(*this);
}
