#ifndef LMPALETTE_H
#define LMPALETTE_H

#include <QColor>
#include <QString>

#include <iterator>

// The interface's colours. Painters take them as they are; style sheets through
// lmCssColor().
constexpr QColor kLmTeal(3, 161, 169);      // buttons, hovered outlines
constexpr QColor kLmPurple(93, 78, 141);    // titles, captions, checked tools, slider handles
constexpr QColor kLmSand(248, 206, 129);    // panel and tile fill, slider handle borders
constexpr QColor kLmAmber(249, 173, 46);    // microscope section, panel and tile outlines
constexpr QColor kLmRed(239, 32, 41);       // slide section, panel heads
constexpr QColor kLmGreen(5, 168, 87);      // camera section
constexpr QColor kLmBlue(47, 170, 219);     // samples section
constexpr QColor kLmOrange(255, 120, 59);   // library section
constexpr QColor kLmGrey(194, 194, 194);    // shadows, disabled buttons

// The sections' accent colours, in the order of the menu tiles and the tabs.
inline constexpr QColor kLmSectionColors[] = {kLmAmber, kLmRed, kLmGreen, kLmBlue, kLmOrange};
constexpr int kLmSectionCount = int(std::size(kLmSectionColors));

// An opaque colour as the style sheets write it: "rgb(r, g, b)".
inline QString lmCssColor(const QColor& color)
{
    return QStringLiteral("rgb(%1, %2, %3)").arg(color.red()).arg(color.green()).arg(color.blue());
}

#endif
