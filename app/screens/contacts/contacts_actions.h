#pragma once

// What a contact list does with its rows: the rights its tool bar, row actions and selection bar
// follow, opening a contact, the confirmed server actions (delete, convert, revert, bulk delete)
// and the hand-over to the form, the lead detail, the customer page, the communications page,
// the task sheet, the bulk message sheet, the import and the export. Each operation ends by
// reloading the list where that is wanted: the page shown (list()->reload()) or page 1
// (list()->refresh()).
//
// The dialogs and pages are reached through ContactPrompts, so the logic runs in tests without
// any of them.

#include "models/contacts.h"
#include "utils/load_guard.h"
#include "widgets/dialogs/app_dialog.h"
#include "widgets/pickers/pickers.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace orvo {

class ContactsState;

// The six rights of a list; the permission names follow the list's type.
struct ContactListRights {
    bool create = false;
    bool edit = false;
    bool remove = false;
    bool exportCsv = false;
    bool import = false;
    bool message = false;

    bool operator==(const ContactListRights&) const = default;
};

using PermissionCheck = std::function<bool(const QString& permission)>;

// The rights of the list of `contactType` ("lead", "customer" or none for all contacts) as `can`
// grants them. The lead list never imports.
ContactListRights contactListRights(const std::optional<QString>& contactType, const PermissionCheck& can);

// The buttons of a row, in the order they are shown.
enum class ContactRowAction { profile, communications, view, addTask, edit, convert, revert, remove };

// The row actions of `row`: Profile only on the customer list; Convert for a lead and Revert for
// a customer, both with the edit right.
QList<ContactRowAction> contactRowActions(const Contact& row, bool customerList, const ContactListRights& rights);

// The badge of the Communications button: the row's communications and social messages.
qint64 communicationsCount(const Contact& row);

// Where the actions go. Every member is given by the screen; tests give stand-ins.
struct ContactPrompts {
    // A confirmation; true only when confirmed.
    std::function<QCoro::Task<bool>(QString title, QString message, QString confirmLabel, ConfirmType type)> confirm;
    // A short message that closes by itself.
    std::function<void(QString text)> snack;
    // The lead detail in a dialog; completes when it closes.
    std::function<QCoro::Task<>(qint64 contactId)> openLeadDetail;
    // The customer page pushed over the list; completes when it is left.
    std::function<QCoro::Task<>(qint64 contactId)> openCustomerPage;
    // The contact form on `contact` (none: a new contact); true once it saved.
    std::function<QCoro::Task<bool>(std::optional<Contact> contact)> openForm;
    // The scheduled-action sheet preset with `contact`; true once it saved.
    std::function<QCoro::Task<bool>(PickedContact contact)> addTask;
    // The communications page of one contact; completes when it is left.
    std::function<QCoro::Task<>(qint64 contactId, QString name)> openCommunications;
    // The bulk message sheet; not awaited.
    std::function<void(QJsonObject filters, QList<Contact> selected)> openBulkMessage;
    // The CSV import of `contactType`; true once contacts were imported.
    std::function<QCoro::Task<bool>(QString contactType)> importCsv;
    // The quick view of `row`; true when "Open profile" was pressed.
    std::function<QCoro::Task<bool>(Contact row)> quickView;
    // The export of the page's rows.
    std::function<QCoro::Task<>(QList<Contact> rows)> exportCsv;
};

class ContactActions : public QObject {
    Q_OBJECT
public:
    ContactActions(ContactsState* state, ContactPrompts prompts, QObject* parent = nullptr);

    // The rights as the signed-in user holds them now (read again on every rebuild).
    ContactListRights rights() const;
    // The selection bar: something selected, and the right to message or to delete it.
    bool showsSelectionBar() const;
    // "3 selected".
    QString selectionText() const;
    // The selection bar's cancel button.
    void cancelSelection();

    // A lead outside the customer list opens in the lead detail, any other contact on the
    // customer page; the page shown reloads after either.
    [[nodiscard]] QCoro::Task<> openContact(Contact row);
    [[nodiscard]] QCoro::Task<> viewContact(Contact row);
    [[nodiscard]] QCoro::Task<> editContact(Contact row);
    [[nodiscard]] QCoro::Task<> createContact();
    [[nodiscard]] QCoro::Task<> deleteContact(Contact row);
    [[nodiscard]] QCoro::Task<> convertContact(Contact row);
    [[nodiscard]] QCoro::Task<> revertContact(Contact row);
    [[nodiscard]] QCoro::Task<> addContactTask(Contact row);
    [[nodiscard]] QCoro::Task<> openCommunications(Contact row);
    // Every selected contact, whatever page it was selected on; without a selection the list's
    // filters.
    void openBulkMessage();
    [[nodiscard]] QCoro::Task<> importCsv();
    [[nodiscard]] QCoro::Task<> exportCsv();
    [[nodiscard]] QCoro::Task<> bulkDelete();

private:
    // Asks; when confirmed (and, with `onlyWhileOpen`, the list is still open) sends `call`. True
    // once it succeeded and the list is still open; a failure's text is shown, nothing reloads.
    [[nodiscard]] QCoro::Task<bool> confirmThenSend(QString title, QString message, QString confirmLabel,
                                                    ConfirmType type, std::function<QCoro::Task<QJsonObject>()> call,
                                                    bool onlyWhileOpen);
    // Convert or revert: POST "/contacts/{id}/<step>" without a body, `doneKey` told on success.
    [[nodiscard]] QCoro::Task<> changeType(Contact row, QString step, QString titleKey, QString messageKey,
                                           QString doneKey);
    void snack(const QString& text);

    ContactsState* m_state;
    ContactPrompts m_prompts;
    LoadGuard m_guard{this};
};

}  // namespace orvo
