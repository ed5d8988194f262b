/*
 * The camera page keeps the base page's picture frame and puts the steps widget beside it. Hint
 * links open in the system browser only when they are http or https with a host.
 */
#include "guides/lmcamerapresentwidget.h"

#include "core/globals.h"
#include "core/maploader.h"
#include "guides/camerainfowidget.h"
#include "guides/lmsimagewidget.h"

#include <QDebug>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

LmCameraPresentWidget::LmCameraPresentWidget(QWidget* parent) : LmPresentWidget(parent)
{
    imageWidget->setMinimumHeight(lmScaled(540));
    hintLabel->setText(MapLoader::instance().value("id_dc_web"));
    // Each link clicked in the hint text goes through openLink rather than straight to the
    // desktop.
    connect(hintLabel, &QLabel::linkActivated, this, &LmCameraPresentWidget::openLink);

    infoWidget = new CameraInfoWidget(this);
    auto* side = new QVBoxLayout;
    side->setContentsMargins(0, 0, 0, 0);
    side->addWidget(infoWidget);
    // Index 1 sits between the left stretch and the picture column, with stretch 9 against the
    // column's 7.
    rowLayout->insertLayout(1, side, 9);
}

bool LmCameraPresentWidget::isWebLink(const QUrl& url)
{
    const QString scheme = url.scheme();
    return url.isValid() && !url.host().isEmpty()
           && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

void LmCameraPresentWidget::openLink(const QString& link)
{
    // Tolerant parsing accepts sloppy links; isWebLink then rejects anything else, such as
    // "mailto:" or "file:" links.
    const QUrl url(link, QUrl::TolerantMode);
    if (!isWebLink(url)) {
        qWarning().noquote() << "Not a web link, not opened:" << link;
        return;
    }
    QDesktopServices::openUrl(url);
}
