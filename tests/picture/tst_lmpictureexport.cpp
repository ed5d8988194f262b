#include "picture/lmpictureexport.h"

#include "metadata/lmsavemetadata.h"
#include "picture/lmimagewriter.h"
#include "picture/lmthumbmanager.h"

#include "tests/picture/exiftoolcheck.h"
#include "tests/picture/exiv2testlog.h"

#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

#include "metadata/lmexiv2compat.h"

#include <cerrno>
#include <map>
#include <string>

namespace {

QImage ramp(const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    return image;
}

std::string exifValue(const Exiv2::ExifData& exif, const char* key)
{
    const auto it = exif.findKey(Exiv2::ExifKey(key));
    return it == exif.end() ? std::string() : it->toString();
}

LmExifFile::Metadata metadataOf(const QString& path)
{
    LmExifFile::Metadata m;
    auto image = Exiv2::ImageFactory::open(path.toStdString());
    image->readMetadata();
    m.exif = image->exifData();
    m.iptc = image->iptcData();
    m.xmp = image->xmpData();
    return m;
}

// A camera picture lying on its side (Orientation 6) with what cameras and photo
// programs store: camera Exif with a thumbnail and a position, IPTC credits, XMP. An
// untidy one also has what some programs leave behind: a JPEG IFD0 with the TIFF
// picture size, a position without its version.
void writeCameraPicture(const QString& path, bool untidy)
{
    QVERIFY(ramp(QSize(320, 240)).save(path, "JPG", 90));
    auto file = Exiv2::ImageFactory::open(path.toStdString());
    file->readMetadata();
    Exiv2::ExifData& exif = file->exifData();
    exif["Exif.Image.Make"] = "Brenlow";
    exif["Exif.Image.Model"] = "Classroom scope";
    exif["Exif.Image.Orientation"] = uint16_t(6);
    exif["Exif.Image.XResolution"] = Exiv2::URational(300, 1);
    exif["Exif.Image.YResolution"] = Exiv2::URational(300, 1);
    exif["Exif.Image.ResolutionUnit"] = uint16_t(2);
    exif["Exif.Image.Software"] = "Scope firmware 2.1";
    exif["Exif.Image.DateTime"] = "2024:01:02 10:20:30";
    exif["Exif.Image.Artist"] = "Year 4";
    exif["Exif.Image.Copyright"] = "Brenlow School";
    exif["Exif.Image.YCbCrPositioning"] = uint16_t(2);
    Exiv2::DataValue version(Exiv2::undefined);
    version.read("48 50 51 48");
    exif["Exif.Photo.ExifVersion"] = version;
    Exiv2::DataValue flashpix(Exiv2::undefined);
    flashpix.read("48 49 48 48");
    exif["Exif.Photo.FlashpixVersion"] = flashpix;
    Exiv2::DataValue components(Exiv2::undefined);
    components.read("1 2 3 0");
    exif["Exif.Photo.ComponentsConfiguration"] = components;
    exif["Exif.Photo.ExposureTime"] = Exiv2::URational(1, 60);
    exif["Exif.Photo.FNumber"] = Exiv2::URational(28, 10);
    exif["Exif.Photo.ISOSpeedRatings"] = uint16_t(200);
    exif["Exif.Photo.DateTimeOriginal"] = "2024:01:02 10:20:30";
    exif["Exif.Photo.DateTimeDigitized"] = "2024:01:02 10:20:30";
    exif["Exif.Photo.ColorSpace"] = uint16_t(1);
    exif["Exif.Photo.PixelXDimension"] = uint32_t(320);
    exif["Exif.Photo.PixelYDimension"] = uint32_t(240);
    if (!untidy) {
        Exiv2::DataValue gps(Exiv2::unsignedByte);
        gps.read("2 2 0 0");
        exif["Exif.GPSInfo.GPSVersionID"] = gps;
    } else {
        exif["Exif.Image.ImageWidth"] = uint32_t(320);
        exif["Exif.Image.ImageLength"] = uint32_t(240);
    }
    exif["Exif.GPSInfo.GPSLatitudeRef"] = "N";
    exif["Exif.GPSInfo.GPSLatitude"] = "51/1 30/1 0/1";
    QByteArray thumb;
    {
        QBuffer buffer(&thumb);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(ramp(QSize(160, 120)).save(&buffer, "JPG", 80));
    }
    Exiv2::ExifThumb(exif).setJpegThumbnail(reinterpret_cast<const Exiv2::byte*>(thumb.constData()),
                                            long(thumb.size()), Exiv2::URational(72, 1),
                                            Exiv2::URational(72, 1), 2);
    Exiv2::IptcData& iptc = file->iptcData();
    iptc["Iptc.Envelope.CharacterSet"] = "\x1b%G"; // UTF-8
    iptc["Iptc.Application2.Credit"] = "Brenlow School";
    iptc["Iptc.Application2.Copyright"] = "(c) Brenlow";
    iptc["Iptc.Application2.Caption"] = "Onion skin, 40x";
    Exiv2::StringValue keyword;
    keyword.read("cells");
    iptc.add(Exiv2::IptcKey("Iptc.Application2.Keywords"), &keyword);
    keyword.read("onion");
    iptc.add(Exiv2::IptcKey("Iptc.Application2.Keywords"), &keyword);
    Exiv2::XmpData& xmp = file->xmpData();
    xmp["Xmp.dc.title"] = "lang=x-default Onion skin";
    xmp["Xmp.photoshop.Credit"] = "Brenlow School";
    xmp["Xmp.xmp.Rating"] = "3";
    xmp["Xmp.tiff.Orientation"] = "6";
    xmp["Xmp.exif.PixelXDimension"] = "320";
    xmp["Xmp.exif.PixelYDimension"] = "240";
    file->writeMetadata();
}

} // namespace

class tst_LmPictureExport : public QObject
{
    Q_OBJECT
private slots:
    void init() { Exiv2TestLog::start(); }
    void cleanup() { Exiv2TestLog::stop(); }
    void liveSave_data();
    void liveSave();
    void savedOverKeepsWhatItCarried_data();
    void savedOverKeepsWhatItCarried();
    void overfullMetadataStillSaves();
    void splicedAsTheLibraryWrites_data();
    void splicedAsTheLibraryWrites();
    void failureReasons_data();
    void failureReasons();
};

void tst_LmPictureExport::liveSave_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("jpeg") << QStringLiteral("IMG_1.JPG");
    QTest::newRow("png") << QStringLiteral("IMG_2.png");
    QTest::newRow("tiff") << QStringLiteral("IMG_3.tiff");
}

// A new picture states when it was frozen, the program, its size and a fixed density.
void tst_LmPictureExport::liveSave()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QImage picture = ramp(QSize(640, 480));
    picture.setDotsPerMeterX(3937); // a 100-dpi screen's
    picture.setDotsPerMeterY(3937);
    LmPictureExport::SaveOptions options;
    options.thumbnail = true;
    options.frozen = QDateTime(QDate(2023, 5, 6), QTime(7, 8, 9));
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    QCOMPARE(LmPictureExport::save(picture, path, options), LmPictureExport::SaveResult::Saved);

    const LmExifFile::Metadata saved = metadataOf(path);
    QCOMPARE(exifValue(saved.exif, "Exif.Photo.DateTimeOriginal"), std::string("2023:05:06 07:08:09"));
    QCOMPARE(exifValue(saved.exif, "Exif.Photo.DateTimeDigitized"), std::string("2023:05:06 07:08:09"));
    const QDateTime written = QDateTime::fromString(
        QString::fromStdString(exifValue(saved.exif, "Exif.Image.DateTime")), QStringLiteral("yyyy:MM:dd hh:mm:ss"));
    QVERIFY(written >= before.addSecs(-1) && written <= QDateTime::currentDateTime().addSecs(1));
    QCOMPARE(exifValue(saved.exif, "Exif.Image.Software"), std::string("Scopora " SCOPORA_VERSION));
    QCOMPARE(exifValue(saved.exif, "Exif.Image.Orientation"), std::string("1"));
    QCOMPARE(exifValue(saved.exif, "Exif.Photo.PixelXDimension"), std::string("640"));
    QCOMPARE(exifValue(saved.exif, "Exif.Photo.PixelYDimension"), std::string("480"));
    QCOMPARE(exiftoolValue(path, QStringLiteral("IFD0:XResolution")), QStringLiteral("72"));
    QCOMPARE(exiftoolValue(path, QStringLiteral("IFD1:XResolution")), QStringLiteral("72"));
    QCOMPARE(exiftoolValue(path, QStringLiteral("ColorSpace")), QStringLiteral("sRGB"));
    QCOMPARE(storedThumbnail(path).size(), QSize(216, 162));
    if (LmImageWriter::formatOf(path) == "jpg") {
        QCOMPARE(exiftoolValue(path, QStringLiteral("JFIF:XResolution")), QStringLiteral("72"));
        const QStringList warnings = exiftoolWarnings(path);
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
    } else {
        // The library stores a PNG's Exif in a text chunk, which exiftool calls non-standard.
        QCOMPARE(QImageReader(path).read().dotsPerMeterX(), LmSaveMetadata::kDotsPerMeter);
    }
    QVERIFY(Exiv2TestLog::lines().isEmpty());
}

void tst_LmPictureExport::savedOverKeepsWhatItCarried_data()
{
    QTest::addColumn<bool>("untidy");
    QTest::newRow("camera picture") << false;
    QTest::newRow("untidy camera picture") << true;
}

// Saving over keeps the picture's Exif, IPTC and XMP but for its thumbnail, its turn
// (the pixels are upright now) and its size.
void tst_LmPictureExport::savedOverKeepsWhatItCarried()
{
    QFETCH(bool, untidy);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("camera.jpg"));
    writeCameraPicture(path, untidy);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(exiftoolWarnings(path).isEmpty(), !untidy); // the fixture is what it claims
    const LmExifFile::Metadata original = metadataOf(path);
    QVERIFY(!storedThumbnailBytes(path).isEmpty());

    // The picture as shown: turned upright, so its sides swap.
    const QImage upright = ramp(QSize(240, 320));
    LmPictureExport::SaveOptions options;
    options.keepMetadata = true;
    options.frozen = QDateTime(QDate(2025, 1, 1), QTime(9, 0, 0));
    QCOMPARE(LmPictureExport::save(upright, path, options), LmPictureExport::SaveResult::Saved);

    const LmExifFile::Metadata saved = metadataOf(path);
    const std::map<std::string, std::string> changed = {
        {"Exif.Image.Orientation", "1"},
        {"Exif.Image.XResolution", "72/1"},
        {"Exif.Image.YResolution", "72/1"},
        {"Exif.Image.YCbCrPositioning", "1"},
        {"Exif.Image.Software", "Scopora " SCOPORA_VERSION},
        {"Exif.Photo.PixelXDimension", "240"},
        {"Exif.Photo.PixelYDimension", "320"}};
    for (const Exiv2::Exifdatum& d : original.exif) {
        const std::string key = d.key();
        if (d.groupName() == "Thumbnail" || key == "Exif.Image.DateTime" || key == "Exif.Image.ImageWidth"
            || key == "Exif.Image.ImageLength" || key == "Exif.Image.ExifTag" || key == "Exif.Image.GPSTag")
            continue;
        const auto wanted = changed.find(key);
        QVERIFY2(exifValue(saved.exif, key.c_str()) == (wanted == changed.end() ? d.toString() : wanted->second),
                 key.c_str());
    }
    QVERIFY(exifValue(saved.exif, "Exif.Image.ImageWidth").empty()); // no TIFF size in a JPEG
    QCOMPARE(exifValue(saved.exif, "Exif.Photo.DateTimeOriginal"), std::string("2024:01:02 10:20:30"));
    QVERIFY(exifValue(saved.exif, "Exif.Image.DateTime") != "2024:01:02 10:20:30");
    QVERIFY(storedThumbnailBytes(path).isEmpty());
    for (auto it = saved.exif.begin(); it != saved.exif.end(); ++it)
        QVERIFY2(it->groupName() != "Thumbnail", it->key().c_str());

    QCOMPARE(saved.iptc.count(), original.iptc.count());
    auto was = original.iptc.begin();
    for (auto now = saved.iptc.begin(); now != saved.iptc.end(); ++now, ++was) {
        QCOMPARE(now->key(), was->key());
        QCOMPARE(now->toString(), was->toString());
    }
    QCOMPARE(saved.xmp.count(), original.xmp.count());
    for (const Exiv2::Xmpdatum& d : original.xmp) {
        const auto now = saved.xmp.findKey(Exiv2::XmpKey(d.key()));
        QVERIFY2(now != saved.xmp.end(), d.key().c_str());
        const std::string expected = d.key() == "Xmp.tiff.Orientation" ? "1"
            : d.key() == "Xmp.exif.PixelXDimension"                    ? "240"
            : d.key() == "Xmp.exif.PixelYDimension"                    ? "320"
                                                                       : d.toString();
        QCOMPARE(now->toString(), expected);
    }
    // Other programs read it upright, at its new size, with nothing to warn of.
    QCOMPARE(exiftoolValue(path, QStringLiteral("Orientation")), QStringLiteral("Horizontal (normal)"));
    QCOMPARE(exiftoolValue(path, QStringLiteral("ImageSize")), QStringLiteral("240x320"));
    const QStringList warnings = exiftoolWarnings(path);
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
    QVERIFY(Exiv2TestLog::lines().isEmpty());
}

// A picture whose own Exif leaves no room for the saved picture's is still saved, with
// a complete block of its own.
void tst_LmPictureExport::overfullMetadataStillSaves()
{
    Exiv2TestLog::stop(); // the warnings are looked for here
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("full.jpg"));
    QVERIFY(ramp(QSize(320, 240)).save(path, "JPG", 90));
    {
        auto file = Exiv2::ImageFactory::open(path.toStdString());
        file->readMetadata();
        file->exifData()["Exif.Image.Artist"] = "Year 4";
        file->exifData()["Exif.Photo.UserComment"] = "charset=Ascii " + std::string(65300, 'u');
        file->writeMetadata();
    }
    // The fixture's Exif fits, just.
    QVERIFY(!exifValue(metadataOf(path).exif, "Exif.Photo.UserComment").empty());
    LmPictureExport::SaveOptions options;
    options.keepMetadata = true;
    options.frozen = QDateTime(QDate(2025, 2, 3), QTime(4, 5, 6));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Picture metadata: the write would lose")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Saved without the metadata it carried")));
    QCOMPARE(LmPictureExport::save(ramp(QSize(320, 240)), path, options), LmPictureExport::SaveResult::Saved);
    const LmExifFile::Metadata saved = metadataOf(path);
    QCOMPARE(exifValue(saved.exif, "Exif.Photo.DateTimeOriginal"), std::string("2025:02:03 04:05:06"));
    QVERIFY(exifValue(saved.exif, "Exif.Photo.UserComment").empty());
    const QStringList warnings = exiftoolWarnings(path);
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
}

void tst_LmPictureExport::splicedAsTheLibraryWrites_data()
{
    QTest::addColumn<bool>("over");
    QTest::addColumn<bool>("untidy");
    QTest::addColumn<QString>("comment");
    QTest::newRow("live picture") << false << false << QString();
    QTest::newRow("saved over a camera picture") << true << false << QString();
    QTest::newRow("saved over an untidy one") << true << true << QString();
    // The encoder writes the text as a comment segment, which the library moves.
    QTest::newRow("picture with a comment") << false << false << QStringLiteral("leaf");
}

// The metadata spliced into the encoder's bytes is what the Exif library writes for the
// same data, to the byte, and reads back whole: every entry, the thumbnail, the pixels.
void tst_LmPictureExport::splicedAsTheLibraryWrites()
{
    QFETCH(bool, over);
    QFETCH(bool, untidy);
    QFETCH(QString, comment);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture.jpg"));
    if (over) {
        writeCameraPicture(path, untidy);
        if (QTest::currentTestFailed())
            return;
    }
    QImage picture = ramp(QSize(640, 480));
    picture.setDotsPerMeterX(LmSaveMetadata::kDotsPerMeter);
    picture.setDotsPerMeterY(LmSaveMetadata::kDotsPerMeter);
    if (!comment.isEmpty())
        picture.setText(QStringLiteral("Description"), comment);
    const QByteArray encoded = LmImageWriter::encode(picture, path);
    LmPictureExport::SaveOptions options;
    options.thumbnail = !over;
    options.keepMetadata = over;
    options.frozen = QDateTime(QDate(2025, 1, 1), QTime(9, 0, 0));
    const LmExifFile::Metadata metadata =
        LmPictureExport::saveMetadata(picture, path, options, LmExifFile::Container::Jpeg);
    QCOMPARE(metadata.iptc.empty(), !over);
    QCOMPARE(metadata.xmp.empty(), !over);

    QByteArray spliced = encoded;
    QVERIFY(LmExifFile::putMetadataBytes(&spliced, metadata));
    QByteArray library = encoded;
    QVERIFY(LmExifFile::editMetadataBytes(&library, [&](LmExifFile::Metadata& m) { m = metadata; }));
    QCOMPARE(spliced.size(), library.size());
    QVERIFY(spliced == library);

    // Read back from the file by the library, as any reader would.
    QVERIFY(LmImageWriter::writeBytes(spliced, path));
    const LmExifFile::Metadata back = metadataOf(path);
    // Positions are computed on writing, and the library adds those of its directories.
    const auto entries = [](const Exiv2::ExifData& exif) {
        std::map<std::string, std::string> list;
        for (const Exiv2::Exifdatum& d : exif)
            if (d.key() != "Exif.Image.ExifTag" && d.key() != "Exif.Image.GPSTag"
                && d.key() != "Exif.Thumbnail.JPEGInterchangeFormat")
                list.emplace(d.key(), d.toString());
        return list;
    };
    QVERIFY(entries(metadata.exif).size() > 15);
    QVERIFY(entries(back.exif) == entries(metadata.exif));
    const Exiv2::DataBuf thumb = Exiv2::ExifThumbC(metadata.exif).copy();
    const QByteArray wantedThumb = LmExiv2::toByteArray(thumb);
    QCOMPARE(storedThumbnailBytes(path), wantedThumb);
    QCOMPARE(wantedThumb.isEmpty(), over);
    QCOMPARE(back.iptc.count(), metadata.iptc.count());
    QCOMPARE(back.xmp.count(), metadata.xmp.count());
    QCOMPARE(QImage::fromData(spliced), QImage::fromData(encoded));
    const QStringList warnings = exiftoolWarnings(path);
    QVERIFY2(warnings.isEmpty() || untidy, qPrintable(warnings.join(QLatin1Char('\n'))));
    QVERIFY(Exiv2TestLog::lines().isEmpty());
}

void tst_LmPictureExport::failureReasons_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("result");
    using R = LmPictureExport::SaveResult;
    QTest::newRow("disk full") << ENOSPC << int(R::DiskFull);
    QTest::newRow("quota used up") << EDQUOT << int(R::DiskFull);
    QTest::newRow("read-only memory stick") << EROFS << int(R::FolderReadOnly);
    QTest::newRow("no right to write") << EACCES << int(R::FolderReadOnly);
    QTest::newRow("folder is a file") << ENOTDIR << int(R::Failed);
    QTest::newRow("no system error") << 0 << int(R::Failed);
}

void tst_LmPictureExport::failureReasons()
{
    QFETCH(int, error);
    QFETCH(int, result);
    QCOMPARE(int(LmPictureExport::failureOf(error)), result);
}

QTEST_MAIN(tst_LmPictureExport)
#include "tst_lmpictureexport.moc"
