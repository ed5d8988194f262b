#include "widgets/lmmenuwidget.h"

#include <QHBoxLayout>
#include <QPushButton>

LmMenuWidget::LmMenuWidget(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    for (int i = 0; i < 5; ++i) {
        auto* tile = new QPushButton(QString::number(i + 1), this);
        layout->addWidget(tile);
        connect(tile, &QPushButton::clicked, this, [this, i] { emit menuItemSelected(i); });
    }
}
