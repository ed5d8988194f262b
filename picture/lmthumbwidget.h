#ifndef LMTHUMBWIDGET_H
#define LMTHUMBWIDGET_H

#include "core/taglm_finfo.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class LmListWidget;
class LmThumbLabel;
class LmThumbLoader;
class LmTableWidget;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;

// Captioned thumbnails on pages of rows x columns, one page at a time, with page
// buttons above and a side column listing every picture as a square crop. Pages and
// side rows are built when first shown and pages far from the shown one let go, so a
// folder of thousands opens as fast as a small one and stays as small; thumbnails are
// read in the background and fill in as they come. Reports clicks, removals and renames by index; file work is the owner's.
class LmThumbWidget : public QWidget
{
    Q_OBJECT
public:
    LmThumbWidget(const bool& editable, const QString& title, QWidget* parent);
    ~LmThumbWidget() override;

    void setPageSize(const int& rows, const int& cols);
    void addItem(const tagLM_FInfo& info);
    void setPageIndex(const int& index);
    void removeItemAt(const int& index);
    void reLayoutItems(const int& index);
    int itemIndex(QWidget* item) const;

    int pageCount() const { return pages.size(); }
    int currentPage() const { return current; }
    // The file and caption of item index, for an owner that renamed it or refused to.
    void setItemInfo(const int& index, const tagLM_FInfo& info);
    // A short text in place of item index's caption (why a rename was refused), until
    // the next thing done in the grid.
    void showItemNotice(const int& index, const QString& text);
    // A short text above the pages (a picture that left no tile behind, such as one
    // deleted for good), until the next thing done in the grid.
    void showPageNotice(const QString& text);
    // Reads the thumbnail of item index again, for a file saved over.
    void reloadItem(const int& index);
    // Whether thumbnails are still being read, or the items are still to come (the
    // owner is still listing them).
    bool thumbnailsPending() const;
    void setItemsComing(bool coming) { itemsComing = coming; }

    bool editable;
    int itemCount = 0;
    int rows = 0;
    int cols = 0;
    int hSpacing = 10;
    int vSpacing = 10;
    int pageCapacity = 0;
    // Pages further than this from the shown one are let go, so memory stays the same
    // however many pages are visited.
    static constexpr int kKeptPages = 1;

    // Items in index order; null while the item's page is not built.
    QList<QWidget*> thumbItems;
    QList<tagLM_FInfo> itemInfos;
    // Pages in order; null while not built. Built pages are in pageStack, in order.
    QList<LmListWidget*> pages;
    QStackedWidget* pageStack = nullptr;
    LmTableWidget* sideStrip = nullptr;
    QPushButton* prevPageBtn = nullptr;
    QPushButton* nextPageBtn = nullptr;
    // Null until there is something to say, hidden while there is nothing more.
    QLabel* pageNotice = nullptr;
    // Reads the thumbnails off the GUI thread; owned by the grid.
    LmThumbLoader* loader = nullptr;
    // Asked before a removal by the user (remove button, or the Delete key over a
    // thumbnail); false keeps the item.
    std::function<bool(int)> acceptRemoval;

signals:
    void thumbClicked(const int& index);
    void thumbRemoved(const int& index);
    void thumbRenamed(const int& index, const QString& name);

public slots:
    void onThumbClicked();
    void onSubThumbClicked();
    void onThumbRemoved();
    void onThumbRenamed(const QString& name);
    void onListEmpty();
    void onLeftBtnClick();
    void onRightBtnClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void removeByUser(int index);
    void onDeleteKey();
    QWidget* makeItem(int index);
    LmListWidget* buildPage(int page);
    void showPage(int page);
    void releasePage(int page);
    void readShownPage();
    void updateButtons();
    void ensureSideRows(int count);
    void onSideScrolled(int value);

    void clearNotice();

    int current = -1;
    int sideRows = 0;
    bool itemsComing = false;
    // The last removal by a remove mark. The tile that slides into its place under the
    // pointer shows its own mark, which must not take the rest of the same click
    // sequence: its mark is dead for a double-click interval and until the pointer has
    // left it.
    int markRemovedIndex = -1;
    bool pointerLeftSince = false;
    QElapsedTimer markRemovedClock;
    QPointer<LmThumbLabel> noticeLabel;
    QHBoxLayout* buttonRow = nullptr;
};

#endif
