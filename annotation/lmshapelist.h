#ifndef LMSHAPELIST_H
#define LMSHAPELIST_H

#include "annotation/lmshapetypes.h"

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QString>

// One stored annotation shape, as the shape list holds it.
struct tagShapeRecord
{
    qint32 kind = 0;    // eShapeType
    qint32 style = 0;   // line style; font family for a text
    qint32 width = 0;   // line width; font size for a text
    quint8 red = 0;
    quint8 green = 0;
    quint8 blue = 0;
    QList<QPointF> points;  // whole picture pixels
    QString text;           // a text's text, a sticker's resource path
    qint32 pattern = 0;     // frame band pattern
};

// The shape list, the data section of the maker-note block that the shape store writes:
//   int32 record count, then per record: int32 kind, 0, style, width, 1, 0,
//   colour bytes r g b 0, uint32 0, int32 n, n x (int32 x, int32 y), then a tail by kind
//   (text and sticker: int32 m, m UTF-16 units ending in 0; frame band: int32 pattern).
// Without widgets, so the fuzzer can drive the reader on its own.
class LmShapeList
{
public:
    static constexpr qint64 kRecordHeadSize = 36;
    // What the choosers allow.
    static constexpr int kMinLineWidth = 1;
    static constexpr int kMaxLineWidth = 20;
    static constexpr int kMinFontSize = 8;
    static constexpr int kMaxFontSize = 50;
    static constexpr int kFontFamilyCount = 16;
    static constexpr int kLineStyleCount = 3;
    static constexpr int kBorderPatternCount = 10;
    // Coordinates are kept within this many pixels of the origin.
    static constexpr int kCoordLimit = 100000;

    // Byte length of the list for records.
    static qint64 dataSize(const QList<tagShapeRecord>& records);
    static QByteArray toData(const QList<tagShapeRecord>& records);

    // Reads a list. A record of an unknown kind, with a point count that its kind cannot
    // have, or naming a sticker outside the program's stickers is skipped; styles are
    // brought into the choosers' ranges. A list that runs past its end gives false and
    // no records.
    static bool fromData(const QByteArray& data, QList<tagShapeRecord>* records);

    // Whether kind can have n points.
    static bool fitsKind(qint32 kind, qint64 n);
};

#endif
