#ifndef LMDISPLAYCHOOSERS_H
#define LMDISPLAYCHOOSERS_H

#include "annotation/lmshapetypes.h"
#include "core/taglm_finfo.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <memory>

class LmImageWidget;
class LmPictureLister;
class LmPictureOpener;
class LmTableWidget;
class LmThumbImage;
class LmThumbLoader;
class QLabel;
class QVBoxLayout;
class QWidget;

// The picture view's four choosers (shapes, stickers, frame patterns, comparison
// pictures) and the comparison column beside the picture. Each chooser is built on first
// use and kept, its widgets children of the host; the caller puts them where they go.
// A press on a thumbnail marks it where the chooser keeps a mark, and what it asks for
// comes out as a signal.
class LmDisplayChoosers : public QObject
{
    Q_OBJECT
public:
    explicit LmDisplayChoosers(QWidget* host);
    ~LmDisplayChoosers() override;

    // Where the comparison chooser lists from, read when it is first built. By default
    // "sample" beside the program and the picture folder.
    void setFolders(const QString& samples, const QString& library);
    QString sampleFolder() const { return samplesFrom; }
    QString libraryFolder() const { return libraryFrom; }
    // The background reader the comparison thumbnails come from, set before the chooser
    // is first built: the library page's, so that its pictures are read once for both.
    // Without one (or once it is gone) the choosers read through a reader of their own.
    void setThumbLoader(LmThumbLoader* shared);
    LmThumbLoader* thumbLoader();

    // The choosers, each built on its first call. The comparison chooser lists the
    // samples and the saved pictures then, once, off the window's thread: it comes
    // empty and its parts follow when both lists are there.
    LmTableWidget* shapeChooser();
    LmTableWidget* stampChooser();
    LmTableWidget* borderChooser();
    QWidget* compareChooser();

    // Marks the border thumbnail of a pattern, building the chooser if need be; a pattern
    // past the table (a number a stored shape list may hold) marks none.
    void markBorder(int pattern);

    // Shows info's name in the comparison column at once, in place of any shown, and its
    // picture once read off the window's thread (empty meanwhile). Returns the column
    // when this call made it, for the caller to place; null otherwise.
    QVBoxLayout* showComparison(const tagLM_FInfo& info);
    // Unmarks the comparison thumbnail and takes the picture and its caption out of the
    // column; they are deleted later, since the close button inside the picture may be
    // what asked. Returns the emptied column for the caller to take out of its place;
    // null when none is shown.
    std::unique_ptr<QVBoxLayout> closeComparison();

    // A thumbnail of a chooser was pressed; null (a sender that is no thumbnail) is ignored.
    void shapeClicked(LmThumbImage* thumb);
    void stampClicked(LmThumbImage* thumb);
    void borderClicked(LmThumbImage* thumb);
    void sampleClicked(LmThumbImage* thumb);
    void libraryClicked(LmThumbImage* thumb);

    // What is built so far: null or empty before the chooser's first call, and the
    // column's parts null while no comparison is shown.
    LmTableWidget* shapeWidget() const { return shapeTable; }
    LmTableWidget* stampWidget() const { return stampTable; }
    LmTableWidget* borderWidget() const { return borderTable; }
    LmThumbImage* curBorderItem() const { return markedBorder; }
    QWidget* compareWidget() const { return compareParts; }
    LmThumbImage* curCompareItem() const { return markedCompare; }
    const QList<tagLM_FInfo>& stampList() const { return stamps; }
    const QList<tagLM_FInfo>& sampleList() const { return samples; }
    const QList<tagLM_FInfo>& libraryList() const { return library; }
    // Comparison thumbnails still to be made: the first rows are made once the folders
    // are listed, the others in the next turns of the event loop.
    int compareCellsToMake() const { return cellsToMake; }
    // The comparison chooser is built and its folders are still being listed.
    bool compareListing() const { return compareParts && (!samplesListed || !libraryListed); }
    QVBoxLayout* compareLayout() const { return column; }
    LmImageWidget* compareImageWidget() const { return columnPicture; }
    QLabel* compareLabel() const { return columnCaption; }
    // Reads the comparison picture; busy while the column waits for it.
    LmPictureOpener* compareOpener() const { return opener; }

signals:
    // A shape thumbnail: a new geometric shape of that kind.
    void shapeChosen(eShapeType kind);
    // A sticker thumbnail: a new sticker showing that picture.
    void stampChosen(const QString& path);
    // A border thumbnail other than the marked one: the frame's new pattern.
    void borderChosen(int pattern);
    // A comparison thumbnail other than the marked one: the picture to compare with.
    void compareChosen(const tagLM_FInfo& info);
    // The close button inside the comparison picture.
    void compareCloseClicked();

private:
    using ClickHandler = void (LmDisplayChoosers::*)(LmThumbImage*);

    LmTableWidget* newTable(int rowSpacing);
    LmThumbImage* newThumb(LmTableWidget* table, int id, ClickHandler clicked);
    // The part of the comparison chooser for one list: its caption over its table.
    QVBoxLayout* comparePart(const char* captionId, LmTableWidget* table, const QList<tagLM_FInfo>& list,
                             ClickHandler clicked);
    // Makes the thumbnails of list from index from on, a batch now and the rest later.
    void addCompareThumbs(LmTableWidget* table, const QList<tagLM_FInfo>* list, ClickHandler clicked, int from);
    void compareClicked(LmThumbImage* thumb, const QList<tagLM_FInfo>& list);
    // Both folders are listed: the comparison chooser's parts go in.
    void fillCompareChooser();
    void showCompared(const QString& path, const QImage& picture);

    QWidget* host;
    QString samplesFrom;
    QString libraryFrom;
    LmTableWidget* shapeTable = nullptr;
    LmTableWidget* stampTable = nullptr;
    LmTableWidget* borderTable = nullptr;
    LmThumbImage* markedBorder = nullptr;
    QWidget* compareParts = nullptr;
    LmThumbImage* markedCompare = nullptr;
    QList<tagLM_FInfo> stamps;
    QList<tagLM_FInfo> samples;
    QList<tagLM_FInfo> library;
    QVBoxLayout* column = nullptr;
    LmImageWidget* columnPicture = nullptr;
    QLabel* columnCaption = nullptr;
    LmPictureOpener* opener = nullptr;
    LmPictureLister* sampleLister = nullptr;
    LmPictureLister* libraryLister = nullptr;
    bool samplesListed = false;
    bool libraryListed = false;
    QPointer<LmThumbLoader> loader;
    // The comparison thumbnails still read for, dropped when the choosers go.
    QSet<LmThumbImage*> compareThumbs;
    int cellsToMake = 0;
};

#endif
