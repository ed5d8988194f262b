#ifndef EXIFTOOLCHECK_H
#define EXIFTOOLCHECK_H

#include "tests/testtime.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVariant>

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

// exiftoolWarnings() and exiftoolValue() of the named tags, from one run of exiftool.
struct ExiftoolReport {
    QStringList warnings;
    QMap<QString, QString> values;
};

inline ExiftoolReport exiftoolReport(const QString& path, const QStringList& tags)
{
    // Family 4 groups number the copies of a tag, so every warning is kept.
    QStringList args{QStringLiteral("-j"), QStringLiteral("-a"), QStringLiteral("-G4"),
                     QStringLiteral("-validate"), QStringLiteral("-warning"), QStringLiteral("-error")};
    for (const QString& tag : tags)
        args.append(QStringLiteral("-") + tag);
    args.append(path);
    QProcess tool;
    tool.start(QStringLiteral("exiftool"), args);
    ExiftoolReport report;
    if (!tool.waitForFinished(LmTestTime::ms(60000)) || tool.exitStatus() != QProcess::NormalExit) {
        report.warnings.append(QStringLiteral("exiftool did not run: ") + tool.errorString());
        return report;
    }
    const QJsonObject found = QJsonDocument::fromJson(tool.readAllStandardOutput()).array().at(0).toObject();
    bool verdict = false;
    for (auto it = found.begin(); it != found.end(); ++it) {
        const QString tag = it.key().mid(it.key().indexOf(QLatin1Char(':')) + 1);
        const QString value = it.value().toVariant().toString();
        if (tag == QLatin1String("Validate"))
            verdict = true;
        else if (tag == QLatin1String("Warning") || tag == QLatin1String("Error"))
            report.warnings.append(tag + QStringLiteral(": ") + value.simplified());
        else if (tags.contains(tag))
            report.values.insert(tag, value);
    }
    if (!verdict)
        report.warnings.append(QStringLiteral("exiftool gave no verdict: ")
                               + QString::fromUtf8(tool.readAllStandardError()));
    return report;
}

#endif
