/*
 * Reads fixed-size little-endian values and UTF-16 text from its copy of the bytes by advancing
 * one position through take, which checks bounds and clears the ok flag for good on the first
 * failure.
 */
#include "metadata/lmbytereader.h"

#include <cstring>

LmByteReader::LmByteReader(const QByteArray& bytes)
    : m_bytes(bytes)
{
}

qint64 LmByteReader::remaining() const
{
    // A failed reader reports nothing remaining, so fits also refuses after a failure.
    return m_ok ? qint64(m_bytes.size()) - m_pos : 0;
}

bool LmByteReader::fits(qint64 count, qint64 itemSize) const
{
    if (count < 0 || itemSize <= 0)
        return false;
    // Divides instead of multiplying: with 7 bytes left and itemSize 2, three items fit and a
    // count of 4 fails.
    return count <= remaining() / itemSize;
}

bool LmByteReader::take(qint64 n, const char** p)
{
    if (!m_ok || n < 0 || n > remaining()) {
        m_ok = false;
        return false;
    }
    *p = m_bytes.constData() + m_pos;
    m_pos += n;
    return true;
}

bool LmByteReader::readUInt32(quint32* v)
{
    const char* p = nullptr;
    if (!take(4, &p))
        return false;
    quint32 r = 0;
    for (int i = 0; i < 4; ++i)
        r |= quint32(quint8(p[i])) << (8 * i);
    *v = r;
    return true;
}

bool LmByteReader::readInt32(qint32* v)
{
    quint32 u = 0;
    if (!readUInt32(&u))
        return false;
    *v = qint32(u);
    return true;
}

bool LmByteReader::readFloat(float* v)
{
    quint32 u = 0;
    if (!readUInt32(&u))
        return false;
    static_assert(sizeof(float) == 4, "IEEE single precision expected");
    // memcpy copies the bit pattern without reading the integer through a float pointer.
    std::memcpy(v, &u, 4);
    return true;
}

bool LmByteReader::skip(qint64 n)
{
    const char* p = nullptr;
    return take(n, &p);
}

bool LmByteReader::readUtf16(qint64 count, QString* text)
{
    const char* p = nullptr;
    if (!fits(count, 2) || !take(count * 2, &p)) {
        m_ok = false;
        return false;
    }
    QString s(int(count), Qt::Uninitialized);
    for (qint64 i = 0; i < count; ++i)
        s[int(i)] = QChar(ushort(quint8(p[2 * i]) | (quint8(p[2 * i + 1]) << 8)));
    *text = s;
    return true;
}
