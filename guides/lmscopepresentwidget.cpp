/*
 * Microscope page: loadImage reads the part outlines stored in the picture. It gives each path to
 * the overlay and records each part's name, info text and bubble anchor. The overlay's
 * scopePartSelected then drives onScopePartSelected, which fills the side panel from the records
 * and shows a name bubble at the part's anchor. scopeKind picks the compound or stereo text, so it
 * must be set before the records are built.
 */
#include "guides/lmscopepresentwidget.h"

#include "core/globals.h"
#include "core/lmfont.h"
#include "core/lmpalette.h"
#include "core/maploader.h"
#include "guides/lmscopegraphwidget.h"
#include "guides/lmsimagewidget.h"
#include "guides/scopeinfowidget.h"
#include "metadata/lmscopeoutline.h"
#include "metadata/lmscopeoutlinereader.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

constexpr QColor kBubbleBorder = kLmAmber;
// Bubble size and gaps are in design pixels and are scaled where they are used.
constexpr float kBubbleWidth = 150;
constexpr float kBubbleHeight = 50;
constexpr float kBubbleGap = 60;
constexpr float kEdgeGap = 6;
// Passed to the side panel's setMaxLine.
constexpr int kInfoLines = 8;

// Text ids for one part: its name, and its info for each microscope kind.
struct PartTexts
{
    const char* name;
    const char* compound;
    const char* stereo;
};

// Text ids of each part, in part order; the explanation depends on the microscope.
const PartTexts kPartTexts[eScopePartCount] = {
    {"id_ep", "id_inf_cm_ep", "id_inf_sm_ep"},
    {"id_ot", "id_inf_ot", "id_inf_ot"},
    {"id_tt", "id_inf_tt", "id_inf_tt"},
    {"id_fk", "id_inf_cm_fk", "id_inf_sm_fk"},
    {"id_sh", "id_inf_sh", "id_inf_sh"},
    {"id_ol", "id_inf_ol", "id_inf_ol"},
    {"id_aw", "id_inf_aw", "id_inf_aw"},
    {"id_sc", "id_inf_sc", "id_inf_sc"},
    {"id_sg", "id_inf_sg", "id_inf_sg"},
    {"id_il", "id_inf_cm_il", "id_inf_sm_il"},
    {"id_am", "id_inf_cm_am", "id_inf_sm_am"},
    {"id_bs", "id_inf_cm_bs", "id_inf_sm_bs"},
};

QString text(const char* id)
{
    return MapLoader::instance().value(id);
}

// Text of the one id of the two that fits the microscope; empty for an unknown kind.
QString byKind(int kind, const char* compound, const char* stereo)
{
    // A part with one shared id, such as "id_inf_ot", shows that text whatever the kind, even the
    // unknown kind -1.
    if (qstrcmp(compound, stereo) == 0)
        return text(compound);
    // Kind 0 picks the compound text and kind 1 the stereo text.
    if (kind == 0)
        return text(compound);
    if (kind == 1)
        return text(stereo);
    return QString();
}

} // namespace

LmScopePresentWidget::LmScopePresentWidget(QWidget* parent) : LmPresentWidget(parent)
{
    imageWidget->setMinimumHeight(lmScaled(630));
    hintLabel->setText(MapLoader::instance().value("id_hover"));

    infoWidget = new ScopeInfoWidget(this);
    infoWidget->setMaxLine(kInfoLines);
    // The panel goes in with stretch 7, aligned left beside the picture column.
    rowLayout->insertWidget(1, infoWidget, 7, Qt::AlignLeft);

    connect(imageWidget->graphWidget, &LmScopeGraphWidget::scopePartSelected, this,
            &LmScopePresentWidget::onScopePartSelected);
}

void LmScopePresentWidget::loadImage(const QString& path)
{
    LmPresentWidget::loadImage(path);
    // extract runs after the base class has the picture, so the records and paths follow the file
    // just loaded.
    extract(path);
    // Without outlines the page still names its microscope; nothing reacts to the mouse.
    if (!parts.contains(eScopeOverview))
        initObject(eScopeOverview, QPointF(0, 0));
    // Starts with the overview's name and text in the panel.
    onScopePartSelected(eScopeOverview);
}

void LmScopePresentWidget::extract(const QString& path)
{
    applyOutline(LmScopeOutlineReader::read(path));
}

void LmScopePresentWidget::applyOutline(const LmScopeOutline& outline)
{
    // A damaged block gives no outlines at all: half a part table would leave parts
    // that cannot be found under the mouse.
    if (!outline.isValid())
        return;
    // Set before any initObject call, so byKind picks the texts for this microscope.
    scopeKind = outline.scopeKind();
    // The overview record is made even when the outline lists no parts.
    initObject(eScopeOverview, QPointF(0, 0));
    for (const tagScopeOutlinePart& part : outline.parts()) {
        imageWidget->graphWidget->addPath(part.part, part.points);
        initObject(part.part, part.anchor);
    }
}

void LmScopePresentWidget::initObject(const eScopePart& part, const QPointF& anchor)
{
    tagScopeObject object;
    object.part = part;
    object.anchor = anchor;
    // The overview is named after the page title, so the title must be set before loadImage; the
    // guide's presentAt does this.
    if (part == eScopeOverview) {
        object.name = titleLabel->text();
        object.info = byKind(scopeKind, "id_inf_cm", "id_inf_sm");
    } else if (part >= 0 && part < eScopePartCount) {
        const PartTexts& ids = kPartTexts[part];
        object.name = text(ids.name);
        object.info = byKind(scopeKind, ids.compound, ids.stereo);
    }
    parts.insert(part, object);
}

tagPopoverPlace LmScopePresentWidget::popoverPlace(int t, int w)
{
    tagPopoverPlace place;
    // If the tip is left of the middle, the arrow goes on the bubble's right edge; otherwise on
    // its left edge.
    place.arrow = t < w / 2 ? eDirectionRightMiddle : eDirectionLeftMiddle;
    const double B = lmScaled(kBubbleWidth);
    const double e = lmScaled(kEdgeGap);
    double d = lmScaledF(kBubbleGap);
    // Example, taking the scaled values as B = 150, e = 6 and d = 60. For t = 200 in w = 800, 200
    // - 150 - 60 = -10 is below 6, so d becomes 200 - 150 - 6 = 44. t = 300 passes both tests and
    // keeps 60.
    if (e > (t - B) - d)
        d = t - B - e;
    else if ((t + B) + d > w - e)
        d = w - t - B - e;
    place.depth = int(d);
    return place;
}

void LmScopePresentWidget::onScopePartSelected(eScopePart part)
{
    // QPointer turns null when the bubble is deleted elsewhere, so a bubble that is already gone
    // is skipped.
    if (curPopover) {
        curPopover->close();
        curPopover = nullptr;
    }

    // operator[] stores an empty record for a part without one.
    const tagScopeObject object = parts[part];
    infoWidget->titleLabel->setText(object.name.toUpper());
    infoWidget->textLabel->setText(object.info);
    // The overview fills only the panel and shows no bubble.
    if (part == eScopeOverview)
        return;

    auto* label = new QLabel(object.name);
    label->setStyleSheet(QStringLiteral("color:black"));
    label->setFont(LmFont::instance().getFont(eFontQuicksandSemiBold, eFontLeval0, 0));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);

    // The bubble is a child of the picture widget, so t and u are in that widget's coordinates.
    auto* bubble = new LmPopoverWidget(false, imageWidget);
    curPopover = bubble;
    bubble->borderColor = kBubbleBorder;
    bubble->fillColor = Qt::white;
    bubble->arrowLength = lmScaled(9);
    bubble->arrowHalfWidth = lmScaled(6);

    // Maps the anchor from picture pixels to widget pixels with the picture widget's current scale
    // and offsets. For example, anchor x 100, scale 0.5 and offsetX 20 give t = 70.
    const int t = qRound(object.anchor.x() * imageWidget->scale + imageWidget->offsetX);
    const int u = qRound(object.anchor.y() * imageWidget->scale + imageWidget->offsetY);
    const tagPopoverPlace place = popoverPlace(t, imageWidget->width());
    bubble->arrowPosition = place.arrow;
    bubble->arrowDepth = place.depth;
    bubble->setContentSize(QSize(lmScaled(kBubbleWidth), lmScaled(kBubbleHeight)));
    bubble->setPopoverPos(QPoint(t, u));
    bubble->setWidget(label);
    bubble->show();
    bubble->popover(true);
}
