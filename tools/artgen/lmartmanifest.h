#ifndef LMARTMANIFEST_H
#define LMARTMANIFEST_H

#include "tools/artgen/lmartentry.h"

#include <QString>
#include <QVector>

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
