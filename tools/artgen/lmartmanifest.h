#ifndef LMARTMANIFEST_H
#define LMARTMANIFEST_H

#include <QMap>
#include <QSize>
#include <QString>
#include <QVector>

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
};

// The manifest is plain text, one picture per line:
//   collection alias source width height [key=value ...]
// Fields are separated by blanks; "#" starts a comment; a blank inside an alias is
// written "%20". Every fault is reported
// with its line, so a broken line stops the build where it is.
class LmArtManifest
{
public:
    bool load(const QString& path);
    bool parse(const QByteArray& text, const QString& fileName);

    const QVector<LmArtEntry>& entries() const { return list; }
    const LmArtEntry* find(const QString& alias) const;
    QString errorString() const { return error; }

private:
    bool fail(const QString& fileName, int line, const QString& message);
    bool parseLine(const QString& text, int line, const QString& fileName);

    QVector<LmArtEntry> list;
    QString error;
};

#endif
