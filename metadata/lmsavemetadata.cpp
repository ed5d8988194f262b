#include "metadata/lmsavemetadata.h"

#include <QRegularExpression>

namespace {

// IFD0 entries that describe how the replaced file stored its pixels: wrong for the
// newly encoded ones, and not allowed in a JPEG's IFD0 at all.
bool describesStorage(uint16_t tag)
{
    switch (tag) {
    case 0x00fe: // NewSubfileType
    case 0x0100: // ImageWidth
    case 0x0101: // ImageLength
    case 0x0102: // BitsPerSample
    case 0x0103: // Compression
    case 0x0106: // PhotometricInterpretation
    case 0x0111: // StripOffsets
    case 0x0115: // SamplesPerPixel
    case 0x0116: // RowsPerStrip
    case 0x0117: // StripByteCounts
    case 0x011c: // PlanarConfiguration
    case 0x013d: // Predictor
    case 0x0140: // ColorMap
    case 0x0142: // TileWidth
    case 0x0143: // TileLength
    case 0x0144: // TileOffsets
    case 0x0145: // TileByteCounts
    case 0x014a: // SubIFDs
    case 0x0152: // ExtraSamples
    case 0x0153: // SampleFormat
    case 0x0201: // JPEGInterchangeFormat
    case 0x0202: // JPEGInterchangeFormatLength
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

bool isUntrue(const Exiv2::Exifdatum& d)
{
    const std::string group = d.groupName();
    if (isStoredPicture(group))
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
    setLong(exif, "Exif.Photo.PixelXDimension", uint32_t(facts.size.width()));
    setLong(exif, "Exif.Photo.PixelYDimension", uint32_t(facts.size.height()));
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
