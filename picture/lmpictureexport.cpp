#include "picture/lmpictureexport.h"

#include "annotation/lmexifmanager.h"
#include "annotation/lmmeasurewidget.h"
#include "core/lmprojectinfo.h"
#include "metadata/lmsavemetadata.h"
#include "picture/lmimagewriter.h"
#include "picture/lmmimagewidget.h"
#include "picture/lmpicturefolder.h"
#include "picture/lmthumbmanager.h"

#include <QApplication>
#include <QClipboard>
#include <QColorSpace>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>

namespace {

const QString kSaveFilter = QStringLiteral("*.JPG");
const QString kProgramName = QStringLiteral("Scopora");
const QString kDefaultSuffix = QStringLiteral("JPG");

bool hasSavedDensity(const QImage& image)
{
    return image.dotsPerMeterX() == LmSaveMetadata::kDotsPerMeter
        && image.dotsPerMeterY() == LmSaveMetadata::kDotsPerMeter;
}

// The density the picture states when written is fixed, not the screen's.
void setSavedDensity(QImage* image)
{
    image->setDotsPerMeterX(LmSaveMetadata::kDotsPerMeter);
    image->setDotsPerMeterY(LmSaveMetadata::kDotsPerMeter);
}

// The format the encoder writes for a name, as far as the metadata cares.
LmExifFile::Container containerOf(const QString& name)
{
    const QByteArray format = LmImageWriter::formatOf(name);
    if (format == "jpg" || format == "jpeg")
        return LmExifFile::Container::Jpeg;
    if (format == "png")
        return LmExifFile::Container::Png;
    if (format == "tif" || format == "tiff")
        return LmExifFile::Container::Tiff;
    return LmExifFile::Container::Other;
}

// The picture without its texts when it is written as a JPEG: the same pixels, not copied,
// with the same density and colour space.
QImage withoutTexts(const QImage& picture, LmExifFile::Container container)
{
    if (container != LmExifFile::Container::Jpeg || picture.isNull() || picture.textKeys().isEmpty())
        return picture;
    QImage bare(picture.constBits(), picture.width(), picture.height(), picture.bytesPerLine(),
                picture.format());
    bare.setDotsPerMeterX(picture.dotsPerMeterX());
    bare.setDotsPerMeterY(picture.dotsPerMeterY());
    bare.setColorSpace(picture.colorSpace());
    bare.setColorTable(picture.colorTable());
    return bare;
}

// Work on a thread of its own, always joined, also when the code beside it throws; done
// on the calling thread when no thread can be started.
class SideThread
{
public:
    template <typename F>
    explicit SideThread(F f)
    {
        try {
            thread = std::thread(f);
        } catch (const std::system_error&) {
            f();
        }
    }
    ~SideThread() { join(); }
    void join()
    {
        if (thread.joinable())
            thread.join();
    }

private:
    std::thread thread;
};

} // namespace

QImage LmPictureExport::annotated(const LmMImageWidget& imageWidget)
{
    QImage copy = imageWidget.fullImage();
    if (!copy.isNull()) {
        // Set while the copy is still its own, which spares copying its pixels again.
        setSavedDensity(&copy);
        LmExifManager::instance().burn(copy, imageWidget.measureWidget->getExifShapes());
    }
    return copy;
}

QString LmPictureExport::pictureFolder()
{
    return LmPictureFolder::libraryPath();
}

QString LmPictureExport::suggestedName()
{
    return QStringLiteral("%1/IMG_%2")
        .arg(pictureFolder(), QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")));
}

QString LmPictureExport::withDefaultSuffix(const QString& name)
{
    if (name.isEmpty())
        return name;
    // "leaf.cells" names no picture format, so it is a name with a dot in it, not a suffix.
    const QByteArray suffix = QFileInfo(name).suffix().toLower().toLatin1();
    if (!suffix.isEmpty() && QImageReader::supportedImageFormats().contains(suffix))
        return name;
    return name + QLatin1Char('.') + kDefaultSuffix;
}

QString LmPictureExport::dialogSaveName(QWidget* parent, const QString& suggestion)
{
    QFileDialog dialog(parent, QString(), suggestion, kSaveFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.selectNameFilter(kSaveFilter);
    // Some platform dialogs return the name as typed; JPEG is what the filter offers.
    dialog.setDefaultSuffix(kDefaultSuffix);
    dialog.selectFile(suggestion);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

QString LmPictureExport::askSaveName(QWidget* parent, const AskName& ask)
{
    const QString folder = pictureFolder();
    if (!QDir().mkpath(folder))
        qWarning() << "Picture folder cannot be made:" << folder;
    const QString suggestion = suggestedName();
    const QString name = ask ? ask(parent, suggestion) : dialogSaveName(parent, suggestion);
    return withDefaultSuffix(name);
}

QString LmPictureExport::software()
{
    return QStringLiteral("Scopora " SCOPORA_VERSION);
}

LmExifFile::Metadata LmPictureExport::saveMetadata(const QImage& burned, const QString& name,
                                                   const SaveOptions& options, LmExifFile::Container container)
{
    LmExifFile::Metadata metadata;
    // A file that is gone or unreadable simply has nothing to keep.
    if (options.keepMetadata && QFileInfo::exists(name))
        LmExifFile::readMetadata(name, &metadata);
    LmSaveMetadata::Facts facts;
    facts.size = burned.size();
    facts.saved = QDateTime::currentDateTime();
    facts.frozen = options.frozen.isValid() ? options.frozen : facts.saved;
    facts.software = software();
    facts.container = container;
    LmSaveMetadata::fill(&metadata, facts);
    if (options.thumbnail && !LmThumbManager::fitThumbnail(metadata.exif, burned))
        qWarning() << "Saved without a thumbnail:" << name;
    return metadata;
}

LmPictureExport::SaveResult LmPictureExport::failureOf(int systemError)
{
    switch (systemError) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: // no room for the file, as on a full disk
        return SaveResult::DiskFull;
    case EROFS:
    case EACCES:
    case EPERM:
        return SaveResult::FolderReadOnly;
    default:
        return SaveResult::Failed;
    }
}

LmPictureExport::SaveResult LmPictureExport::save(const QImage& burned, const QString& name,
                                                  const SaveOptions& options)
{
    SaveOptions::Parts ignored;
    SaveOptions::Parts& parts = options.parts ? *options.parts : ignored;
    QImage picture = burned;
    if (!picture.isNull() && !hasSavedDensity(picture))
        setSavedDensity(&picture);
    // The toolkit writes a JPEG's texts as a comment of its own ("Description: ...", cut
    // to a segment's length); the comment a picture keeps is its metadata's instead.
    const QImage bare = withoutTexts(picture, containerOf(name));
    // The metadata, thumbnail included, is made on a thread of its own while the picture
    // encodes; it goes into the encoded bytes, so the file is written once. The XMP
    // toolkit sets itself up on first use, which is done here, before the thread.
    const LmExifFile::Container expected = containerOf(name);
    const bool expectsMetadata = !picture.isNull() && expected != LmExifFile::Container::Other;
    if (expectsMetadata)
        Exiv2::XmpParser::initialize();
    LmExifFile::Metadata metadata;
    bool made = false;
    QByteArray encoded;
    {
        SideThread side([&] {
            if (!expectsMetadata)
                return;
            QElapsedTimer t;
            t.start();
            // Nothing may leave a thread; what failed is made again below, where it
            // reaches the caller.
            try {
                metadata = saveMetadata(picture, name, options, expected);
                made = true;
            } catch (const std::exception& e) {
                LmExifFile::logError(e);
            }
            parts.metadata = t.nsecsElapsed();
        });
        QElapsedTimer t;
        t.start();
        encoded = LmImageWriter::encode(bare, name);
        parts.encode = t.nsecsElapsed();
        t.start();
        side.join();
        parts.waited = t.nsecsElapsed();
    }
    QElapsedTimer t;
    t.start();
    const LmExifFile::Container container = LmExifFile::sniff(encoded.left(LmExifFile::kSniffSize));
    const bool hasMetadata = container == LmExifFile::Container::Jpeg
        || container == LmExifFile::Container::Png || container == LmExifFile::Container::Tiff;
    if (hasMetadata) {
        // The suffix named another format than the encoder wrote, or the thread failed.
        if (container != expected || !made)
            metadata = saveMetadata(picture, name, options, container);
        if (!LmExifFile::putMetadataBytes(&encoded, metadata)) {
            // The picture matters more than what it carried: it is saved with less.
            qWarning() << "Saved without the metadata it carried:" << name;
            SaveOptions fresh = options;
            fresh.keepMetadata = false;
            const LmExifFile::Metadata own = saveMetadata(picture, name, fresh, container);
            if (!options.keepMetadata || !LmExifFile::putMetadataBytes(&encoded, own))
                qWarning() << "Saved without metadata:" << name;
        }
    }
    parts.splice = t.nsecsElapsed();
    t.start();
    int systemError = 0;
    const bool written = LmImageWriter::writeBytes(encoded, name, &systemError);
    parts.write = t.nsecsElapsed();
    if (!written) {
        qWarning().nospace() << "Save failed; the drawing stays: " << name << " ("
                             << (systemError ? std::strerror(systemError) : "no system error") << ")";
        return failureOf(systemError);
    }
    return SaveResult::Saved;
}

QRectF LmPictureExport::printRect(const QSizeF& page, const QSizeF& picture)
{
    const double W = page.width();
    const double H = page.height();
    if (W <= 0 || H <= 0 || picture.width() <= 0 || picture.height() <= 0)
        return QRectF();
    const QSizeF drawn = picture.scaled(page, Qt::KeepAspectRatio);
    const double w = drawn.width();
    const double h = drawn.height();
    return QRectF((W - w) * 0.5, (H - h) * 0.5, w, h);
}

void LmPictureExport::paintPage(QPrinter* printer, const QImage& picture)
{
    QPainter painter;
    if (!printer || !painter.begin(printer)) {
        qWarning() << "Printing failed: the printer cannot be painted on";
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect viewport = painter.viewport();
    painter.drawImage(printRect(viewport.size(), picture.size()), picture);
    painter.end();
}

QString LmPictureExport::printTitle(const QString& shownName)
{
    // Line breaks and tabs become blanks; other control characters, which the file name
    // made from the title would not take either, are dropped.
    QString kept;
    for (const QChar c : shownName.simplified()) {
        if (c.category() != QChar::Other_Control)
            kept += c;
    }
    const QString name = kept.simplified();
    return name.isEmpty() ? kProgramName : name;
}

QString LmPictureExport::printFileName(const QString& title)
{
    // A name is no path: separators and a leading dot would put the file elsewhere or
    // hide it, control characters have no place in a file name.
    QString base;
    for (const QChar c : title) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            base += QLatin1Char('_');
        else
            base += c;
    }
    while (base.startsWith(QLatin1Char('.')))
        base.remove(0, 1);
    if (base.trimmed().isEmpty())
        base = kProgramName;
    return QDir(pictureFolder()).filePath(base + QStringLiteral(".pdf"));
}

void LmPictureExport::preparePrinter(QPrinter& printer, const QImage& picture, const QString& title)
{
    printer.setDocName(title);
    printer.setCreator(kProgramName);
    printer.setPageOrientation(picture.width() > picture.height() ? QPageLayout::Landscape
                                                                 : QPageLayout::Portrait);
    // Naming a PDF makes the printer write to it; the print dialog offers the name for
    // "Print to File" and clears it when a real printer is chosen there. So a printer
    // stays the printer it was, with the proposal beside it.
    const QPrinter::OutputFormat format = printer.outputFormat();
    printer.setOutputFileName(printFileName(title));
    if (printer.outputFormat() != format)
        printer.setOutputFormat(format);
}

void LmPictureExport::print(QWidget* parent, const QImage& picture, const QString& shownName)
{
    QPrinter printer(QPrinter::ScreenResolution);
    preparePrinter(printer, picture, printTitle(shownName));
    QPrintPreviewDialog dialog(&printer, parent);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [picture](QPrinter* target) { paintPage(target, picture); });
    dialog.exec();
}

void LmPictureExport::copy(const QImage& burned, const QRect& rect)
{
    const QRect region = rect.intersected(burned.rect());
    if (region.isEmpty())
        return;
    QApplication::clipboard()->setImage(burned.copy(region), QClipboard::Clipboard);
}
