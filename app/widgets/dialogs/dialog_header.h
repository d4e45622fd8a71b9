#pragma once

// The one header of the program's dialogs: a compact close button, the title (16, bold, wrapping
// onto a second line where it must and cut with an ellipsis past it) taking the free width, then
// the header's actions, all on one row.
// DialogShell and the panels shown with showAppModal (the filter panel) draw it, so every
// dialog's header reads the same and its close button sits on the title's line.
//
// The close button asks the enclosing dialog to close: the dialog's content may refuse (its
// closeEvent ignores the event), so unsaved input is not lost by accident.

#include <QWidget>

class QHBoxLayout;
class QToolButton;

namespace orvo {

class ElidedLabel;

class DialogHeader : public QWidget {
    Q_OBJECT
public:
    explicit DialogHeader(const QString& title = {}, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;
    // The lines the title may wrap onto before it is cut (ElidedLabel::kTitleLines unless told).
    // A title that is outside text, such as a record's name, is kept to one line and cut there:
    // the dialog's own texts are the ones a reader must see whole.
    void setTitleLines(int lines);
    // An action after the title (in order of adding).
    void addAction(QWidget* action);
    // The close button after the title and the actions, for a dialog whose header leads with
    // something of its own (a badge before the title).
    void setCloseAtEnd();
    QToolButton* closeButton() const { return m_close; }
    ElidedLabel* titleLabel() const { return m_title; }

Q_SIGNALS:
    // The close button was pressed (after the close was asked for).
    void closeClicked();

private:
    QToolButton* m_close;
    ElidedLabel* m_title;
    QHBoxLayout* m_row;
    bool m_closeAtEnd = false;
};

}  // namespace orvo
