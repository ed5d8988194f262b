#ifndef LMSCOPEPRESENTWIDGET_H
#define LMSCOPEPRESENTWIDGET_H

#include "metadata/escopepart.h"
#include "guides/lmpresentwidget.h"
#include "guides/tagscopeobject.h"
#include "widgets/lmpopoverwidget.h"

#include <QMap>
#include <QPointer>

class LmScopeOutline;
class ScopeInfoWidget;

// Where a part's name bubble goes: the arrow's edge and the distance to its tip.
struct tagPopoverPlace
{
    eDirection arrow = eDirectionLeftMiddle;
    int depth = 0;
};

// A microscope picture whose parts are named and explained when the mouse rests on them.
class LmScopePresentWidget : public LmPresentWidget
{
    Q_OBJECT
public:
    explicit LmScopePresentWidget(QWidget* parent);

    void loadImage(const QString& path) override;
    // Reads the picture's part outlines and hands them to the overlay and the records.
    void extract(const QString& path);
    // Applies outlines read from a picture; an invalid outline applies nothing.
    void applyOutline(const LmScopeOutline& outline);
    void initObject(const eScopePart& part, const QPointF& anchor);

    // Bubble beside a tip at x = t in a picture widget w wide: on the side of the nearer
    // edge, 60 design pixels away, closer where it would come within 6 of the edge.
    static tagPopoverPlace popoverPlace(int t, int w);

    int scopeKind = -1;
    ScopeInfoWidget* infoWidget = nullptr;
    QPointer<LmPopoverWidget> curPopover;
    QMap<eScopePart, tagScopeObject> parts;

public slots:
    void onScopePartSelected(eScopePart part);
};

#endif
