#include "widgets/lmbackgroundwidget.h"

#include "core/globals.h"
#include "core/lmfont.h"
#include "core/maploader.h"

#include <QBitmap>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {
const char* const kCornerPicture = ":/images/main/girl.png";
// Natural size of the shipped corner picture, used when the picture cannot be read.
const QSize kCornerFallback(483, 284);
constexpr float kMenuLookHeight = 360;
constexpr float kTabLookHeight = 240;
} // namespace

LmBackgroundWidget::LmBackgroundWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("bgWidget"));
    setStyleSheet(QStringLiteral("#bgWidget{border-image:url(:/images/main/background.png)}"));
    // No meta-object of its own, so the style paints the sheet's background like a plain QWidget's.

    pageStack = new QStackedWidget(this);

    const QFont footerFont = LmFont::instance().getFont(eFontQuicksandSemiBold, eFontLeval0, 0);
    ageLabel = new QLabel(this);
    ageLabel->setFixedHeight(lmScaled(45));
    ageLabel->setFont(footerFont);
    linkLabel = new QLabel(this);
    linkLabel->setFixedHeight(lmScaled(45));
    linkLabel->setAlignment(Qt::AlignCenter);
    linkLabel->setFont(footerFont);
    linkLabel->setText(MapLoader::instance().value("id_copyright"));
    connect(linkLabel, &QLabel::linkActivated, this, &LmBackgroundWidget::openLink);

    auto* footer = new QHBoxLayout;
    footer->setSpacing(0);
    footer->setContentsMargins(lmScaled(120), 0, lmScaled(120), 0);
    footer->addWidget(ageLabel, 1, Qt::AlignLeft);
    footer->addWidget(linkLabel, 0, Qt::AlignHCenter);
    footer->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pageStack);
    layout->addLayout(footer);

    // Built last: it lies above the stack and the footer.
    cornerPicture = new QWidget(this);
    cornerPicture->setStyleSheet(
        QStringLiteral("border-image:url(%1)").arg(QLatin1String(kCornerPicture)));
    QSize natural = QImageReader(QString::fromLatin1(kCornerPicture)).size();
    if (!natural.isValid() || natural.isEmpty())
        natural = kCornerFallback;
    cornerPicture->setFixedSize(natural);
    maskCornerPicture();
}

void LmBackgroundWidget::maskCornerPicture()
{
    // The picture overlaps the pages' bottom-right corner: clicks pass where it is
    // transparent, so a link or button seen beside the girl can be clicked.
    const QSize size = cornerPicture->size();
    const QImage picture = QImage(QString::fromLatin1(kCornerPicture))
                               .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                               .convertToFormat(QImage::Format_ARGB32);
    if (picture.isNull() || !picture.hasAlphaChannel()) {
        cornerPicture->clearMask();
        return;
    }
    QImage mask(size, QImage::Format_Mono);
    mask.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    mask.fill(0);
    for (int y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(line[x]) > 0)
                mask.setPixel(x, y, 1);
    }
    cornerPicture->setMask(QBitmap::fromImage(mask));
}

void LmBackgroundWidget::switchSubSize()
{
    const bool menuLook = menuLookNext;
    menuLookNext = !menuLook;

    const int h = int(g_windowRatio * (menuLook ? kMenuLookHeight : kTabLookHeight));
    // The aspect is carried over from the current, already truncated, size.
    const QSize current = cornerPicture->size();
    int w = 0;
    if (current.height() > 0)
        w = int(double(h) * current.width() / current.height());
    // A picture that has shrunk to nothing starts again from the shipped aspect.
    if (current.width() <= 0 || current.height() <= 0)
        w = int(double(h) * kCornerFallback.width() / kCornerFallback.height());
    cornerPicture->setFixedSize(w, h);
    cornerPicture->move(width() - w, height() - h);
    maskCornerPicture();

    ageLabel->setText(menuLook ? MapLoader::instance().value("id_age") : QString());
}

void LmBackgroundWidget::openLink(const QString& link)
{
    QDesktopServices::openUrl(QUrl(link, QUrl::TolerantMode));
    pageStack->setFocus(Qt::OtherFocusReason);
}

void LmBackgroundWidget::resizeEvent(QResizeEvent* event)
{
    cornerPicture->move(width() - cornerPicture->width(), height() - cornerPicture->height());
    event->accept();
}
