#pragma once

// The frame of a record's form shown as a dialog (the product, the contact): the dialog shell
// around the form's body, with a text "Save" among the header's actions beside the main button at
// the end of the body; and the refusal lines under the fields.

#include <QLabel>
#include <QMap>
#include <QString>

class QWidget;

namespace orvo {

class BusyButton;
class DialogShell;

struct FormShell {
    DialogShell* shell = nullptr;
    BusyButton* saveAction = nullptr;  // "saveAction", in the header
};

// Fills `form` (which must have no layout yet) with the shell titled `title` around `body`.
FormShell buildFormShell(QWidget* form, const QString& title, QWidget* body);

// Shows each field's refusal on its line under it; the lines of the fields without one hide.
template <typename Field>
void showFieldErrors(const QMap<Field, QLabel*>& lines, const QMap<Field, QString>& errors)
{
    for (auto it = lines.begin(); it != lines.end(); ++it) {
        const QString problem = errors.value(it.key());
        it.value()->setText(problem);
        it.value()->setVisible(!problem.isEmpty());
    }
}

}  // namespace orvo
