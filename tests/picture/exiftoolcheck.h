#ifndef EXIFTOOLCHECK_H
#define EXIFTOOLCHECK_H

#include "tests/testtime.h"

#include <QProcess>
#include <QString>
#include <QStringList>

// What another program says of a picture's metadata: exiftool's warnings, minor ones
// included, from its validation of every tag. A tool that cannot run says so as a warning.
inline QStringList exiftoolWarnings(const QString& path)
{
    QProcess tool;
    tool.start(QStringLiteral("exiftool"),
               {QStringLiteral("-validate"), QStringLiteral("-warning"), QStringLiteral("-a"),
                QStringLiteral("-s"), path});
    if (!tool.waitForFinished(LmTestTime::ms(60000)) || tool.exitStatus() != QProcess::NormalExit)
        return {QStringLiteral("exiftool did not run: ") + tool.errorString()};
    QStringList warnings;
    const QStringList lines = QString::fromUtf8(tool.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String("Warning")) || line.startsWith(QLatin1String("Error")))
            warnings.append(line.simplified());
    }
    // The validation's own verdict is there for every file it could read.
    if (!lines.join(QLatin1Char('\n')).contains(QLatin1String("Validate")))
        warnings.append(QStringLiteral("exiftool gave no verdict: ")
                        + QString::fromUtf8(tool.readAllStandardError()));
    return warnings;
}

// One value as exiftool reads it (its printed form), empty when the file has no such tag.
inline QString exiftoolValue(const QString& path, const QString& tag)
{
    QProcess tool;
    tool.start(QStringLiteral("exiftool"), {QStringLiteral("-s3"), QStringLiteral("-") + tag, path});
    if (!tool.waitForFinished(LmTestTime::ms(60000)))
        return QString();
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

#endif
