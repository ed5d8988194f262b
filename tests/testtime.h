// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

// Every time limit a test waits for is scaled by SCOPORA_TEST_TIME_FACTOR (default 1), so a
// sanitizer build or a loaded machine raises one number instead of many.
namespace LmTestTime {
inline double factor()
{
    bool ok = false;
    const double f = qEnvironmentVariable("SCOPORA_TEST_TIME_FACTOR").toDouble(&ok);
    return ok && f > 1.0 ? f : 1.0;
}
inline int ms(int base) { return int(base * factor()); }
} // namespace LmTestTime
