/*
 * Checks LmPictureExport against files read back with Exiv2 and exiftool. It covers saving a new
 * picture with fresh metadata, saving over a file while keeping its Exif, IPTC, XMP and comment
 * but updating its turn, size, density and program, falling back to a fresh block when the old
 * metadata will not fit, and mapping error numbers to save results. Local helpers build a
 * gradient, read a file's metadata and write a camera-like JPEG, and CameraPictures supplies maker
 * notes, ICC segments and extra XMP. Exiv2TestLog runs around each test so a test can require that
 * the library logged nothing, and most tests first confirm their fixture holds what it claims.
 */
#include "picture/lmpictureexport.h"

#include "metadata/lmsavemetadata.h"
#include "picture/lmimagewriter.h"
#include "picture/lmpicturereader.h"
#include "picture/lmthumbmanager.h"

#include "tests/picture/camerapictures.h"
#include "tests/picture/exiftoolcheck.h"
#include "tests/picture/exiv2testlog.h"

#include <QColorSpace>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include "metadata/lmexiv2compat.h"

#include <cerrno>
#include <map>
#include <string>

namespace {

QImage ramp(const QSize& size)
{
    // Each channel wraps at 256, so for example pixel (300, 2) is red 44, green 2 and blue 600 %
    // 256 = 88; a given size always gives the same picture.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    return image;
}

std::string exifValue(const Exiv2::ExifData& exif, const char* key)
{
    // A missing key and an empty value both give the empty string, which the tests rely on to
    // assert that a tag was dropped.
    const auto it = exif.findKey(Exiv2::ExifKey(key));
    return it == exif.end() ? std::string() : it->toString();
}

LmExifFile::Metadata metadataOf(const QString& path)
{
    LmExifFile::Metadata m;
    // Reads Exif, IPTC, XMP and the JPEG comment in one pass, the four parts that
    // LmExifFile::Metadata carries.
    auto image = Exiv2::ImageFactory::open(path.toStdString());
    image->readMetadata();
    m.exif = image->exifData();
    m.iptc = image->iptcData();
    m.xmp = image->xmpData();
    m.comment = image->comment();
    return m;
}

// A camera picture lying on its side (Orientation 6) with what cameras and photo
// programs store: camera Exif with a thumbnail and a position, IPTC credits, XMP. An
// untidy one also has what some programs leave behind: a JPEG IFD0 with the TIFF
// picture size, a position without its version.
void writeCameraPicture(const QString& path, bool untidy)
{
    // QVERIFY here returns only from this helper, so callers check QTest::currentTestFailed
    // afterwards.
    QVERIFY(ramp(QSize(320, 240)).save(path, "JPG", 90));
    // Reopened after the encoder wrote the JPEG, so the Exiv2 edits below are added to the
    // encoder's bytes.
    auto file = Exiv2::ImageFactory::open(path.toStdString());
    file->readMetadata();
    Exiv2::ExifData& exif = file->exifData();
    exif["Exif.Image.Make"] = "Brenlow";
    exif["Exif.Image.Model"] = "Classroom scope";
    // Saving over is expected to reset this to 1, because the saved pixels are upright.
    exif["Exif.Image.Orientation"] = uint16_t(6);
    exif["Exif.Image.XResolution"] = Exiv2::URational(300, 1);
    exif["Exif.Image.YResolution"] = Exiv2::URational(300, 1);
    exif["Exif.Image.ResolutionUnit"] = uint16_t(2);
    exif["Exif.Image.Software"] = "Scope firmware 2.1";
    exif["Exif.Image.DateTime"] = "2024:01:02 10:20:30";
    exif["Exif.Image.Artist"] = "Year 4";
    exif["Exif.Image.Copyright"] = "Brenlow School";
    exif["Exif.Image.YCbCrPositioning"] = uint16_t(2);
    // Undefined-type values are read from space-separated byte numbers.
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
    // Only the tidy fixture gets a GPS version; the untidy one instead carries IFD0 picture size
    // tags, and the test that uses it expects exiftool warnings for that form alone.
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
    // The thumbnail is a separately encoded 160x120 JPEG in the Thumbnail group, with its own
    // resolution, which saving over must remove.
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
    // add appends a second Keywords entry where operator[] would reuse the first, so the fixture
    // carries a repeated IPTC key whose order is compared later.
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
    // Nothing reaches the file until writeMetadata.
    file->writeMetadata();
}

} // namespace

class tst_LmPictureExport : public QObject
{
    Q_OBJECT
private slots:
    // Started before and stopped after every test, so lines() reports only what the library logged
    // during that test.
    void init() { Exiv2TestLog::start(); }
    void cleanup() { Exiv2TestLog::stop(); }
    void liveSave_data();
    void liveSave();
    void savedOverKeepsWhatItCarried_data();
    void savedOverKeepsWhatItCarried();
    void overfullMetadataStillSaves();
    void savedOverAsCamerasWriteThem_data();
    void savedOverAsCamerasWriteThem();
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
    // The picture claims a density other than the 72 that every resolution check below expects, so
    // the saved value cannot come from the picture.
    picture.setDotsPerMeterX(3937); // a 100-dpi screen's
    picture.setDotsPerMeterY(3937);
    LmPictureExport::SaveOptions options;
    options.thumbnail = true;
    options.frozen = QDateTime(QDate(2023, 5, 6), QTime(7, 8, 9));
    // Taken a second early, with another second of slack in the check below, because the written
    // DateTime has whole-second resolution.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    QCOMPARE(LmPictureExport::save(picture, path, options), LmPictureExport::SaveResult::Saved);

    const LmExifFile::Metadata saved = metadataOf(path);
    // Both the original and the digitized times come from options.frozen, not from the clock.
    QCOMPARE(exifValue(saved.exif, "Exif.Photo.DateTimeOriginal"), std::string("2023:05:06 07:08:09"));
    QCOMPARE(exifValue(saved.exif, "Exif.Photo.DateTimeDigitized"), std::string("2023:05:06 07:08:09"));
    const QDateTime written = QDateTime::fromString(
        QString::fromStdString(exifValue(saved.exif, "Exif.Image.DateTime")), QStringLiteral("yyyy:MM:dd hh:mm:ss"));
    QVERIFY(written >= before.addSecs(-1) && written <= QDateTime::currentDateTime().addSecs(1));
    QCOMPARE(exifValue(saved.exif, "Exif.Image.Software"), std::string("Scopora " SCOPORA_PROJECT_VERSION));
    // A new file is saved upright and must state orientation 1.
    QCOMPARE(exifValue(saved.exif, "Exif.Image.Orientation"), std::string("1"));
    QCOMPARE(exiftoolValue(path, QStringLiteral("ImageSize")), QStringLiteral("640x480"));
    // A TIFF states its size in IFD0 alone.
    const bool tiff = LmImageWriter::formatOf(path) == "tiff";
    QCOMPARE(exifValue(saved.exif, "Exif.Photo.PixelXDimension"), tiff ? std::string() : std::string("640"));
    QCOMPARE(exifValue(saved.exif, "Exif.Photo.PixelYDimension"), tiff ? std::string() : std::string("480"));
    QCOMPARE(exiftoolValue(path, QStringLiteral("IFD0:XResolution")), QStringLiteral("72"));
    QCOMPARE(exiftoolValue(path, QStringLiteral("IFD1:XResolution")), QStringLiteral("72"));
    QCOMPARE(exiftoolValue(path, QStringLiteral("ColorSpace")), QStringLiteral("sRGB"));
    // The stored thumbnail for a 640x480 picture is expected at 216x162, keeping the same 4:3
    // shape.
    QCOMPARE(storedThumbnail(path).size(), QSize(216, 162));
    if (LmImageWriter::formatOf(path) == "jpg")
        QCOMPARE(exiftoolValue(path, QStringLiteral("JFIF:XResolution")), QStringLiteral("72"));
    if (LmImageWriter::formatOf(path) != "png") {
        const QStringList warnings = exiftoolWarnings(path);
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
    } else {
        // The library stores a PNG's Exif in a text chunk, which exiftool calls non-standard.
        QCOMPARE(QImageReader(path).read().dotsPerMeterX(), LmSaveMetadata::kDotsPerMeter);
    }
    // Any Exiv2 message logged during the save fails the test.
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
    // A QVERIFY failure inside writeCameraPicture only ends that helper, so the test stops here
    // instead of running on a broken fixture.
    if (QTest::currentTestFailed())
        return;
    // The untidy fixture must draw exiftool warnings and the tidy one none, or the rows would not
    // test what they say.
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
    // Values expected after saving over, as Exiv2 prints them; every other original entry must
    // come back unchanged.
    const std::map<std::string, std::string> changed = {
        {"Exif.Image.Orientation", "1"},
        {"Exif.Image.XResolution", "72/1"},
        {"Exif.Image.YResolution", "72/1"},
        {"Exif.Image.YCbCrPositioning", "1"},
        {"Exif.Image.Software", "Scopora " SCOPORA_PROJECT_VERSION},
        {"Exif.Photo.PixelXDimension", "240"},
        {"Exif.Photo.PixelYDimension", "320"}};
    for (const Exiv2::Exifdatum& d : original.exif) {
        const std::string key = d.key();
        // Skipped are the thumbnail group and the IFD0 size, which must go; DateTime, rewritten at
        // save time; and the pointers to the Exif and GPS directories, whose values are offsets
        // recomputed on each write.
        if (d.groupName() == "Thumbnail" || key == "Exif.Image.DateTime" || key == "Exif.Image.ImageWidth"
            || key == "Exif.Image.ImageLength" || key == "Exif.Image.ExifTag" || key == "Exif.Image.GPSTag")
            continue;
        const auto wanted = changed.find(key);
        // A key missing after the save reads as the empty string and fails against its original
        // value, with the key named in the failure.
        QVERIFY2(exifValue(saved.exif, key.c_str()) == (wanted == changed.end() ? d.toString() : wanted->second),
                 key.c_str());
    }
    QVERIFY(exifValue(saved.exif, "Exif.Image.ImageWidth").empty()); // no TIFF size in a JPEG
    QCOMPARE(exifValue(saved.exif, "Exif.Photo.DateTimeOriginal"), std::string("2024:01:02 10:20:30"));
    // DateTime is rewritten on saving over, while DateTimeOriginal above keeps the camera's time.
    QVERIFY(exifValue(saved.exif, "Exif.Image.DateTime") != "2024:01:02 10:20:30");
    // Neither the thumbnail bytes nor any Thumbnail-group tag may survive, since they would show
    // the old pixels.
    QVERIFY(storedThumbnailBytes(path).isEmpty());
    for (auto it = saved.exif.begin(); it != saved.exif.end(); ++it)
        QVERIFY2(it->groupName() != "Thumbnail", it->key().c_str());

    // Counts match first, so the paired walk below never runs past the original's entries; IPTC is
    // compared in order, which also checks that the two Keywords entries keep theirs.
    QCOMPARE(saved.iptc.count(), original.iptc.count());
    auto was = original.iptc.begin();
    for (auto now = saved.iptc.begin(); now != saved.iptc.end(); ++now, ++was) {
        QCOMPARE(now->key(), was->key());
        QCOMPARE(now->toString(), was->toString());
    }
    QCOMPARE(saved.xmp.count(), original.xmp.count());
    // XMP is compared by key, with the orientation and pixel sizes expected to follow the new
    // upright picture.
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
        // A user comment of 65300 characters brings the Exif block close to the 65535-byte limit
        // of a JPEG segment, leaving no room for the entries the save adds.
        file->exifData()["Exif.Photo.UserComment"] = "charset=Ascii " + std::string(65300, 'u');
        file->writeMetadata();
    }
    // The fixture's Exif fits, just.
    QVERIFY(!exifValue(metadataOf(path).exif, "Exif.Photo.UserComment").empty());
    LmPictureExport::SaveOptions options;
    options.keepMetadata = true;
    options.frozen = QDateTime(QDate(2025, 2, 3), QTime(4, 5, 6));
    // Each warning must be emitted, or Qt Test fails the test; together they mark the refused
    // write and the fallback to fresh metadata.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Picture metadata: the write would lose")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Saved without the metadata it carried")));
    QCOMPARE(LmPictureExport::save(ramp(QSize(320, 240)), path, options), LmPictureExport::SaveResult::Saved);
    const LmExifFile::Metadata saved = metadataOf(path);
    // The frozen time in DateTimeOriginal shows that the fresh block was written, and the empty
    // comment shows that the carried block was dropped.
    QCOMPARE(exifValue(saved.exif, "Exif.Photo.DateTimeOriginal"), std::string("2025:02:03 04:05:06"));
    QVERIFY(exifValue(saved.exif, "Exif.Photo.UserComment").empty());
    const QStringList warnings = exiftoolWarnings(path);
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
}

namespace {

// What a picture from elsewhere holds besides its camera's Exif.
enum class Extra { None, WindowsRating, Comment, LongComment, AdobeRgb, AdobeRgbOnItsSide, ScannerTiff };

} // namespace

// Custom types used as data columns must be declared to Qt's meta-type system for addColumn and
// QFETCH.
Q_DECLARE_METATYPE(CameraPictures::Tags)
Q_DECLARE_METATYPE(Extra)

void tst_LmPictureExport::savedOverAsCamerasWriteThem_data()
{
    QTest::addColumn<QString>("make");
    QTest::addColumn<QString>("model");
    // Maker tags pair a tag name with the value the fixture stores. A value starting with "preview
    // " names, after those eight characters, the length tag belonging to an offset tag, and both
    // tags are expected to vanish on saving over.
    QTest::addColumn<CameraPictures::Tags>("makerTags");
    QTest::addColumn<Extra>("extra");
    using T = CameraPictures::Tags;
    // One row per maker-note layout the Exif library writes.
    QTest::newRow("Canon") << "Canon" << "Canon EOS 40D"
                           << T{{"Exif.Canon.ImageType", "Canon EOS 40D"}, {"Exif.Canon.FirmwareVersion", "Firmware 1.0.3"},
                                {"Exif.Canon.OwnerName", "Brenlow School"}, {"Exif.Canon.ModelID", "2147484041"},
                                {"Exif.CanonCs.Macro", "2"}, {"Exif.CanonCs.Quality", "5"}}
                           << Extra::None;
    QTest::newRow("Nikon, type 1") << "NIKON" << "E950"
                                   << T{{"Exif.Nikon1.Quality", "FINE"}, {"Exif.Nikon1.WhiteBalance", "AUTO"}}
                                   << Extra::None;
    QTest::newRow("Nikon, type 2") << "NIKON" << "E990"
                                   << T{{"Exif.Nikon2.Quality", "2"}, {"Exif.Nikon2.WhiteBalance", "1"}}
                                   << Extra::None;
    QTest::newRow("Nikon, type 3") << "NIKON CORPORATION" << "NIKON D300S"
                                   << T{{"Exif.Nikon3.Quality", "FINE"}, {"Exif.Nikon3.WhiteBalance", "AUTO"},
                                        {"Exif.Nikon3.ISOSpeed", "0 200"}}
                                   << Extra::None;
    QTest::newRow("Olympus") << "OLYMPUS OPTICAL CO.,LTD" << "C2020Z"
                             << T{{"Exif.Olympus.Quality", "2"}, {"Exif.Olympus.Macro", "0"}} << Extra::None;
    QTest::newRow("OM System") << "OM Digital Solutions" << "OM-1"
                               << T{{"Exif.Olympus2.Quality", "2"}, {"Exif.Olympus2.Macro", "0"}} << Extra::None;
    QTest::newRow("Pentax") << "PENTAX Corporation" << "PENTAX K10D"
                            << T{{"Exif.Pentax.Quality", "2"}, {"Exif.Pentax.Flash", "1"}} << Extra::None;
    QTest::newRow("Sony, type 1") << "SONY" << "DSC-W7"
                                  << T{{"Exif.Sony1.Quality", "2"}, {"Exif.Sony1.WhiteBalance", "16"}} << Extra::None;
    QTest::newRow("Sony, type 2") << "SONY" << "DSLR-A100"
                                  << T{{"Exif.Sony2.Quality", "2"}, {"Exif.Sony2.WhiteBalance", "16"}} << Extra::None;
    QTest::newRow("Panasonic") << "Panasonic" << "DMC-FZ5"
                               << T{{"Exif.Panasonic.Quality", "2"}, {"Exif.Panasonic.WhiteBalance", "1"}}
                               << Extra::None;
    QTest::newRow("Sigma") << "SIGMA" << "SIGMA SD10"
                           << T{{"Exif.Sigma.SerialNumber", "1000123"}, {"Exif.Sigma.DriveMode", "SINGLE"}}
                           << Extra::None;
    QTest::newRow("Fujifilm") << "FUJIFILM" << "FinePix S5000"
                              << T{{"Exif.Fujifilm.Quality", "NORMAL "}, {"Exif.Fujifilm.Sharpness", "3"}}
                              << Extra::None;
    QTest::newRow("Minolta") << "KONICA MINOLTA" << "DiMAGE A2"
                             << T{{"Exif.Minolta.Quality", "2"}, {"Exif.Minolta.ImageStabilization", "1"}}
                             << Extra::None;
    QTest::newRow("Samsung") << "SAMSUNG" << "NX100"
                             << T{{"Exif.Samsung2.FirmwareName", "GH01"}, {"Exif.Samsung2.LensType", "3"}}
                             << Extra::None;
    QTest::newRow("Casio") << "CASIO COMPUTER CO.,LTD." << "EX-Z750"
                           << T{{"Exif.Casio2.QualityMode", "1"}, {"Exif.Casio2.WhiteBalance", "0"}}
                           << Extra::None;
    // Previews kept inside the maker note show the replaced pixels: they go, the rest stays.
    QTest::newRow("Nikon with its preview")
        << "NIKON CORPORATION" << "NIKON D800"
        << T{{"Exif.Nikon3.Quality", "FINE"},
             {"Exif.NikonPreview.JPEGInterchangeFormat", "preview Exif.NikonPreview.JPEGInterchangeFormatLength"}}
        << Extra::None;
    QTest::newRow("Minolta with its thumbnail")
        << "KONICA MINOLTA" << "DiMAGE A2"
        << T{{"Exif.Minolta.Quality", "2"}, {"Exif.Minolta.ThumbnailOffset", "preview Exif.Minolta.ThumbnailLength"}}
        << Extra::None;
    QTest::newRow("Pentax with its preview")
        << "PENTAX Corporation" << "PENTAX K10D"
        << T{{"Exif.Pentax.Quality", "2"}, {"Exif.Pentax.PreviewOffset", "preview Exif.Pentax.PreviewLength"}}
        << Extra::None;
    // The rows with extras share one small maker note, so only the extra differs between them.
    const T canon{{"Exif.Canon.OwnerName", "Brenlow School"}};
    QTest::newRow("rated in Windows") << "Canon" << "Canon EOS 6D" << canon << Extra::WindowsRating;
    QTest::newRow("with a comment") << "Canon" << "Canon EOS 6D" << canon << Extra::Comment;
    QTest::newRow("with the longest comment") << "Canon" << "Canon EOS 6D" << canon << Extra::LongComment;
    QTest::newRow("Adobe RGB") << "Canon" << "Canon EOS 6D" << canon << Extra::AdobeRgb;
    QTest::newRow("Adobe RGB, on its side") << "NIKON CORPORATION" << "NIKON D800"
                                            << T{{"Exif.Nikon3.Quality", "FINE"}} << Extra::AdobeRgbOnItsSide;
    // The scanner row has no maker tags, so only the common checks and the Software check apply to
    // it.
    QTest::newRow("scanner TIFF") << "EPSON" << "Perfection V39" << T{} << Extra::ScannerTiff;
}

// Opened large, drawn on once and saved over, a picture as it came from its camera (or
// scanner, or photo program) keeps its camera, date taken and maker note, and other
// programs read it without a warning.
void tst_LmPictureExport::savedOverAsCamerasWriteThem()
{
    QFETCH(QString, make);
    QFETCH(QString, model);
    QFETCH(CameraPictures::Tags, makerTags);
    QFETCH(Extra, extra);
    QTemporaryDir dir;
    // ScannerTiff switches the whole fixture to a TIFF built by CameraPictures; every other row is
    // a camera JPEG.
    const bool tiff = extra == Extra::ScannerTiff;
    const QString path = dir.filePath(tiff ? QStringLiteral("scan.tif") : QStringLiteral("IMG_0042.JPG"));
    const QByteArray icc = QColorSpace(QColorSpace::AdobeRgb).iccProfile();
    // A comment just under the JPEG segment limit; the fixture checks its full length before the
    // save.
    const std::string longComment(65521, 'c');
    if (tiff) {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QVERIFY(out.write(CameraPictures::scannerTiff(CameraPictures::ramp(QSize(320, 240)))) > 0);
    } else {
        QVERIFY(CameraPictures::writeCamera(path, make.toStdString(), model.toStdString(), makerTags));
    }
    const bool adobeRgb = extra == Extra::AdobeRgb || extra == Extra::AdobeRgbOnItsSide;
    const bool onItsSide = extra == Extra::AdobeRgbOnItsSide;
    // The AdobeRgb rows rewrite the colour space and interoperability tags through Exiv2 and then
    // splice ICC profile segments after the JFIF segment; the on-its-side row also sets
    // orientation 6.
    if (adobeRgb) {
        auto file = Exiv2::ImageFactory::open(path.toStdString());
        file->readMetadata();
        if (onItsSide)
            file->exifData()["Exif.Image.Orientation"] = uint16_t(6);
        file->exifData()["Exif.Photo.ColorSpace"] = uint16_t(0xffff);
        file->exifData()["Exif.Iop.InteroperabilityIndex"] = "R03";
        file->writeMetadata();
        QVERIFY(CameraPictures::insertAfterJfif(path, CameraPictures::iccSegments(icc)));
    }
    if (extra == Extra::Comment || extra == Extra::LongComment) {
        auto file = Exiv2::ImageFactory::open(path.toStdString());
        file->readMetadata();
        file->setComment(extra == Extra::Comment ? std::string("leaf") : longComment);
        file->writeMetadata();
    }
    if (extra == Extra::WindowsRating) {
        // A second XMP packet in its own APP1 segment; exiftool's Duplicate warning below confirms
        // the fixture holds both.
        const QByteArray xmp = QByteArrayLiteral("http://ns.adobe.com/xap/1.0/\0") + CameraPictures::windowsRatedXmp();
        QVERIFY(CameraPictures::insertAfterJfif(path, CameraPictures::segment(0xe1, xmp)));
    }
    // The fixture is what it claims: the maker note decoded, the rest as written.
    const std::string taken = CameraPictures::exifValue(path, "Exif.Photo.DateTimeOriginal");
    // Every fixture carries the same date taken, which must survive the save.
    QCOMPARE(taken, std::string("2019:06:07 08:09:10"));
    QCOMPARE(CameraPictures::exifValue(path, "Exif.Image.Make"), make.toStdString());
    std::vector<std::string> makerValues;
    // Each maker tag must decode to a non-empty value before saving, and the values are kept for
    // comparison afterwards.
    for (const auto& tag : makerTags) {
        makerValues.push_back(CameraPictures::exifValue(path, tag.first));
        QVERIFY2(!makerValues.back().empty(), tag.first.c_str());
    }
    QFile original(path);
    QVERIFY(original.open(QIODevice::ReadOnly));
    // The original bytes are kept so the embedded ICC profile can be compared against them.
    const QByteArray originalBytes = original.readAll();
    original.close();
    if (adobeRgb)
        QCOMPARE(CameraPictures::iccOf(originalBytes), icc);
    if (extra == Extra::LongComment) {
        auto file = Exiv2::ImageFactory::open(path.toStdString());
        file->readMetadata();
        QCOMPARE(file->comment().size(), longComment.size());
    }
    if (extra == Extra::WindowsRating) {
        const QStringList warnings = exiftoolWarnings(path);
        QVERIFY2(warnings.join(QLatin1Char(' ')).contains(QLatin1String("Duplicate")), qPrintable(warnings.join(' ')));
    }

    // Opened as the picture view opens it, one stroke drawn, saved over.
    QImage shown;
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // LmPictureReader returns the picture turned by its orientation, as the size check below
        // asserts: the on-its-side row comes back 240x320.
        LmPictureReader reader(&file, path);
        shown = reader.read(100000000);
    }
    const QSize upright = onItsSide ? QSize(240, 320) : QSize(320, 240);
    QCOMPARE(shown.size(), upright);
    // Converted to RGB32 so the painter draws on a plain 32-bit picture, whatever format the
    // reader returned.
    shown = shown.convertToFormat(QImage::Format_RGB32);
    {
        QPainter painter(&shown);
        painter.setPen(QPen(Qt::red, 4));
        painter.drawLine(10, 10, 200, 120);
    }
    LmPictureExport::SaveOptions options;
    options.keepMetadata = true;
    // A live time is used here; the checks below only need DateTimeOriginal, which must remain the
    // camera's.
    options.frozen = QDateTime::currentDateTime();
    QCOMPARE(LmPictureExport::save(shown, path, options), LmPictureExport::SaveResult::Saved);

    QCOMPARE(CameraPictures::exifValue(path, "Exif.Image.Make"), make.toStdString());
    QCOMPARE(CameraPictures::exifValue(path, "Exif.Image.Model"), model.toStdString());
    QCOMPARE(CameraPictures::exifValue(path, "Exif.Photo.DateTimeOriginal"), taken);
    for (size_t i = 0; i < makerTags.size(); ++i) {
        // Tags whose value starts with "preview " point into an embedded preview of the old
        // pixels: both the tag and the length tag named after the prefix must be gone.
        const bool preview = makerTags[i].second.compare(0, 8, "preview ") == 0;
        QCOMPARE(CameraPictures::exifValue(path, makerTags[i].first), preview ? std::string() : makerValues[i]);
        if (preview)
            QVERIFY(CameraPictures::exifValue(path, makerTags[i].second.substr(8)).empty());
    }
    // The picture is saved upright at its shown size, so orientation is 1 and the size is the
    // turned one.
    QCOMPARE(CameraPictures::exifValue(path, "Exif.Image.Orientation"), std::string("1"));
    QCOMPARE(exiftoolValue(path, QStringLiteral("ImageSize")),
             QStringLiteral("%1x%2").arg(upright.width()).arg(upright.height()));
    QVERIFY(storedThumbnailBytes(path).isEmpty());
    // Artist comes from the camera fixture; the scanner TIFF carries none.
    if (!tiff)
        QCOMPARE(CameraPictures::exifValue(path, "Exif.Image.Artist"),
                 std::string("Year 4, Brenlow School, second microscope table"));
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray savedBytes = saved.readAll();
    auto file = Exiv2::ImageFactory::open(path.toStdString());
    file->readMetadata();
    switch (extra) {
    case Extra::WindowsRating:
        // The fields of both XMP packets are expected in the single saved packet: both ratings and
        // the title.
        QCOMPARE(file->xmpData()["Xmp.xmp.Rating"].toString(), std::string("4"));
        QCOMPARE(file->xmpData()["Xmp.MicrosoftPhoto.Rating"].toString(), std::string("75"));
        QCOMPARE(file->xmpData()["Xmp.dc.title"].toString(), std::string("lang=\"x-default\" Onion skin"));
        break;
    case Extra::Comment:
        QCOMPARE(file->comment(), std::string("leaf"));
        QCOMPARE(CameraPictures::exifValue(path, "Exif.Image.ImageDescription"), std::string("Onion skin"));
        break;
    case Extra::LongComment:
        // The saved comment must be a prefix of the long one, so it may come back shorter.
        QVERIFY(longComment.compare(0, file->comment().size(), file->comment()) == 0);
        break;
    case Extra::AdobeRgb:
    case Extra::AdobeRgbOnItsSide:
        // The ICC profile must come through byte for byte, with the colour tags as the fixture set
        // them.
        QCOMPARE(CameraPictures::iccOf(savedBytes), icc);
        QCOMPARE(CameraPictures::exifValue(path, "Exif.Photo.ColorSpace"), std::string("65535"));
        QCOMPARE(CameraPictures::exifValue(path, "Exif.Iop.InteroperabilityIndex"), std::string("R03"));
        break;
    case Extra::ScannerTiff:
        // A scanner TIFF is expected to carry the program's name at the start of Software.
        QVERIFY(CameraPictures::exifValue(path, "Exif.Image.Software").find("Scopora") == 0);
        break;
    case Extra::None:
        QVERIFY(file->comment().empty());
        break;
    }
    // Common to every row: exiftool finds nothing to warn about, including the duplicate XMP of
    // the rating row.
    const QStringList warnings = exiftoolWarnings(path);
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
}

void tst_LmPictureExport::splicedAsTheLibraryWrites_data()
{
    QTest::addColumn<bool>("over");
    QTest::addColumn<bool>("untidy");
    QTest::addColumn<QString>("comment");
    // over picks a camera fixture to save over, and untidy picks its untidy form; comment is set
    // as picture text for a new picture, or as the file's comment when saving over.
    QTest::newRow("live picture") << false << false << QString();
    QTest::newRow("saved over a camera picture") << true << false << QString();
    QTest::newRow("saved over an untidy one") << true << true << QString();
    // The encoder writes the text as a comment segment, which the library moves.
    QTest::newRow("picture with a comment") << false << false << QStringLiteral("leaf");
    // The comment of a picture saved over is kept in its own segment.
    QTest::newRow("saved over a picture with a comment") << true << false << QStringLiteral("onion skin, 40x");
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
        if (!comment.isEmpty()) {
            auto file = Exiv2::ImageFactory::open(path.toStdString());
            file->readMetadata();
            file->setComment(comment.toStdString());
            file->writeMetadata();
        }
    }
    QImage picture = ramp(QSize(640, 480));
    picture.setDotsPerMeterX(LmSaveMetadata::kDotsPerMeter);
    picture.setDotsPerMeterY(LmSaveMetadata::kDotsPerMeter);
    if (!comment.isEmpty() && !over)
        picture.setText(QStringLiteral("Description"), comment);
    // The encoder's bytes, without metadata, are the common starting point for both writes below.
    const QByteArray encoded = LmImageWriter::encode(picture, path);
    LmPictureExport::SaveOptions options;
    // A thumbnail is asked for only for a new picture, and old metadata is kept only when saving
    // over, so IPTC and XMP are present exactly when over is true.
    options.thumbnail = !over;
    options.keepMetadata = over;
    options.frozen = QDateTime(QDate(2025, 1, 1), QTime(9, 0, 0));
    // Builds the metadata block for a JPEG container without writing any file.
    const LmExifFile::Metadata metadata =
        LmPictureExport::saveMetadata(picture, path, options, LmExifFile::Container::Jpeg);
    QCOMPARE(metadata.iptc.empty(), !over);
    QCOMPARE(metadata.xmp.empty(), !over);

    QByteArray spliced = encoded;
    // putMetadataBytes splices the block in directly, while editMetadataBytes has Exiv2 rewrite
    // the same bytes with the same block; the two results must agree in size and in every byte.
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
    // More than fifteen entries keeps the comparison from passing on an almost empty block.
    QVERIFY(entries(metadata.exif).size() > 15);
    QVERIFY(entries(back.exif) == entries(metadata.exif));
    const Exiv2::DataBuf thumb = Exiv2::ExifThumbC(metadata.exif).copy();
    const QByteArray wantedThumb = LmExiv2::toByteArray(thumb);
    QCOMPARE(storedThumbnailBytes(path), wantedThumb);
    // A thumbnail is present exactly for a new picture.
    QCOMPARE(wantedThumb.isEmpty(), over);
    QCOMPARE(back.iptc.count(), metadata.iptc.count());
    QCOMPARE(back.xmp.count(), metadata.xmp.count());
    // Only a saved-over file keeps a comment; a new picture's text is expected not to appear as
    // the file comment.
    QCOMPARE(back.comment, over ? comment.toStdString() : std::string());
    // The spliced metadata leaves the decoded pixels the same as those of the encoder's own bytes.
    QCOMPARE(QImage::fromData(spliced), QImage::fromData(encoded));
    const QStringList warnings = exiftoolWarnings(path);
    // Warnings are accepted only for the untidy fixture, whose IFD0 size tags draw them.
    QVERIFY2(warnings.isEmpty() || untidy, qPrintable(warnings.join(QLatin1Char('\n'))));
    QVERIFY(Exiv2TestLog::lines().isEmpty());
}

void tst_LmPictureExport::failureReasons_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("result");
    using R = LmPictureExport::SaveResult;
    // ENOSPC and EDQUOT both map to DiskFull, EROFS and EACCES to FolderReadOnly, and any other
    // number, 0 included, to Failed.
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
    // Checked directly from the error number, with no file involved.
    QCOMPARE(int(LmPictureExport::failureOf(error)), result);
}

QTEST_MAIN(tst_LmPictureExport)
#include "tst_lmpictureexport.moc"
