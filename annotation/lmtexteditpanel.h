#ifndef LMTEXTEDITPANEL_H
#define LMTEXTEDITPANEL_H

#include <QTextEdit>

// The translucent editor laid over a text shape while its text is edited in place.
// Plain text only: whatever the text looks like, it comes back as typed. It lies on the
// shape's text area and shows the text centred at its top, as the shape paints it, so
// nothing moves when the edit ends.
class LmTextEditPanel : public QTextEdit
{
    Q_OBJECT

public:
    LmTextEditPanel(const QString& text, QWidget* parent);
    ~LmTextEditPanel() override;

    void setColor(const QColor& color);
    // Keeps the present pixel size.
    void setFontFamily(const int& family);
    // size is a pixel size, as the canvas computes it.
    void setFontSize(const int& size);

    // The font a text shape of family paints with, at pixel size px.
    static QFont shapeFont(int family, int px);

protected:
    // Undo and redo with nothing of the editor's own to take back or bring again go on
    // to the window's shortcuts (the canvas's history).
    bool event(QEvent* event) override;
    // Every key stops here, used or not: the canvas behind must not act on a key typed
    // into the editor.
    void keyPressEvent(QKeyEvent* event) override;
};

#endif
