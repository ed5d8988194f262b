#ifndef LMDISPLAYCHOOSERS_H
#define LMDISPLAYCHOOSERS_H

#include "picture/taglm_finfo.h"

#include <QList>
#include <QString>

class LmDisplayWidget;
class LmImageWidget;
class LmShape;
class LmTableWidget;
class LmThumbImage;
class QLabel;
class QVBoxLayout;
class QWidget;

// The picture view's four choosers (shapes, stickers, frame patterns, comparison
// pictures) and the comparison column beside the picture. Each chooser is built on
// first use and kept; the view puts it into its tool panel and routes its clicks here.
class LmDisplayChoosers
{
public:
    explicit LmDisplayChoosers(LmDisplayWidget& view);

    // shape: the selected geometric shape whose values prime the property panel, or
    // null for new shapes (red, solid, 1 wide).
    void showShapes(LmShape* shape);
    void showStamps();
    // Also makes the frame the current shape and marks its pattern.
    void showBorders();
    // The samples and the saved pictures, listed once, when first opened.
    void showComparison();
    // Shows info's picture beside the annotated one, in place of any shown; null closes
    // the comparison and clears the tool panel.
    void compare(tagLM_FInfo* info);

    // A thumbnail of a chooser was pressed; null (a sender that is no thumbnail) is ignored.
    void shapeClicked(LmThumbImage* thumb);
    void stampClicked(LmThumbImage* thumb);
    void borderClicked(LmThumbImage* thumb);
    void sampleClicked(LmThumbImage* thumb);
    void libraryClicked(LmThumbImage* thumb);

    LmTableWidget* shapeWidget = nullptr;
    LmTableWidget* stampWidget = nullptr;
    LmTableWidget* borderWidget = nullptr;
    LmThumbImage* curBorderItem = nullptr;
    QWidget* compareWidget = nullptr;
    LmThumbImage* curCompareItem = nullptr;
    QList<tagLM_FInfo> stampList;
    QList<tagLM_FInfo> sampleList;
    QList<tagLM_FInfo> libraryList;
    // The comparison column and what it shows; null while no comparison is shown.
    QVBoxLayout* compareLayout = nullptr;
    LmImageWidget* compareImageWidget = nullptr;
    QLabel* compareLabel = nullptr;
    // Where the comparison chooser lists from; set before it is first opened. By default
    // "sample" beside the program and the picture folder.
    QString sampleFolder;
    QString libraryFolder;

private:
    LmTableWidget* newTable(int rowSpacing);
    LmThumbImage* newThumb(LmTableWidget* table, int id, void (LmDisplayWidget::*slot)());
    // The part of the comparison chooser for one list: its caption over its table.
    QVBoxLayout* comparePart(const char* captionId, LmTableWidget* table, const QList<tagLM_FInfo>& list,
                             void (LmDisplayWidget::*slot)());
    void compareClicked(LmThumbImage* thumb, const QList<tagLM_FInfo>& list);

    LmDisplayWidget& view;
};

#endif
