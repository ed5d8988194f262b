/*
 * Builds the tab page's header and page stack: a row with the logo, the menu button and one
 * LmTabItem per section, an accent bar under that row, and below them a stack holding the chosen
 * section's page. A tab's click reaches setCurTab through onTabItemClicked. setCurTab deletes the
 * page on show, recolours the bar with the new tab's colour and asks the page builder for a fresh
 * page. The menu button's click is passed on as menuClicked.
 */
#include "widgets/lmtabwidget.h"

#include "core/globals.h"
#include "core/lmfont.h"
#include "core/lmpalette.h"
#include "core/maploader.h"
#include "widgets/lmcontentwidget.h"
#include "widgets/lmtabitem.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
// Text ids of the section names, in tab order.
const char* const kSectionIds[] = {"id_microscope", "id_slide", "id_camera", "id_sample",
                                   "id_library"};
} // namespace

LmTabWidget::LmTabWidget(QWidget* parent, PageBuilder buildPage)
    : QWidget(parent), buildPage(buildPage)
{
    auto* header = new QWidget(this);
    header->setFixedHeight(lmScaled(60));

    auto* logo = new QWidget(this);
    logo->setFixedSize(lmScaled(300), lmScaled(50));
    logo->setStyleSheet(QStringLiteral("border-image:url(:/images/main/logo.png)"));

    menuButton = new QPushButton(this);
    menuButton->setFixedSize(lmScaled(120), lmScaled(45));
    menuButton->setFlat(true);
    menuButton->setFont(LmFont::instance().getFont(eFontLilitaOneRegular, eFontLeval1, 2));
    // The radius of 5 pixels stays the same at every window size.
    menuButton->setStyleSheet(
        QStringLiteral("QPushButton{background-color:%1;color:white;border-radius:5px;}")
            .arg(lmCssColor(kLmTeal)));
    menuButton->setText(MapLoader::instance().value("id_menu"));
    connect(menuButton, &QPushButton::clicked, this, &LmTabWidget::menuClicked);

    const int sections = kLmSectionCount;
    // Stops at the smaller of kLmSectionCount and the five ids, so kSectionIds is never read past
    // its end; the i passed in equals the tab's position in tabItems, which setCurTab relies on.
    for (int i = 0; i < sections && i < int(std::size(kSectionIds)); ++i)
        tabItems.append(new LmTabItem(i, MapLoader::instance().value(kSectionIds[i]),
                                      kLmSectionColors[i], this));

    auto* tabRow = new QHBoxLayout;
    tabRow->setSpacing(0);
    tabRow->setContentsMargins(0, 0, 0, 0);
    tabRow->addWidget(logo);
    // Free width splits 2:1:2 between the gap before the menu button, the gap after it and the
    // space after the last tab.
    tabRow->addStretch(2);
    tabRow->addWidget(menuButton);
    tabRow->addStretch(1);
    for (LmTabItem* tab : qAsConst(tabItems)) {
        tabRow->addWidget(tab);
        connect(tab, &LmTabItem::clicked, this, &LmTabWidget::onTabItemClicked);
    }
    tabRow->addStretch(2);

    accentBar = new QLabel(this);
    // Needed so the Window brush set in setCurTab actually paints the bar.
    accentBar->setAutoFillBackground(true);
    accentBar->setFixedHeight(lmScaled(9));

    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setSpacing(0);
    headerColumn->setContentsMargins(lmScaled(30), 0, lmScaled(30), 0);
    headerColumn->addLayout(tabRow);
    headerColumn->addWidget(accentBar);

    pageStack = new QStackedWidget(this);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, lmScaled(30), 0, 0);
    layout->addWidget(header);
    layout->addWidget(pageStack);
}

void LmTabWidget::setCurTab(const int& index)
{
    // Choosing the tab already shown keeps its page rather than rebuilding it.
    if (index == curTab)
        return;
    const int tabs = tabItems.size();
    // The start value -1 skips this, so the first call deletes nothing.
    if (curTab >= 0 && curTab < tabs) {
        // The old page is gone before the new one is built.
        if (QWidget* old = pageStack->currentWidget()) {
            pageStack->removeWidget(old);
            delete old;
        }
    }
    // An out-of-range index such as -1 is still stored, leaves the stack empty and keeps the bar's
    // previous colour.
    curTab = index;
    if (index < 0 || index >= tabs)
        return;

    QPalette palette = accentBar->palette();
    palette.setBrush(QPalette::All, QPalette::Window, QBrush(tabItems.at(index)->color));
    accentBar->setPalette(palette);

    // With no builder, or a null return, the stack stays empty until the next tab change.
    if (QWidget* page = buildPage ? buildPage(index, this) : nullptr) {
        pageStack->addWidget(page);
        pageStack->setCurrentWidget(page);
    }
}

void LmTabWidget::onTabItemClicked(const int& tag)
{
    setCurTab(tag);
}
