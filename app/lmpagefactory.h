#ifndef LMPAGEFACTORY_H
#define LMPAGEFACTORY_H

#include <QColor>

class LmContentWidget;
class QWidget;

// The one place that builds the section pages of the tab bar.
class LmPageFactory
{
public:
    // Accent colour of section index (0 to 4).
    static QColor accentColor(int index);
    // A new page for section index, or null outside 0 to 4.
    static LmContentWidget* createPage(int index, QWidget* parent);
};

#endif
