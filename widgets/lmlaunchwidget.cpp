/*
 * Builds the welcome page. The background is a border image on the page itself. The logo and two
 * corner pictures are free children, placed again on every resize. The title, the text lines, the
 * start button and the footer sit in a vertical layout. All the texts are looked up by id in
 * MapLoader. A click on the start button is passed on as getStarted, and links in the footer open
 * through the desktop. The static helpers list the picture files and their sizes, so start-up can
 * decode them before the page exists.
 */
#include "widgets/lmlaunchwidget.h"

#include "core/globals.h"
#include "core/lmfont.h"
#include "core/lmpalette.h"
#include "core/maploader.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyleOption>
#include <QUrl>
#include <QVBoxLayout>

namespace {
const char* const kBackground = ":/images/main/launchbackground.png";
const char* const kCamera = ":/images/main/insert_camera.png";
const char* const kPeople = ":/images/main/insert_people.png";

// Centred labels get AlignCenter. The others keep QLabel's default alignment, which lets the bold
// word and the second line sit tight against each other inside their row.
QLabel* textLabel(QWidget* parent, const char* id, const QFont& font, bool centred)
{
    auto* label = new QLabel(parent);
    if (centred)
        label->setAlignment(Qt::AlignCenter);
    label->setFont(font);
    // Laid out once, by the page's layout.
    label->setText(MapLoader::instance().value(id));
    return label;
}
} // namespace

LmLaunchWidget::LmLaunchWidget(QWidget* parent) : QWidget(parent)
{
    const LmFont& fonts = LmFont::instance();
    setObjectName(QStringLiteral("launchWidget"));
    // The id selector limits the border image to this widget; a rule with no selector would also
    // apply to every child widget.
    setStyleSheet(QStringLiteral("#launchWidget{border-image:url(%1)}")
                      .arg(QLatin1String(kBackground)));

    // Built first and in no layout, so they lie beneath everything else.
    logo = new QWidget(this);
    logo->setStyleSheet(QStringLiteral("image:url(:/images/main/logo.png)"));
    cameraPicture = new QWidget(this);
    cameraPicture->setStyleSheet(
        QStringLiteral("border-image:url(%1)").arg(QLatin1String(kCamera)));
    peoplePicture = new QWidget(this);
    peoplePicture->setStyleSheet(
        QStringLiteral("border-image:url(%1)").arg(QLatin1String(kPeople)));

    auto* title = new QLabel(this);
    title->setStyleSheet(QStringLiteral("color:%1").arg(lmCssColor(kLmPurple)));
    title->setAlignment(Qt::AlignCenter);
    title->setFont(fonts.getFont(eFontLilitaOneRegular, eFontLeval6, 0));
    title->setText(MapLoader::instance().value("id_title"));

    const QFont body = fonts.getFont(eFontQuicksandMedium, eFontLeval4, 0);
    QLabel* line1 = textLabel(this, "id_content1", body, true);
    QLabel* line2 = textLabel(this, "id_content2", body, false);
    QFont stemFont = fonts.getFont(eFontQuicksandBold, eFontLeval4, 0);
    // On Qt 5's weight scale, 75 is QFont::Bold, so the word is bold whatever weight the font was
    // returned with.
    stemFont.setWeight(75);
    QLabel* stem = textLabel(this, "id_stem", stemFont, false);
    QLabel* line3 = nullptr;
    // The third line is optional: it is built only when the map holds a non-empty text for its id,
    // so a missing line takes no layout spacing.
    if (!MapLoader::instance().value("id_content3").isEmpty())
        line3 = textLabel(this, "id_content3", body, true);

    // The bold word and the second line read as one centred line.
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(stem);
    row->addWidget(line2);
    row->addStretch(1);

    auto* textBlock = new QVBoxLayout;
    textBlock->setSpacing(lmScaled(15));
    textBlock->setContentsMargins(0, 0, 0, 0);
    textBlock->addWidget(line1);
    textBlock->addLayout(row);
    if (line3)
        textBlock->addWidget(line3);

    // A fixed size, so the layout centres the button in its cell instead of stretching it.
    startButton = new QPushButton(this);
    startButton->setFixedSize(lmScaled(360), lmScaled(90));
    startButton->setFlat(true);
    // The radius is the exact scaled length, not a whole pixel count.
    startButton->setStyleSheet(QStringLiteral("QPushButton{background-color:%1;border-radius:%2px;}")
                                   .arg(lmCssColor(kLmTeal))
                                   .arg(lmStyleLength(10)));
    // The button's own text stays empty. A caption label and an icon placed between two stretches
    // keep the pair centred on the button, whatever the caption's length.
    auto* caption = new QLabel(startButton);
    caption->setStyleSheet(QStringLiteral("color:white"));
    caption->setFont(fonts.getFont(eFontLilitaOneRegular, eFontLeval4, 0));
    caption->setText(MapLoader::instance().value("id_start"));
    auto* icon = new QLabel(startButton);
    icon->setFixedSize(lmScaled(30), lmScaled(30));
    icon->setStyleSheet(QStringLiteral("image:url(:/images/main/start.svg)"));
    auto* buttonBox = new QHBoxLayout(startButton);
    buttonBox->setSpacing(lmScaled(15));
    buttonBox->setContentsMargins(0, 0, 0, 0);
    buttonBox->addStretch(1);
    buttonBox->addWidget(caption, 0, Qt::AlignVCenter);
    buttonBox->addWidget(icon, 0, Qt::AlignVCenter);
    buttonBox->addStretch(1);
    // A signal-to-signal connection: each click is re-emitted as getStarted.
    connect(startButton, &QPushButton::clicked, this, &LmLaunchWidget::getStarted);

    const QFont footerFont = fonts.getFont(eFontQuicksandSemiBold, eFontLeval1, 0);
    auto* age = new QLabel(this);
    age->setFixedHeight(lmScaled(45));
    age->setFont(footerFont);
    age->setText(MapLoader::instance().value("id_age"));
    auto* links = new QLabel(this);
    links->setObjectName(QStringLiteral("linkLabel"));
    links->setFixedHeight(lmScaled(45));
    links->setAlignment(Qt::AlignCenter);
    links->setFont(footerFont);
    links->setText(MapLoader::instance().value("id_copyright"));
    connect(links, &QLabel::linkActivated, this, &LmLaunchWidget::openLink);
    auto* footer = new QHBoxLayout;
    footer->setSpacing(0);
    footer->setContentsMargins(lmScaled(50), 0, lmScaled(50), 0);
    // The age label takes stretch 1 on the left, matched by the final stretch 1 on the right, so
    // the links stay near the middle.
    footer->addWidget(age, 1, Qt::AlignLeft);
    footer->addWidget(links, 0, Qt::AlignHCenter);
    footer->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(lmScaled(40));
    // The free height is split 2:1:1 between this stretch, the start button's cell and the stretch
    // below it. With 400 px free, 200 px go above the title and 100 px to each of the other two,
    // which puts the content below centre.
    layout->addStretch(2);
    layout->addWidget(title);
    layout->addLayout(textBlock);
    layout->addWidget(startButton, 1, Qt::AlignCenter);
    layout->addStretch(1);
    layout->addLayout(footer);
}

// All three are decoded ahead of time because style sheets draw them as border images.
QStringList LmLaunchWidget::pictureFiles()
{
    // The logo is drawn through an icon, which reads its file itself.
    return {QLatin1String(kBackground), QLatin1String(kPeople), QLatin1String(kCamera)};
}

QString LmLaunchWidget::backgroundFile()
{
    return QLatin1String(kBackground);
}

QSize LmLaunchWidget::pictureSize(const QString& file, float ratio)
{
    // Design pixels scaled as lmScaled does.
    const auto scaled = [ratio](float side) { return QSize(int(side * ratio), int(side * ratio)); };
    // Truncated like lmScaled: with a ratio of 0.75, the camera picture becomes 360×360 and the
    // people picture 600×600.
    if (file == QLatin1String(kCamera))
        return scaled(480);
    if (file == QLatin1String(kPeople))
        return scaled(800);
    return QSize();
}

void LmLaunchWidget::openLink(const QString& link)
{
    // Tolerant mode accepts links with common flaws, such as unencoded spaces, instead of
    // rejecting them.
    QDesktopServices::openUrl(QUrl(link, QUrl::TolerantMode));
}

void LmLaunchWidget::paintEvent(QPaintEvent* event)
{
    // A QWidget subclass draws its style-sheet background only when asked to.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    // The painter is ended before the base handler runs, so no two painters are ever active on the
    // widget at once.
    painter.end();
    QWidget::paintEvent(event);
}

void LmLaunchWidget::resizeEvent(QResizeEvent* event)
{
    // The logo keeps a fixed scaled offset from the top-left. The camera picture sits on the
    // bottom-left corner and the people picture on the top-right corner. Both depend on the
    // current height and width, so they are recomputed on every resize.
    logo->setFixedSize(lmScaled(460), lmScaled(75));
    logo->move(lmScaled(50), lmScaled(50));
    cameraPicture->setFixedSize(pictureSize(QLatin1String(kCamera), g_windowRatio));
    cameraPicture->move(0, height() - cameraPicture->height());
    peoplePicture->setFixedSize(pictureSize(QLatin1String(kPeople), g_windowRatio));
    peoplePicture->move(width() - peoplePicture->width(), 0);
    event->accept();
}
