#ifndef TAGSCOPEOBJECT_H
#define TAGSCOPEOBJECT_H

#include "metadata/escopepart.h"

#include <QPointF>
#include <QString>

// One part of a microscope picture as the anatomy page shows it.
struct tagScopeObject
{
    eScopePart part = eScopeOverview;
    QString name;
    QString info;
    QPointF anchor; // picture pixels
};

#endif
