/*
 * Maps a section index to its accent colour and to a newly built page, giving an invalid colour or
 * null outside the known sections.
 */
#include "app/lmpagefactory.h"

#include "camera/lmcamerawidget.h"
#include "core/lmpalette.h"
#include "guides/lmscopewidget.h"
#include "guides/lmslidewidget.h"
#include "picture/lmlibrarywidget.h"
#include "picture/lmsamplewidget.h"
#include "widgets/lmcontentwidget.h"

QColor LmPageFactory::accentColor(int index)
{
    // Checked against the table's count first, so -1 gives an invalid QColor instead of reading
    // outside kLmSectionColors.
    return index >= 0 && index < kLmSectionCount ? kLmSectionColors[index] : QColor();
}

LmContentWidget* LmPageFactory::createPage(int index, QWidget* parent)
{
    switch (index) {
    case eWidgetScope:
        return new LmScopeWidget(parent);
    case eWidgetSlide:
        return new LmSlideWidget(parent);
    case eWidgetCamera:
        return new LmCameraWidget(parent);
    case eWidgetSample:
        return new LmSampleWidget(parent);
    case eWidgetLibrary:
        return new LmLibraryWidget(parent);
    default:
        return nullptr;
    }
}
