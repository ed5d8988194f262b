#ifndef LMSCOPEOUTLINE_H
#define LMSCOPEOUTLINE_H

#include "metadata/escopepart.h"
#include "metadata/tagspoint.h"

#include <QByteArray>
#include <QList>
#include <QPointF>

// One part as stored: its id, where its label points, its outline.
struct tagScopeOutlinePart
{
    eScopePart part = eScopeOverview;
    QPointF anchor;
    QList<tagSPOINT> points;
};

// The outline data section of a microscope picture's maker-note block: scope kind,
// then the part records in file order. Reads untrusted bytes without widgets or the
// Exif library; the writer beside it is what the picture generator uses.
class LmScopeOutline
{
public:
    // Coordinates are kept within this many pixels of the origin.
    static constexpr float kCoordLimit = 100000.0f;

    bool isValid() const { return m_valid; }
    int scopeKind() const { return m_scopeKind; }
    const QList<tagScopeOutlinePart>& parts() const { return m_parts; }

    void setScopeKind(int kind);
    void addPart(const tagScopeOutlinePart& part);

    // A block that runs past its end gives an invalid outline without parts: no part of
    // a damaged block is trusted.
    static LmScopeOutline fromData(const QByteArray& data);
    // The whole Exif value: not ours, too short or damaged gives an invalid outline.
    static LmScopeOutline fromMakerNote(const QByteArray& value);

    QByteArray toData() const;
    QByteArray toMakerNote() const;

private:
    bool m_valid = false;
    int m_scopeKind = -1;
    QList<tagScopeOutlinePart> m_parts;
};

#endif
