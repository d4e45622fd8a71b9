#pragma once

// The pieces a form dialog ends with: the row of Cancel and the main button, and a refusal line.
// SavingFormView is drawn with them; a dialog that only picks a value and closes (a colour, a line
// to add) takes the same row.

#include <QString>

class QBoxLayout;
class QHBoxLayout;
class QVBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace orvo {

class FieldRowLayout;

class BusyButton;

struct DialogButtonsOptions {
    QString mainText;  // empty: the text of "common.save"
    QString mainName = QStringLiteral("save");
    QString cancelName = QStringLiteral("cancel");
    int spacing = -1;  // between the two buttons; -1: the spacing of the column they end
    // The main button goes onto a line of its own, at the right, where the two do not fit side by
    // side (long labels in a narrow window).
    bool wrap = false;
    // Empty: the text of "common.cancel". A form whose main button itself cancels something
    // dismisses with another word.
    QString cancelText = QString();
};

struct DialogButtons {
    QPushButton* cancel = nullptr;
    BusyButton* main = nullptr;
};

// Cancel and the main button, at the right end of a new row at the end of `column` (the main
// button wraps under Cancel where the two do not fit side by side). Cancel asks
// the dialog `form` lies in to close, which its content may refuse (a save is running); the main
// button is the one Enter presses and is left for the caller to connect.
DialogButtons addDialogButtons(QBoxLayout* column, QWidget* form, const DialogButtonsOptions& options = {});

// A line for a refusal in the danger colour: plain text, wrapped, hidden while it is empty.
QLabel* refusalLine(const QString& name, QWidget* parent);
// Puts `text` on the line and shows it; an empty text hides it.
void showRefusal(QLabel* line, const QString& text);

// A muted caption (it wraps in a narrow dialog, and is the field's buddy) over `field`, which
// must already have its parent.
QVBoxLayout* captionedField(const QString& caption, QWidget* field);
// Two captioned fields side by side, each as wide as the other; when one caption wraps, the two
// fields still stand on one line. Where the two do not fit side by side (a narrow window, long
// captions), the second stands under the first.
FieldRowLayout* fieldPair(QVBoxLayout* left, QVBoxLayout* right);

}  // namespace orvo
