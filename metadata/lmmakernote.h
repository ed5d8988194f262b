#ifndef LMMAKERNOTE_H
#define LMMAKERNOTE_H

#include <QByteArray>

// The program's own maker-note container, stored as the whole value of the Exif entry
// "Exif.Photo.MakerNote":
//   16 bytes kind signature, 16 bytes format signature,
//   16 bytes MD5 of (size field, data section), int32 LE size = 36 + data length,
//   the data section.
// Pure byte work: no Exif library, no widgets, so every writer and reader (the outline
// reader, the shape store, the picture generator, the fuzzers) shares it.
class LmMakerNote
{
public:
    static constexpr const char* kExifKey = "Exif.Photo.MakerNote";
    static constexpr int kSignatureSize = 16;
    static constexpr int kDigestSize = 16;
    static constexpr int kSizeFieldSize = 4;
    // What the size field counts besides the data section.
    static constexpr int kSizeOverhead = kSignatureSize + kDigestSize + kSizeFieldSize;
    // Everything before the data section.
    static constexpr int kHeaderSize = kSignatureSize + kSizeOverhead;
    // Largest data section a block is built for; Exif values cannot grow anywhere near.
    static constexpr int kMaxDataSize = 64 * 1024 * 1024;

    static QByteArray kindSignature();
    static QByteArray formatSignature();

    // MD5 over the size field as 4 little-endian bytes, then the data section.
    static QByteArray digest(const QByteArray& data);

    // The whole Exif value for a data section; empty when data is too large.
    static QByteArray build(const QByteArray& data);
    // The same without the leading kind signature.
    static QByteArray buildBody(const QByteArray& data);

    // True when value is longer than one signature and starts with the kind signature.
    static bool isOwn(const QByteArray& value);

    // Takes a whole Exif value apart. Fails when the value is not ours or too short to
    // hold the header. The data section is everything after the header: the size
    // field, the format signature and the digest are not required to match (pictures
    // with a stale digest are still read); intact (optional) tells whether all three do.
    static bool split(const QByteArray& value, QByteArray* data, bool* intact = nullptr);
    // The same for a value without its kind signature.
    static bool splitBody(const QByteArray& body, QByteArray* data, bool* intact = nullptr);
};

#endif
