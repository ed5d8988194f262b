#ifndef LMGUIDEPAGING_H
#define LMGUIDEPAGING_H

#include <QPushButton>
#include <QStackedWidget>

// The paging both guides share: the frame's buttons step through the pages, and past
// either end the guide goes back to its cover tiles. A guide has the members current,
// items, curPage, stack, coverWidget, leftBtn and rightBtn, and presentAt(index).
namespace LmGuidePaging {

// Takes the page shown out of the stack and deletes it.
template <class Guide>
void removePage(Guide& guide)
{
    if (!guide.curPage)
        return;
    guide.stack->removeWidget(guide.curPage);
    delete guide.curPage;
    guide.curPage = nullptr;
}

template <class Guide>
void backToCovers(Guide& guide)
{
    guide.current = -1;
    guide.leftBtn->hide();
    guide.rightBtn->hide();
    removePage(guide);
    guide.stack->setCurrentWidget(guide.coverWidget);
}

template <class Guide>
void stepLeft(Guide& guide)
{
    removePage(guide);
    const int before = guide.current;
    guide.current -= 1;
    if (before > 0)
        guide.presentAt(guide.current);
    else
        guide.handleBack();
}

template <class Guide>
void stepRight(Guide& guide)
{
    removePage(guide);
    guide.current += 1;
    if (guide.current != guide.items.size())
        guide.presentAt(guide.current);
    else
        guide.handleBack();
}

} // namespace LmGuidePaging

#endif
