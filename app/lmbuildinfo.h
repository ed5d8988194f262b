#ifndef LMBUILDINFO_H
#define LMBUILDINFO_H

#include <QString>

// Fixed facts of this build.
QString get__APP_NAME();
QString get__APP_ORG_NAME();
QString get__APP_ORG_DOMAIN();
QString get__APP_VERSION();
// The desktop entry's name without ".desktop": the organisation's domain reversed.
QString get__APP_DESKTOP_ID();
QString get__SVNREVISION();
QString get__VEXO20A();
QString get__VEXO20B();
QString get__PIRO20PH();

#endif
