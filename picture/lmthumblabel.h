#ifndef LMTHUMBLABEL_H
#define LMTHUMBLABEL_H

#include <QWidget>

class QLabel;
class QLineEdit;

// A thumbnail's caption; an editable one is renamed in place after a double click.
class LmThumbLabel : public QWidget
{
    Q_OBJECT
public:
    explicit LmThumbLabel(QWidget* parent);

    QLabel* label = nullptr;
    QLineEdit* lineEdit = nullptr;
    bool editable = false;

    // false shows the caption; true lays the edit field over it and gives it the focus.
    void setEditState(const bool& state);
    // A short text in place of the caption, such as why a new name was refused, until
    // clearNotice() or the next renaming; the caption then comes back.
    void showNotice(const QString& text);
    void clearNotice();
    bool noticeShown() const { return noticeOn; }

public slots:
    void onEditFinished();

signals:
    void textChanged(const QString& text);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // Return and the focus leaving the field both finish editing; only the first
    // of them ends a renaming.
    bool renaming = false;
    bool noticeOn = false;
    QString captionBeforeNotice;
};

#endif
