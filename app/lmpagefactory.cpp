#include "app/lmpagefactory.h"

#include "camera/lmcamerawidget.h"
#include "guides/lmscopewidget.h"
#include "guides/lmslidewidget.h"
#include "picture/lmlibrarywidget.h"
#include "picture/lmsamplewidget.h"
#include "widgets/lmcontentwidget.h"

namespace {
constexpr int kSections = 5;
} // namespace

int LmPageFactory::sectionCount()
{
    return kSections;
}

QColor LmPageFactory::accentColor(int index)
{
    static const QColor colors[kSections] = {
        QColor(249, 173, 46), // microscope
        QColor(239, 32, 41),  // slide
        QColor(5, 168, 87),   // camera
        QColor(47, 170, 219), // samples
        QColor(255, 120, 59), // library
    };
    return index >= 0 && index < kSections ? colors[index] : QColor();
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
