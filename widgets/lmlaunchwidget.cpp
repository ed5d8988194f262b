#include "widgets/lmlaunchwidget.h"

#include "app/maploader.h"

#include <QPushButton>
#include <QVBoxLayout>

LmLaunchWidget::LmLaunchWidget(QWidget* parent) : QWidget(parent)
{
    startButton = new QPushButton(MapLoader::instance().value("id_start"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addWidget(startButton, 0, Qt::AlignCenter);
    layout->addStretch(1);
    connect(startButton, &QPushButton::clicked, this, &LmLaunchWidget::getStarted);
}
