#pragma once

// The frame of the reference-list form dialogs: the dialogs' header with its title and close
// button, the fields, and Cancel and Save. Save sends from inside the dialog (busy while the
// request runs) and closes it with true only once the server accepted; a refusal shows the
// server's text and keeps every typed value. A form whose body is not ready (a blank name) stays
// open and sends nothing.

#include "widgets/dialogs/modal_routes.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;
class QVBoxLayout;

namespace orvo {

class BusyButton;
class ReferenceSaveState;

class ReferenceDialogFrame : public QWidget {
    Q_OBJECT
public:
    // `save` is taken over; `body` gives the request body, nothing while the form cannot be sent.
    ReferenceDialogFrame(const QString& title, ReferenceSaveState* save, QWidget* parent = nullptr);

    ReferenceSaveState* saveState() const { return m_save; }
    BusyButton* saveButton() const { return m_saveButton; }
    // Presses Save: sends the body the form gives, if any.
    void submit();
    // The field that has the keyboard when the dialog opens.
    virtual QWidget* initialFocus() const = 0;

protected:
    // The fields go here, top to bottom.
    QVBoxLayout* fields() const { return m_fields; }
    // The body of the form as it stands; nothing keeps the dialog open without a request.
    virtual std::optional<QJsonObject> body() const = 0;

private:
    void render();

    ReferenceSaveState* m_save;
    QVBoxLayout* m_fields;
    BusyButton* m_saveButton;
};

// Opens a reference form dialog made by `builder`; true when it saved.
[[nodiscard]] QCoro::Task<bool> showReferenceDialog(QWidget* context, ModalBuilder builder);

}  // namespace orvo
