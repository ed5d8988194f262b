#ifndef EXIV2TESTLOG_H
#define EXIV2TESTLOG_H

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// What the tests of the Exif code share: the "Exiv2:" lines of the debug log, collected
// between start() and stop(), and a file's bytes for before-and-after comparisons.
namespace Exiv2TestLog {

inline QStringList& lines()
{
    static QStringList collected;
    return collected;
}

inline QtMessageHandler& previous()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

inline void collect(QtMsgType type, const QMessageLogContext&, const QString& msg)
{
    if (type == QtDebugMsg && msg.startsWith(QLatin1String("Exiv2:")))
        lines().append(msg);
}

inline void start()
{
    lines().clear();
    previous() = qInstallMessageHandler(collect);
}

inline void stop()
{
    qInstallMessageHandler(previous());
}

} // namespace Exiv2TestLog

inline QByteArray fileContents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

#endif
