#ifndef FILETESTHELPERS_H
#define FILETESTHELPERS_H

#include "core/taglm_finfo.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtTest>

// Fixtures the picture-folder tests write for themselves.

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// Sets the file's modification time, so a listing's order is the test's own.
inline void setAge(const QString& path, int secondsAgo)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo),
                             QFileDevice::FileModificationTime));
}

// The names a listing shows, in its order.
inline QStringList names(const QList<tagLM_FInfo>& list)
{
    QStringList out;
    for (const tagLM_FInfo& info : list)
        out << info.name;
    return out;
}

#endif
