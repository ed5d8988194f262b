/*
 * Shows the installed sample pictures as a paged thumbnail grid and, on a click, one of them large
 * on a second page of the stack. A click builds the browse page, and the frame's arrows step its
 * index. Each step asks the opener for that file, and showOpened puts up the picture and its name
 * together once the read ends. BACK cancels the request, deletes the browse page and returns to
 * the grid, so the next click builds a fresh page.
 */
#include "picture/lmsamplewidget.h"

#include "core/globals.h"
#include "core/lmfont.h"
#include "core/lmpalette.h"
#include "picture/lmpicturefolder.h"
#include "picture/lmpictureopener.h"
#include "picture/lmthumbwidget.h"
#include "widgets/lmimagewidget.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

LmSampleWidget::LmSampleWidget(QWidget* parent)
    : LmContentWidget(eWidgetSample, kLmBlue, parent)
{
    opener = new LmPictureOpener(this);
    // Delivered on this thread after the read ends; showOpened checks that the result still
    // matches the page.
    connect(opener, &LmPictureOpener::opened, this, &LmSampleWidget::showOpened);
    fileList = LmPictureFolder::listSamples(LmPictureFolder::samplePath());
    initWidget();
}

LmSampleWidget::~LmSampleWidget() = default;

void LmSampleWidget::initWidget()
{
    stackWidget = new QStackedWidget(this);
    auto* box = new QVBoxLayout(centerWidget);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(stackWidget);

    thumbWidget = new LmThumbWidget(false, QStringLiteral("SAMPLE LIBRARY"), this);
    thumbWidget->setPageSize(2, 4);
    thumbWidget->hSpacing = lmScaled(30);
    thumbWidget->vSpacing = lmScaled(30);
    for (const tagLM_FInfo& info : qAsConst(fileList))
        thumbWidget->addItem(info);
    thumbWidget->setPageIndex(0);
    connect(thumbWidget, &LmThumbWidget::thumbClicked, this, &LmSampleWidget::onSampleItemClicked);
    stackWidget->addWidget(thumbWidget);
    stackWidget->setCurrentWidget(thumbWidget);
}

void LmSampleWidget::onSampleItemClicked(const int& index)
{
    // While a browse page exists, further grid clicks are ignored, so only one page is built at a
    // time.
    if (index < 0 || index >= fileList.size() || browseWidget)
        return;
    browseWidget = new QWidget(this);

    auto* back = new QPushButton(QStringLiteral("BACK"), browseWidget);
    back->setFixedSize(lmScaled(120), lmScaled(45));
    back->setFlat(true);
    back->setFont(LmFont::instance().getFont(eFontLilitaOneRegular, eFontLeval1, 2));
    back->setStyleSheet(QStringLiteral("QPushButton{background-color:%1;color:white;border-radius:%2px;}")
                            .arg(lmCssColor(kLmTeal), lmStyleLength(8)));
    connect(back, &QPushButton::clicked, this, &LmSampleWidget::onBackBtnClicked);

    browseImage = new LmImageWidget(browseWidget);
    browseLabel = new QLabel(browseWidget);
    browseLabel->setFixedHeight(lmScaled(45));
    browseLabel->setAlignment(Qt::AlignCenter);
    browseLabel->setFont(LmFont::instance().getFont(eFontQuicksandBold, eFontLeval1, 0));

    auto* box = new QVBoxLayout(browseWidget);
    box->setSpacing(lmScaled(15));
    const int m = lmScaled(30);
    box->setContentsMargins(m, m, m, m);
    box->addWidget(back, 0, Qt::AlignRight);
    box->addWidget(browseImage, 1);
    box->addWidget(browseLabel);

    // Called only after browseWidget is set, since setCurBrowseIndex starts a read only while a
    // browse page exists.
    setCurBrowseIndex(index);
    stackWidget->addWidget(browseWidget);
    stackWidget->setCurrentWidget(browseWidget);
}

void LmSampleWidget::setCurBrowseIndex(const int& index)
{
    if (index < 0 || index >= fileList.size())
        return;
    browseIndex = index;
    // The arrows hide at the ends: with five samples, index 0 hides the left one and index 4 hides
    // the right one.
    leftBtn->setVisible(index != 0);
    rightBtn->setVisible(index != fileList.size() - 1);
    leftBtn->raise();
    rightBtn->raise();
    if (browseWidget)
        opener->open(fileList.at(index).path);
}

void LmSampleWidget::showOpened(const QString& path, const QImage& picture)
{
    // A result for a path other than the current index's, or one arriving after the page is gone,
    // is dropped.
    if (!browseWidget || browseIndex < 0 || browseIndex >= fileList.size()
        || fileList.at(browseIndex).path != path)
        return;
    QImage image = picture;
    browseImage->setImage(image);
    // On a null result (refused or unreadable), the image is also reset and repainted, so nothing
    // earlier stays shown.
    if (image.isNull()) {
        browseImage->image = QImage();
        browseImage->update();
    }
    browseLabel->setText(fileList.at(browseIndex).name);
}

void LmSampleWidget::onLeftBtnClicked()
{
    setCurBrowseIndex(browseIndex - 1);
}

void LmSampleWidget::onRightBtnClicked()
{
    setCurBrowseIndex(browseIndex + 1);
}

void LmSampleWidget::onBackBtnClicked()
{
    leftBtn->hide();
    rightBtn->hide();
    // Cancelled first, so a read still running delivers nothing for the page that is going.
    opener->cancel();
    if (browseWidget) {
        stackWidget->removeWidget(browseWidget);
        // The "BACK" button's own click is still being delivered.
        browseWidget->deleteLater();
        // Cleared so the next grid click builds a new page and showOpened ignores late results.
        browseWidget = nullptr;
        browseImage = nullptr;
        browseLabel = nullptr;
    }
    stackWidget->setCurrentWidget(thumbWidget);
}
