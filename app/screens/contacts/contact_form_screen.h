#pragma once

// The contact form: creates a lead or customer, or edits one, in a DialogShell. It closes its
// dialog with true after a successful save; the caller reloads only then.

#include "models/contacts.h"
#include "screens/contacts/contact_form_state.h"
#include "widgets/custom_fields/custom_fields_slot.h"

#include <QCoroTask>
#include <QMap>
#include <QWidget>

#include <optional>

class QCheckBox;
class QCloseEvent;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;

namespace orvo {

class BusyButton;
class DialogShell;
class FieldBox;
class SegmentedSwitch;

class ContactFormScreen : public QWidget {
    Q_OBJECT
public:
    explicit ContactFormScreen(std::optional<Contact> contact = std::nullopt, QWidget* parent = nullptr);
    ~ContactFormScreen() override;

    ContactFormState* state() const { return m_state; }
    // The editor of a text field (tests and the screenshots).
    QWidget* editorOf(ContactField field) const;

    [[nodiscard]] QCoro::Task<> pickDateOfBirth();

protected:
    // Refused while the save runs: ×, Escape and every other close of the dialog ask here first.
    void closeEvent(QCloseEvent* event) override;

private:
    void render();
    void renderChoices(QComboBox* combo, const QList<ContactChoice>& choices, const std::optional<qint64>& selected);

    ContactFormState* m_state;
    DialogShell* m_shell = nullptr;
    BusyButton* m_saveAction = nullptr;
    BusyButton* m_mainButton = nullptr;
    SegmentedSwitch* m_type = nullptr;
    QMap<ContactField, QWidget*> m_editors;
    QMap<ContactField, QLabel*> m_errors;
    // The rows a type switch shows or hides.
    QList<QWidget*> m_leadRows;
    QList<QWidget*> m_customerRows;
    QWidget* m_statusRow = nullptr;
    QWidget* m_sourceRow = nullptr;
    QWidget* m_assigneeRow = nullptr;
    QComboBox* m_status = nullptr;
    QComboBox* m_source = nullptr;
    QComboBox* m_assignee = nullptr;
    FieldBox* m_dobBox = nullptr;
    QLabel* m_dobText = nullptr;
    QWidget* m_dobClear = nullptr;
    QCheckBox* m_emailConsent = nullptr;
    QCheckBox* m_smsConsent = nullptr;
    QCheckBox* m_phoneConsent = nullptr;
    CustomFieldsSlot m_customFields;
};

// Opens the form in a dialog 640 wide that a click outside does not close; true once it saved.
[[nodiscard]] QCoro::Task<bool> openContactForm(QWidget* context, std::optional<Contact> contact);

}  // namespace orvo
