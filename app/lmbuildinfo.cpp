/*
 * Returns this build's fixed strings: the version and desktop id come from macros in the project
 * info header, and the rest are literals written here.
 */
#include "app/lmbuildinfo.h"

#include "core/lmprojectinfo.h"

QString get__APP_NAME() { return QStringLiteral("Scopora"); }
QString get__APP_ORG_NAME() { return QStringLiteral("Brenlow"); }
QString get__APP_ORG_DOMAIN() { return QStringLiteral("https://www.brenlow.example"); }
QString get__APP_VERSION() { return QStringLiteral(SCOPORA_VERSION); }
// Taken whole from the project info macro, not built from the domain.
QString get__APP_DESKTOP_ID() { return QStringLiteral(SCOPORA_DESKTOP_ID); }
QString get__SVNREVISION() { return QString(); }
QString get__VEXO20A() { return QStringLiteral("VEXO20A"); }
QString get__VEXO20B() { return QStringLiteral("VEXO20B"); }
QString get__PIRO20PH() { return QStringLiteral("PIRO20PH"); }
