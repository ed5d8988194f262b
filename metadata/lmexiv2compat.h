#ifndef LMEXIV2COMPAT_H
#define LMEXIV2COMPAT_H

#include <QByteArray>

#include <exiv2/exiv2.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>

// Exiv2 0.27 and 0.28 differ in the names and types of a few calls, not in what they do.
// Everything that differs goes through here, so one code path builds with both. Error
// codes need nothing: Exiv2::ErrorCode::kerSomething names them in both.
namespace LmExiv2 {

// A picture of the library's, owned: 0.28's own pointer. 0.27 hands its pictures out as
// std::auto_ptr, which C++17 deprecates; they are taken over into this at once, so no
// code names that type.
using ImagePtr = std::unique_ptr<Exiv2::Image>;

#if EXIV2_TEST_VERSION(0, 28, 0)
// The base of everything the library throws.
using Error = Exiv2::Error;
#else
using Error = Exiv2::AnyError;
#endif

// The n-th component of a datum as an integer.
inline int64_t toInt64(const Exiv2::Exifdatum& datum, size_t n = 0)
{
#if EXIV2_TEST_VERSION(0, 28, 0)
    return datum.toInt64(n);
#else
    return datum.toLong(long(n));
#endif
}

// A buffer's bytes; null when it is empty.
inline const Exiv2::byte* data(const Exiv2::DataBuf& buf)
{
#if EXIV2_TEST_VERSION(0, 28, 0)
    return buf.c_data();
#else
    return buf.size_ > 0 ? buf.pData_ : nullptr;
#endif
}

inline size_t size(const Exiv2::DataBuf& buf)
{
#if EXIV2_TEST_VERSION(0, 28, 0)
    return buf.size();
#else
    return buf.size_ > 0 ? size_t(buf.size_) : 0;
#endif
}

// The Exif segment's body for exif. 0.28 trims the data it is given where 0.27 trimmed a
// copy of it; the caller's data stays as it was in both.
inline void encodeExif(Exiv2::Blob& blob, Exiv2::ByteOrder order, const Exiv2::ExifData& exif)
{
#if EXIV2_TEST_VERSION(0, 28, 0)
    Exiv2::ExifData copy = exif;
    Exiv2::ExifParser::encode(blob, order, copy);
#else
    Exiv2::ExifParser::encode(blob, order, exif);
#endif
}

inline QByteArray toByteArray(const Exiv2::DataBuf& buf)
{
    const Exiv2::byte* bytes = data(buf);
    return bytes ? QByteArray(reinterpret_cast<const char*>(bytes), int(size(buf))) : QByteArray();
}

} // namespace LmExiv2

#endif
