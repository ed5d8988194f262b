#ifndef LMBYTEREADER_H
#define LMBYTEREADER_H

#include <QByteArray>
#include <QString>

// Bounds-checked little-endian reading of untrusted bytes. Every read fails instead of
// running past the end; once a read failed, all later reads fail too, so a caller may
// check ok() once at the end of a record.
class LmByteReader
{
public:
    explicit LmByteReader(const QByteArray& bytes);

    qint64 remaining() const;
    bool ok() const { return m_ok; }

    // True when count items of itemSize bytes fit into what remains; a negative count
    // never fits. 64-bit arithmetic, no overflow.
    bool fits(qint64 count, qint64 itemSize) const;

    bool readInt32(qint32* v);
    bool readUInt32(quint32* v);
    bool readFloat(float* v);
    bool skip(qint64 n);
    // count UTF-16 code units, little-endian.
    bool readUtf16(qint64 count, QString* text);

private:
    bool take(qint64 n, const char** p);

    QByteArray m_bytes;
    qint64 m_pos = 0;
    bool m_ok = true;
};

#endif
