#ifndef GUIDETESTHELPERS_H
#define GUIDETESTHELPERS_H

#include "metadata/tagspoint.h"

#include <QList>
#include <QPainterPath>
#include <QString>
#include <QStringList>

// Helpers shared by the microscope guide's tests.
namespace GuideTest {

// "M1,1 L5,1 C2,0 3,0 4,1": the elements of a path, to compare with a table's text.
inline QString describe(const QPainterPath& path)
{
    QStringList out;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QString xy = QStringLiteral("%1,%2").arg(e.x).arg(e.y);
        switch (e.type) {
        case QPainterPath::MoveToElement: out << QLatin1Char('M') + xy; break;
        case QPainterPath::LineToElement: out << QLatin1Char('L') + xy; break;
        case QPainterPath::CurveToElement: out << QLatin1Char('C') + xy; break;
        case QPainterPath::CurveToDataElement: out << xy; break;
        }
    }
    return out.join(QLatin1Char(' '));
}

// A closed square as outline points.
inline QList<tagSPOINT> square(float x, float y, float side)
{
    return {{x, y, 0}, {x + side, y, 0}, {x + side, y + side, 0}, {x, y + side, 0}, {x, y, 0}};
}

} // namespace GuideTest

#endif
