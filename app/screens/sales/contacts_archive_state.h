#pragma once

// The contacts archive's state: the list of deleted contacts (25 a page, chips on the contact
// type), which rows the user may restore, and the restore itself. The texts a row shows are
// worked out by the plain functions below, so that they are tested without widgets.

#include "widgets/list/entity_list_state.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <optional>

namespace orvo {

// The name of an archived row: first and last name, else the e-mail, else the mobile, else "—".
QString archiveDisplayName(const QJsonObject& row);
// E-mail, else mobile, else phone (the first present), else "—".
QString archiveContactText(const QJsonObject& row);
// The creator, editor or deleter ("creator", "updater", "deleter"): the names joined, "" for none.
QString archivePerson(const QJsonObject& row, const QString& who);
bool archiveIsCustomer(const QJsonObject& row);
// The narrow row's second line: mobile (or e-mail), creator, "Updated by: " editor, deleter and
// the deletion day, the non-empty ones joined by " · ".
QString archiveSubtitle(const QJsonObject& row);

class ContactsArchiveState : public QObject {
    Q_OBJECT
public:
    explicit ContactsArchiveState(QObject* parent = nullptr);

    EntityListState* list() const { return m_list; }
    // The chips' labels in the current language (after a language change).
    void relabel();

    // "contacts.edit", or the edit right of the row's own type.
    static bool canRestore(const QJsonObject& row);

    // POST the restore; on success page 1 reloads (search and chip kept). Gives the text to show
    // afterwards: the failure's message, or nothing on success. Never throws; safe when the state
    // goes away meanwhile.
    [[nodiscard]] QCoro::Task<std::optional<QString>> restore(QJsonObject row);

private:
    EntityListStateOptions query() const;

    EntityListState* m_list;
};

}  // namespace orvo
