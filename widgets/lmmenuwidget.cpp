/*
 * Builds the main menu: a header with the logo and title, above two centred rows of section tiles.
 * Each tile is built from a kSections entry and the section colour at the same index. Its tag is
 * that index, and a tile's click is forwarded as menuItemSelected with the tag. The first three
 * tiles form the upper row and the rest the lower.
 */
#include "widgets/lmmenuwidget.h"

#include "core/globals.h"
#include "core/lmfont.h"
#include "core/lmpalette.h"
#include "core/maploader.h"
#include "widgets/lmmenuitem.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kGap = 30;

struct Section
{
    const char* textId;
    const char* icon;
};

// Same order as the tabs and the section pages.
constexpr Section kSections[] = {
    {"id_microscope", ":images/main/microscope.svg"},
    {"id_slide", ":images/main/slide.svg"},
    {"id_camera", ":images/main/camera.svg"},
    {"id_sample", ":images/main/sample.svg"},
    {"id_library", ":images/main/library.svg"},
};
// The compile-time check keeps the table and the colour list the same length, so
// kLmSectionColors[i] in the loop below stays in range.
static_assert(int(std::size(kSections)) == kLmSectionCount, "one tile per section colour");
} // namespace

LmMenuWidget::LmMenuWidget(QWidget* parent) : QWidget(parent)
{
    auto* logo = new QWidget(this);
    logo->setFixedSize(lmScaled(370), lmScaled(60));
    logo->setStyleSheet(QStringLiteral("border-image:url(:/images/main/logo.png)"));

    auto* title = new QLabel(this);
    title->setFont(LmFont::instance().getFont(eFontLilitaOneRegular, eFontLeval5, 0));
    title->setStyleSheet(QStringLiteral("color:%1").arg(lmCssColor(kLmPurple)));
    title->setText(MapLoader::instance().value("id_title"));

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->addWidget(logo, 1, Qt::AlignLeft);
    header->addWidget(title, 0, Qt::AlignHCenter);
    // Stretch 1 after the title balances the logo's stretch 1, keeping the title near the
    // horizontal centre.
    header->addStretch(1);

    QList<LmMenuItem*> tiles;
    for (int i = 0; i < int(std::size(kSections)); ++i) {
        // The index i becomes the tile's tag, so a click reports the section's position in
        // kSections. The caption is shown in upper case.
        auto* tile = new LmMenuItem(i, MapLoader::instance().value(kSections[i].textId).toUpper(),
                                    QString::fromLatin1(kSections[i].icon),
                                    kLmSectionColors[i], this);
        // A signal-to-signal connection that forwards the clicked tile's tag.
        connect(tile, &LmMenuItem::menuItemClicked, this, &LmMenuWidget::menuItemSelected);
        tiles.append(tile);
    }

    // A centred row of the tiles first to last - 1.
    const auto tileRow = [&tiles](int first, int last) {
        auto* row = new QHBoxLayout;
        row->setSpacing(lmScaled(kGap));
        row->setContentsMargins(0, 0, 0, 0);
        row->addStretch(1);
        for (int i = first; i < last; ++i)
            row->addWidget(tiles.at(i));
        row->addStretch(1);
        return row;
    };
    QHBoxLayout* upper = tileRow(0, 3);
    // With five sections, the upper row holds tiles 0 to 2 and the lower row tiles 3 and 4.
    QHBoxLayout* lower = tileRow(3, tiles.size());

    auto* tileColumn = new QVBoxLayout;
    tileColumn->setSpacing(lmScaled(kGap));
    tileColumn->setContentsMargins(0, 0, 0, 0);
    // Free height is split 1:2 above and below the rows. With 300 px spare, 100 px go above and
    // 200 px below, so the tiles sit high on the page.
    tileColumn->addStretch(1);
    tileColumn->addLayout(upper);
    tileColumn->addLayout(lower);
    tileColumn->addStretch(2);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    const int margin = lmScaled(kGap);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addLayout(header);
    layout->addLayout(tileColumn);
}
