#pragma once

// The one header of the program's dialogs: a compact close button, the title (16, bold, wrapping
// onto a second line where it must and cut with an ellipsis past it) taking the free width, then
// the header's actions, all on one row; where the actions would leave the title too little room
// for its words they go on a line under it.
// DialogShell and the panels shown with showAppModal (the filter panel) draw it, so every
// dialog's header reads the same and its close button sits on the title's line.
//
// The close button asks the enclosing dialog to close: the dialog's content may refuse (its
// closeEvent ignores the event), so unsaved input is not lost by accident.

#include <QWidget>

class QHBoxLayout;
class QToolButton;
class QVBoxLayout;

namespace orvo {

class ElidedLabel;
class NarrowMove;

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

protected:
    void changeEvent(QEvent* event) override;

private:
    // Tells the actions' mover the room the title keeps beside them.
    void fitActions();

    QToolButton* m_close;
    ElidedLabel* m_title;
    QVBoxLayout* m_column;
    QHBoxLayout* m_row;
    QWidget* m_actions = nullptr;
    QHBoxLayout* m_actionsRow = nullptr;
    NarrowMove* m_actionsMove = nullptr;
    bool m_closeAtEnd = false;
};

}  // namespace orvo
