/*
 * Checks LmSaveMetadata::fill, which sets the Exif, IPTC and XMP of a picture being saved from a
 * Facts record. facts() gives a fixed size, freeze time, save time, software name and container.
 * value() reads one Exif key as text, or "(none)" when the key is absent, so every check is a
 * plain string comparison. newPicture starts from empty metadata, dates seeds the capture dates,
 * and keepsAndDrops starts from a full set and checks what fill keeps, rewrites or removes.
 */
#include "metadata/lmsavemetadata.h"

#include <QtTest>

#include "metadata/lmexiv2compat.h"

#include <string>

namespace {

std::string value(const Exiv2::ExifData& exif, const char* key)
{
    const auto it = exif.findKey(Exiv2::ExifKey(key));
    // "(none)" stands for an absent key, so an absent entry and an empty value can be told apart.
    return it == exif.end() ? std::string("(none)") : it->toString();
}

LmSaveMetadata::Facts facts(LmExifFile::Container container = LmExifFile::Container::Jpeg)
{
    LmSaveMetadata::Facts f;
    // Width 1944 and height 2592; these come back as PixelXDimension and PixelYDimension.
    f.size = QSize(1944, 2592);
    f.frozen = QDateTime(QDate(2024, 3, 4), QTime(5, 6, 7));
    // The save time is a minute after the freeze time, so the checks show which time feeds each
    // date: DateTime takes the save time, DateTimeOriginal and DateTimeDigitized take the freeze
    // time.
    f.saved = QDateTime(QDate(2024, 3, 4), QTime(5, 7, 0));
    f.software = QStringLiteral("Scopora 9.9");
    f.container = container;
    return f;
}

} // namespace

class tst_LmSaveMetadata : public QObject
{
    Q_OBJECT
private slots:
    void newPicture_data();
    void newPicture();
    void dates_data();
    void dates();
    void keepsAndDrops();
};

void tst_LmSaveMetadata::newPicture_data()
{
    QTest::addColumn<int>("container");
    QTest::addColumn<bool>("ycbcr");
    // The container goes into the data column as an int and is cast back to LmExifFile::Container
    // in newPicture.
    QTest::newRow("jpeg") << int(LmExifFile::Container::Jpeg) << true;
    // A PNG holds RGB: no YCbCr entries.
    QTest::newRow("png") << int(LmExifFile::Container::Png) << false;
}

void tst_LmSaveMetadata::newPicture()
{
    QFETCH(int, container);
    QFETCH(bool, ycbcr);
    LmExifFile::Metadata m;
    LmSaveMetadata::fill(&m, facts(LmExifFile::Container(container)));
    const Exiv2::ExifData& exif = m.exif;
    // A new picture gets orientation 1, 72/1 dpi on both axes, and ResolutionUnit 2, which Exif
    // defines as inches.
    QCOMPARE(value(exif, "Exif.Image.Orientation"), std::string("1"));
    QCOMPARE(value(exif, "Exif.Image.XResolution"), std::string("72/1"));
    QCOMPARE(value(exif, "Exif.Image.YResolution"), std::string("72/1"));
    QCOMPARE(value(exif, "Exif.Image.ResolutionUnit"), std::string("2"));
    QCOMPARE(value(exif, "Exif.Image.Software"), std::string("Scopora 9.9"));
    QCOMPARE(value(exif, "Exif.Image.DateTime"), std::string("2024:03:04 05:07:00"));
    // JPEG gets YCbCrPositioning and ComponentsConfiguration; PNG must have neither key at all.
    QCOMPARE(value(exif, "Exif.Image.YCbCrPositioning"), std::string(ycbcr ? "1" : "(none)"));
    QCOMPARE(value(exif, "Exif.Photo.ComponentsConfiguration"), std::string(ycbcr ? "1 2 3 0" : "(none)"));
    QCOMPARE(value(exif, "Exif.Photo.ExifVersion"), std::string("48 50 51 50"));
    QCOMPARE(value(exif, "Exif.Photo.FlashpixVersion"), std::string("48 49 48 48"));
    // ColorSpace 1 is Exif's value for sRGB.
    QCOMPARE(value(exif, "Exif.Photo.ColorSpace"), std::string("1"));
    QCOMPARE(value(exif, "Exif.Photo.PixelXDimension"), std::string("1944"));
    QCOMPARE(value(exif, "Exif.Photo.PixelYDimension"), std::string("2592"));
    QCOMPARE(value(exif, "Exif.Photo.DateTimeOriginal"), std::string("2024:03:04 05:06:07"));
    QCOMPARE(value(exif, "Exif.Photo.DateTimeDigitized"), std::string("2024:03:04 05:06:07"));
    // fill adds no IPTC or XMP entries to a picture that had none.
    QVERIFY(m.iptc.empty());
    QVERIFY(m.xmp.empty());
}

void tst_LmSaveMetadata::dates_data()
{
    QTest::addColumn<QString>("original");
    QTest::addColumn<QString>("digitized");
    QTest::addColumn<QString>("taken");
    QTest::addColumn<QString>("digitizedAfter");
    const QString frozen = QStringLiteral("2024:03:04 05:06:07");
    // No dates at all: both dates become the freeze time.
    QTest::newRow("none: frozen") << QString() << QString() << frozen << frozen;
    // Only an original date: it is kept, and the digitized date is copied from it rather than from
    // the freeze time.
    QTest::newRow("camera date kept") << "2020:01:02 03:04:05" << QString() << "2020:01:02 03:04:05"
                                      << "2020:01:02 03:04:05";
    QTest::newRow("both kept") << "2020:01:02 03:04:05" << "2020:01:02 03:04:06" << "2020:01:02 03:04:05"
                               << "2020:01:02 03:04:06";
    // An original that does not parse as an Exif date is replaced by the freeze time, while a
    // valid digitized date is kept.
    QTest::newRow("not a date: frozen") << "yesterday" << "2020:01:02 03:04:06" << frozen << "2020:01:02 03:04:06";
}

// A picture keeps when it was taken; without a date of its own it was taken when frozen.
void tst_LmSaveMetadata::dates()
{
    QFETCH(QString, original);
    QFETCH(QString, digitized);
    QFETCH(QString, taken);
    QFETCH(QString, digitizedAfter);
    LmExifFile::Metadata m;
    // Keys are set only when a row gives a value, so the "none" rows start with neither key
    // present.
    if (!original.isEmpty())
        m.exif["Exif.Photo.DateTimeOriginal"] = original.toStdString();
    if (!digitized.isEmpty())
        m.exif["Exif.Photo.DateTimeDigitized"] = digitized.toStdString();
    LmSaveMetadata::fill(&m, facts());
    QCOMPARE(QString::fromStdString(value(m.exif, "Exif.Photo.DateTimeOriginal")), taken);
    QCOMPARE(QString::fromStdString(value(m.exif, "Exif.Photo.DateTimeDigitized")), digitizedAfter);
}

// What stays true stays (the program's own maker note among it); the replaced file's
// layout, pictures, turn and size go.
void tst_LmSaveMetadata::keepsAndDrops()
{
    LmExifFile::Metadata m;
    Exiv2::ExifData& exif = m.exif;
    exif["Exif.Image.Make"] = "Brenlow";
    // Orientation 8 must come back as 1.
    exif["Exif.Image.Orientation"] = uint16_t(8);
    exif["Exif.Image.ImageWidth"] = uint32_t(100);
    exif["Exif.Image.StripOffsets"] = uint32_t(8);
    exif["Exif.Image.YCbCrSubSampling"] = "2 1";
    // 0xffff, Exif's "uncalibrated", must survive; a new picture would get 1 instead.
    exif["Exif.Photo.ColorSpace"] = uint16_t(0xffff);
    exif["Exif.Photo.CompressedBitsPerPixel"] = Exiv2::URational(4, 1);
    // The maker note is stored as undefined bytes and must come back byte for byte.
    Exiv2::DataValue note(Exiv2::undefined);
    note.read("1 2 3 4 5 6 7 8");
    exif["Exif.Photo.MakerNote"] = note;
    // Entries of the thumbnail directory and of the Image2 group must be removed entirely.
    exif["Exif.Thumbnail.Compression"] = uint16_t(6);
    exif["Exif.Image2.ImageWidth"] = uint32_t(50);
    m.iptc["Iptc.Application2.Credit"] = "Brenlow School";
    m.xmp["Xmp.tiff.Orientation"] = "8";
    m.xmp["Xmp.exif.PixelXDimension"] = "100";
    m.xmp["Xmp.dc.title"] = "lang=x-default Onion";
    m.xmp["Xmp.xmp.Thumbnails"] = "";
    LmSaveMetadata::fill(&m, facts());

    QCOMPARE(value(exif, "Exif.Image.Make"), std::string("Brenlow"));
    QCOMPARE(value(exif, "Exif.Image.Orientation"), std::string("1"));
    QCOMPARE(value(exif, "Exif.Photo.ColorSpace"), std::string("65535")); // uncalibrated stays
    QCOMPARE(value(exif, "Exif.Photo.MakerNote"), std::string("1 2 3 4 5 6 7 8"));
    for (const char* gone : {"Exif.Image.ImageWidth", "Exif.Image.StripOffsets", "Exif.Image.YCbCrSubSampling",
                             "Exif.Photo.CompressedBitsPerPixel", "Exif.Thumbnail.Compression",
                             "Exif.Image2.ImageWidth"})
        QVERIFY2(value(exif, gone) == "(none)", gone);
    // 1L gives both sides of QCOMPARE the same type; the single IPTC credit is kept.
    QCOMPARE(m.iptc.count(), 1L);
    QCOMPARE(m.xmp["Xmp.tiff.Orientation"].toString(), std::string("1"));
    // The XMP copies of orientation and width are rewritten to the new values, not removed.
    QCOMPARE(m.xmp["Xmp.exif.PixelXDimension"].toString(), std::string("1944"));
    // The title is kept, and reads back with its language attribute quoted, as Exiv2 prints a
    // language-alternative value.
    QCOMPARE(m.xmp["Xmp.dc.title"].toString(), std::string("lang=\"x-default\" Onion"));
    QVERIFY(m.xmp.findKey(Exiv2::XmpKey("Xmp.xmp.Thumbnails")) == m.xmp.end());
}

QTEST_MAIN(tst_LmSaveMetadata)
#include "tst_lmsavemetadata.moc"
