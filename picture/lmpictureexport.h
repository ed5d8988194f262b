#ifndef LMPICTUREEXPORT_H
#define LMPICTUREEXPORT_H

#include "metadata/lmexiffile.h"

#include <QDateTime>
#include <QImage>
#include <QRectF>
#include <QString>

#include <functional>

class LmMImageWidget;
class QPrinter;
class QRect;
class QWidget;

// Where the annotated picture leaves the picture view: saved to a file, printed, or
// copied to the clipboard, always with the annotations burned in.
class LmPictureExport
{
public:
    using AskName = std::function<QString(QWidget* parent, const QString& suggestion)>;

    // The shown picture with the canvas's annotations burned in; null without a picture.
    static QImage annotated(const LmMImageWidget& imageWidget);

    // The folder and the name the live save proposes.
    static QString pictureFolder();
    static QString suggestedName();
    // A name from the save dialog: one without a suffix is a JPEG.
    static QString withDefaultSuffix(const QString& name);
    // The live save's file name, asked through ask (the save dialog when it is empty)
    // after the picture folder is made; empty means cancelled.
    static QString askSaveName(QWidget* parent, const AskName& ask);
    static QString dialogSaveName(QWidget* parent, const QString& suggestion);

    struct SaveOptions
    {
        // A live picture gets its thumbnail; a picture saved over gets none.
        bool thumbnail = false;
        // Saving over a picture keeps what it carried, less what the save makes untrue.
        bool keepMetadata = false;
        // When the picture was frozen: the date it was taken.
        QDateTime frozen;
        // How long the parts of a save took, in nanoseconds, when given.
        struct Parts
        {
            qint64 encode = 0;   // the picture, on the calling thread
            qint64 metadata = 0; // the metadata and thumbnail, on the second thread
            qint64 waited = 0;   // for the second thread once the picture was encoded
            qint64 splice = 0;   // the metadata put into the encoded bytes, and checked
            qint64 write = 0;    // the safe write, synced
        };
        Parts* parts = nullptr;
    };
    // How a save went; whatever failed, the file is as it was.
    enum class SaveResult { Saved, Failed, FolderReadOnly, DiskFull };
    // Writes burned to name with its metadata.
    static SaveResult save(const QImage& burned, const QString& name, const SaveOptions& options);
    // Everything the Exif, IPTC and XMP of the file a save writes carry, made here alone:
    // the replaced picture's own when options keep it, the saved picture's facts and its
    // thumbnail. container: the format the picture is written in.
    static LmExifFile::Metadata saveMetadata(const QImage& burned, const QString& name,
                                             const SaveOptions& options, LmExifFile::Container container);
    // The program and its version, as saved pictures name them.
    static QString software();
    // What a failed write's system error number says of the failure.
    static SaveResult failureOf(int systemError);

    // Where a picture of size picture lies on a page of size page: as large as fits,
    // centred, aspect kept.
    static QRectF printRect(const QSizeF& page, const QSizeF& picture);
    // Paints picture onto one page of printer.
    static void paintPage(QPrinter* printer, const QImage& picture);
    // What a print of picture is called: its shown name without control characters, or
    // the program's for a picture without one (a live picture).
    static QString printTitle(const QString& shownName);
    // The PDF that "Print to File" proposes for a print called title: in the picture
    // folder, named after it.
    static QString printFileName(const QString& title);
    // The job named title, made by the program, the page turned like the picture, "Print
    // to File" proposing printFileName; what the printer prints to is left as it was.
    static void preparePrinter(QPrinter& printer, const QImage& picture, const QString& title);
    // The print preview of picture, modal over parent; shownName as for printTitle.
    static void print(QWidget* parent, const QImage& picture, const QString& shownName);

    // Puts the part of burned inside rect on the clipboard; nothing when they miss.
    static void copy(const QImage& burned, const QRect& rect);
};

#endif
