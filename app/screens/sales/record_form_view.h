#pragma once

// The frame every sales record form's view shares: the DialogShell with the title and the save
// action over the scrolling body, the customer tile, the status and assignee selectors, and the
// wiring to the form's RecordFormState (a pick goes into the state, every change of the state
// redraws the form, failures show in the snack bar, a successful save closes the dialog with
// true).
//
// A form derives from it, makes its state with the view as parent, builds its body (taking the
// shared pieces from customerTile(), statusField() and assigneeField()) and ends its constructor
// with finish(body). Its render() redraws its own fields after renderShared().

#include "screens/sales/record_form_state.h"
#include "widgets/dialogs/modal_routes.h"

#include <QCoroTask>
#include <QWidget>

class QCloseEvent;

namespace orvo {

class DialogShell;

class RecordFormView : public QWidget {
    Q_OBJECT
public:
    ~RecordFormView() override;

    RecordFormState* formState() const { return m_state; }

Q_SIGNALS:
    // Saved (also when the form is not inside a dialog, which it then cannot close).
    void saved();

protected:
    explicit RecordFormView(QWidget* parent);

    // Refused while the save runs: ×, Escape and every other close of the dialog ask here first.
    void closeEvent(QCloseEvent* event) override;

    // The shared pieces, made on first use as children of `body`.
    CustomerTile* customerTile(QWidget* body);
    ChoiceField* statusField(QWidget* body);
    ChoiceField* assigneeField(QWidget* body);

    // Puts `body` in the dialog frame, wires the shared pieces and the save to `state`, draws the
    // form and starts the state's loads.
    void finish(RecordFormState* state, QWidget* body);

    // The title, the save action, the customer, the status and the assignee.
    void renderShared();
    virtual void render() = 0;

private:
    RecordFormState* m_state = nullptr;
    DialogShell* m_shell = nullptr;
    SaveButton* m_save = nullptr;
    CustomerTile* m_customer = nullptr;
    ChoiceField* m_status = nullptr;
    ChoiceField* m_assignee = nullptr;
};

// Opens the form that `makeScreen` makes in a dialog 800 wide that a click outside does not
// close; true once it saved.
[[nodiscard]] QCoro::Task<bool> openRecordForm(QWidget* context, ScreenFactory makeScreen);

}  // namespace orvo
