#ifndef LMARTENTRY_H
#define LMARTENTRY_H

#include <QMap>
#include <QSize>
#include <QString>

// One picture of the artwork manifest: which SVG source is rendered at which
// natural size into which resource alias of which collection.
struct LmArtEntry
{
    int line = 0;          // line in the manifest, for messages
    QString collection;    // "main", "microscope" or "slide"
    QString alias;         // resource path, e.g. "images/main/logo.png"
    QString source;        // SVG file relative to the manifest's folder
    QSize size;            // natural size of the rendered picture
    QMap<QString, QString> options; // trailing key=value fields

    bool isJpeg() const;
    int quality() const;   // -1 when not given: the writer's default

    // The suffix of the path's last step, lower case; empty when it has none.
    static QString suffixOf(const QString& path);
};

#endif
