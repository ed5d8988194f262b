#include "widgets/lmpanel.h"

#include "core/globals.h"
#include "widgets/panelhead.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kHeadHeight = 45;
constexpr int kColumnSpacing = 15;
} // namespace

LmPanel::LmPanel(const QString& title, QWidget* parent) : QWidget(parent)
{
    head = new PanelHead(this);
    head->setFixedHeight(lmScaled(kHeadHeight));
    contentWidget = new QWidget(this);

    // One fold narrower on each side than the ribbon.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(head->foldSize, 0, head->foldSize, 0);
    row->addWidget(contentWidget);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(head);
    layout->addLayout(row);

    setTitle(title);
}

void LmPanel::setTitle(const QString& title)
{
    head->setHidden(title.isEmpty());
    head->titleLabel->setText(title);
}

void LmPanel::setContent(QWidget* w)
{
    if (!w)
        return;
    if (!contentColumn) {
        // A subclass that laid out contentWidget itself has no content column.
        if (contentWidget->layout())
            return;
        contentColumn = new QVBoxLayout(contentWidget);
        contentColumn->setSpacing(lmScaled(kColumnSpacing));
        contentColumn->setContentsMargins(lmScaled(kColumnSpacing), 0, lmScaled(kColumnSpacing), 0);
    }
    while (QLayoutItem* item = contentColumn->takeAt(0)) {
        if (QWidget* old = item->widget())
            old->hide();
        delete item;
    }
    // Into the column first, so a parentless widget is shown as a child, not as a window.
    contentColumn->addWidget(w);
    w->show();
}

void LmPanel::removeContent(QWidget* w)
{
    if (!w || !contentColumn || contentColumn->indexOf(w) < 0)
        return;
    w->hide();
    contentColumn->removeWidget(w);
}

void LmPanel::insertContent(QWidget* w, const int& index)
{
    if (!w || !contentColumn)
        return;
    // Re-inserting a widget of the column moves it rather than listing it twice.
    if (contentColumn->indexOf(w) >= 0)
        contentColumn->removeWidget(w);
    const int count = contentColumn->count();
    const int at = index < 0 || index > count ? count : index;
    contentColumn->insertWidget(at, w);
    w->show();
}
