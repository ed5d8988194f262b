#ifndef CAMERATESTSETTINGS_H
#define CAMERATESTSETTINGS_H

// Gives a test process a settings store of its own, in a fresh temporary folder, so that
// camera tests running at once (two builds, a parallel ctest) never read, write or clear
// one another's file. Call it before anything reads settings; the folder lasts as long
// as the returned object.

#include <QSettings>
#include <QTemporaryDir>

#include <memory>

inline std::unique_ptr<QTemporaryDir> cameraTestSettings()
{
    auto dir = std::make_unique<QTemporaryDir>();
    if (!dir->isValid())
        return nullptr;
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, dir->filePath(QStringLiteral("user")));
        QSettings::setPath(format, QSettings::SystemScope, dir->filePath(QStringLiteral("system")));
    }
    return dir;
}

#endif
