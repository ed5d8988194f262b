#ifndef LMELIDEDLABEL_H
#define LMELIDEDLABEL_H

#include <QLabel>

// A one-line caption that fits any width: text too long for it ends in "…", so its
// start stays readable, and it never asks for more width than it is given. text() is
// the whole text. Shown as plain text, whatever characters a name holds.
class LmElidedLabel : public QLabel
{
public:
    explicit LmElidedLabel(QWidget* parent);

    // The text as painted at the present width.
    QString shownText() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect textArea() const;
};

#endif
