#include "core/globals.h"

// Set by MainWindow before it builds any page; 1 until then, as in every test.
float g_windowRatio = 1.0f;
