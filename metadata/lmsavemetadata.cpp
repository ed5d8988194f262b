#include "metadata/lmsavemetadata.h"

#include <QRegularExpression>

namespace {

// IFD0 entries that describe how the replaced file stored its pixels: wrong for the
// newly encoded ones, and not allowed in a JPEG's IFD0 at all.
bool describesStorage(uint16_t tag)
{
    switch (tag) {
    case 0x00fe: // NewSubfileType
    case 0x00ff: // SubfileType
    case 0x0100: // ImageWidth
    case 0x0101: // ImageLength
    case 0x0102: // BitsPerSample
    case 0x0103: // Compression
    case 0x0106: // PhotometricInterpretation
    case 0x0107: // Thresholding
    case 0x0108: // CellWidth
    case 0x0109: // CellLength
    case 0x010a: // FillOrder, as scanners and fax programs write it
    case 0x0111: // StripOffsets
    case 0x0115: // SamplesPerPixel
    case 0x0116: // RowsPerStrip
    case 0x0117: // StripByteCounts
    case 0x0118: // MinSampleValue
    case 0x0119: // MaxSampleValue
    case 0x011c: // PlanarConfiguration
    case 0x0122: // GrayResponseUnit
    case 0x0123: // GrayResponseCurve
    case 0x0124: // T4Options
    case 0x0125: // T6Options
    case 0x013d: // Predictor
    case 0x0140: // ColorMap
    case 0x0141: // HalftoneHints
    case 0x0142: // TileWidth
    case 0x0143: // TileLength
    case 0x0144: // TileOffsets
    case 0x0145: // TileByteCounts
    case 0x014a: // SubIFDs
    case 0x014c: // InkSet
    case 0x014d: // InkNames
    case 0x014e: // NumberOfInks
    case 0x0150: // DotRange
    case 0x0152: // ExtraSamples
    case 0x0153: // SampleFormat
    case 0x0154: // SMinSampleValue
    case 0x0155: // SMaxSampleValue
    case 0x0156: // TransferRange
    case 0x015b: // JPEGTables
    case 0x0200: // JPEGProc
    case 0x0201: // JPEGInterchangeFormat
    case 0x0202: // JPEGInterchangeFormatLength
    case 0x0203: // JPEGRestartInterval
    case 0x0205: // JPEGLosslessPredictors
    case 0x0206: // JPEGPointTransforms
    case 0x0207: // JPEGQTables
    case 0x0208: // JPEGDCTables
    case 0x0209: // JPEGACTables
    case 0x0212: // YCbCrSubSampling
        return true;
    default:
        return false;
    }
}

// The replaced file's own pictures (its thumbnail and any further images).
bool isStoredPicture(const std::string& group)
{
    return group == "Thumbnail" || group == "Image2" || group == "Image3" || group == "SubThumb1"
        || group.compare(0, 8, "SubImage") == 0;
}

// The previews and thumbnails cameras keep inside their maker notes: pictures of the
// replaced pixels, like the Exif thumbnail.
bool isMakerNotePicture(const std::string& group, uint16_t tag)
{
    struct Entry
    {
        const char* group;
        uint16_t tag;
    };
    static const Entry kPictures[] = {
        {"Nikon3", 0x0011},    // Preview, the sub-directory below
        {"Minolta", 0x0081},   // Thumbnail
        {"Minolta", 0x0088},   // ThumbnailOffset
        {"Minolta", 0x0089},   // ThumbnailLength
        {"Pentax", 0x0002},    // PreviewResolution
        {"Pentax", 0x0003},    // PreviewLength
        {"Pentax", 0x0004},    // PreviewOffset
        {"PentaxDng", 0x0002}, {"PentaxDng", 0x0003}, {"PentaxDng", 0x0004},
        {"Olympus", 0x0100},   // ThumbnailImage
        {"Olympus", 0x0280},   // PreviewImage
        {"Olympus", 0x1035},   // Thumbnail
        {"Olympus", 0x1036},   // ThumbnailOffset
        {"Olympus", 0x1037},   // ThumbnailLength
        {"Olympus2", 0x0100}, {"Olympus2", 0x0280},
        {"Olympus2", 0x1035}, {"Olympus2", 0x1036}, {"Olympus2", 0x1037},
        {"OlympusCs", 0x0100}, // PreviewImageValid
        {"OlympusCs", 0x0101}, // PreviewImageStart
        {"OlympusCs", 0x0102}, // PreviewImageLength
        {"Sony1", 0x2001},     // PreviewImage
        {"Sony2", 0x2001},
        {"Casio2", 0x2000},    // PreviewImage
        {"Samsung2", 0x0035},  // PreviewIFD, the sub-directory below
    };
    if (group == "NikonPreview" || group == "SamsungPreview")
        return true;
    for (const Entry& e : kPictures) {
        if (e.tag == tag && group == e.group)
            return true;
    }
    return false;
}

bool isUntrue(const Exiv2::Exifdatum& d)
{
    const std::string group = d.groupName();
    if (isStoredPicture(group) || isMakerNotePicture(group, d.tag()))
        return true;
    if (group == "Image")
        return describesStorage(d.tag());
    if (group == "Photo")
        return d.tag() == 0x9102; // CompressedBitsPerPixel: the replaced file's compression
    return false;
}

void setShort(Exiv2::ExifData& exif, const char* key, uint16_t value)
{
    exif[key] = value;
}

void setLong(Exiv2::ExifData& exif, const char* key, uint32_t value)
{
    exif[key] = value;
}

void setRational(Exiv2::ExifData& exif, const char* key, const Exiv2::URational& value)
{
    exif[key] = value;
}

// An "undefined" entry of four bytes, such as the version numbers.
void setBytes(Exiv2::ExifData& exif, const char* key, const char* spaced)
{
    Exiv2::DataValue value(Exiv2::undefined);
    value.read(spaced);
    exif[key] = value;
}

bool has(const Exiv2::ExifData& exif, const char* key)
{
    return exif.findKey(Exiv2::ExifKey(key)) != exif.end();
}

bool validTime(const Exiv2::ExifData& exif, const char* key)
{
    static const QRegularExpression form(QStringLiteral("^\\d{4}:\\d\\d:\\d\\d \\d\\d:\\d\\d:\\d\\d$"));
    const auto it = exif.findKey(Exiv2::ExifKey(key));
    return it != exif.end() && form.match(QString::fromStdString(it->toString())).hasMatch();
}

void setTimeUnlessValid(Exiv2::ExifData& exif, const char* key, const std::string& time)
{
    if (!validTime(exif, key))
        exif[key] = time;
}

// Only entries the replaced picture's XMP already has are brought up to date.
void updateXmp(Exiv2::XmpData& xmp, const char* key, const std::string& value)
{
    const auto it = xmp.findKey(Exiv2::XmpKey(key));
    if (it != xmp.end())
        it->setValue(value);
}

} // namespace

std::string LmSaveMetadata::exifTime(const QDateTime& time)
{
    return time.toString(QStringLiteral("yyyy:MM:dd hh:mm:ss")).toStdString();
}

void LmSaveMetadata::fill(LmExifFile::Metadata* metadata, const Facts& facts)
{
    Exiv2::ExifData& exif = metadata->exif;
    for (auto it = exif.begin(); it != exif.end();) {
        if (isUntrue(*it))
            it = exif.erase(it);
        else
            ++it;
    }
    const bool jpeg = facts.container == LmExifFile::Container::Jpeg;
    const Exiv2::URational density(kDotsPerInch, 1);

    // The pixels are written as they are shown: upright.
    setShort(exif, "Exif.Image.Orientation", 1);
    setRational(exif, "Exif.Image.XResolution", density);
    setRational(exif, "Exif.Image.YResolution", density);
    setShort(exif, "Exif.Image.ResolutionUnit", 2); // inches
    exif["Exif.Image.Software"] = facts.software.toStdString();
    exif["Exif.Image.DateTime"] = exifTime(facts.saved);
    if (jpeg)
        setShort(exif, "Exif.Image.YCbCrPositioning", 1); // centred, as the JPEG encoder samples

    if (!has(exif, "Exif.Photo.ExifVersion"))
        setBytes(exif, "Exif.Photo.ExifVersion", "48 50 51 50"); // "0232"
    if (!has(exif, "Exif.Photo.FlashpixVersion"))
        setBytes(exif, "Exif.Photo.FlashpixVersion", "48 49 48 48"); // "0100"
    if (jpeg)
        setBytes(exif, "Exif.Photo.ComponentsConfiguration", "1 2 3 0"); // Y Cb Cr
    const auto colourSpace = exif.findKey(Exiv2::ExifKey("Exif.Photo.ColorSpace"));
    if (colourSpace == exif.end() || (LmExiv2::toInt64(*colourSpace) != 1 && LmExiv2::toInt64(*colourSpace) != 0xffff))
        setShort(exif, "Exif.Photo.ColorSpace", 1); // sRGB
    if (facts.container == LmExifFile::Container::Tiff) {
        // A TIFF states its size in its own IFD0 entries; these belong to compressed files.
        for (const char* key : {"Exif.Photo.PixelXDimension", "Exif.Photo.PixelYDimension"}) {
            const auto it = exif.findKey(Exiv2::ExifKey(key));
            if (it != exif.end())
                exif.erase(it);
        }
    } else {
        setLong(exif, "Exif.Photo.PixelXDimension", uint32_t(facts.size.width()));
        setLong(exif, "Exif.Photo.PixelYDimension", uint32_t(facts.size.height()));
    }
    // A camera picture keeps when it was taken; others were taken when frozen.
    const std::string taken = validTime(exif, "Exif.Photo.DateTimeOriginal")
        ? exif["Exif.Photo.DateTimeOriginal"].toString()
        : exifTime(facts.frozen.isValid() ? facts.frozen : facts.saved);
    setTimeUnlessValid(exif, "Exif.Photo.DateTimeOriginal", taken);
    setTimeUnlessValid(exif, "Exif.Photo.DateTimeDigitized", taken);

    // A position without its version is no valid GPS block.
    bool gps = false;
    for (const Exiv2::Exifdatum& d : exif)
        gps = gps || d.groupName() == "GPSInfo";
    if (gps && !has(exif, "Exif.GPSInfo.GPSVersionID")) {
        Exiv2::DataValue version(Exiv2::unsignedByte);
        version.read("2 3 0 0");
        exif["Exif.GPSInfo.GPSVersionID"] = version;
    }

    Exiv2::XmpData& xmp = metadata->xmp;
    updateXmp(xmp, "Xmp.tiff.Orientation", "1");
    updateXmp(xmp, "Xmp.tiff.ImageWidth", std::to_string(facts.size.width()));
    updateXmp(xmp, "Xmp.tiff.ImageLength", std::to_string(facts.size.height()));
    updateXmp(xmp, "Xmp.exif.PixelXDimension", std::to_string(facts.size.width()));
    updateXmp(xmp, "Xmp.exif.PixelYDimension", std::to_string(facts.size.height()));
    for (auto it = xmp.begin(); it != xmp.end();) {
        if (it->key().compare(0, 18, "Xmp.xmp.Thumbnails") == 0)
            it = xmp.erase(it);
        else
            ++it;
    }
}
