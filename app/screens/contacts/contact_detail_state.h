#pragma once

// The lead detail's state: one contact with its recent interactions, loaded (and reloaded) by id,
// the rights behind its actions, the conversion to a customer and the removal. What the view
// shows of the contact (info rows, tags, custom values, interaction lines) is worked out here by
// plain functions, so that it is tested without widgets.

#include "models/contacts.h"
#include "utils/load_guard.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace orvo {

// One row of the info card: a Material Icons glyph, the label key and the value.
struct ContactInfoRow {
    QString icon;
    QString labelKey;
    QString value;

    bool operator==(const ContactInfoRow&) const = default;
};

// The non-empty details of a contact, in the card's order.
QList<ContactInfoRow> contactInfoRows(const Contact& contact);
// A value that may arrive as JSON or as text holding JSON: a non-empty text is decoded (nothing
// when it is not valid JSON); anything else, an empty text included, is taken as it is.
std::optional<QJsonValue> decodeLoose(const QJsonValue& value);
// The raw "tags" as chip texts: only a non-empty array counts.
QStringList contactTags(const QJsonObject& raw);
// The raw "custom_fields" as (key, text) rows in the object's order, "—" for null; only a
// non-empty object counts.
QList<std::pair<QString, QString>> contactCustomValues(const QJsonObject& raw);
// An interaction's title: subject, else type, else channel, else "—".
QString interactionTitle(const Interaction& interaction);
// Its subtitle: the summary (else the content) and the creation time, one a line.
QString interactionSubtitle(const Interaction& interaction);

class ContactDetailState : public QObject {
    Q_OBJECT
public:
    explicit ContactDetailState(qint64 contactId, QObject* parent = nullptr);

    qint64 contactId() const { return m_contactId; }
    const std::optional<Contact>& contact() const { return m_contact; }
    const QList<Interaction>& interactions() const { return m_interactions; }
    bool loading() const { return m_loading; }
    const std::optional<QString>& error() const { return m_error; }

    // The header's actions, once a contact is loaded.
    bool canEdit() const;
    bool canConvert() const;
    bool canDelete() const;

    // Loads the contact; only the latest of overlapping loads is applied. Never throws.
    [[nodiscard]] QCoro::Task<> load();
    // POST the conversion, then message() and a reload; a failure gives message() only.
    [[nodiscard]] QCoro::Task<> convert();
    // DELETE the contact; removed() on success, message() on a failure.
    [[nodiscard]] QCoro::Task<> remove();

Q_SIGNALS:
    void changed();
    void message(const QString& text);
    void removed();

private:
    qint64 m_contactId;
    std::optional<Contact> m_contact;
    QList<Interaction> m_interactions;
    bool m_loading = true;
    std::optional<QString> m_error;
    LoadGuard m_loadGuard;
};

}  // namespace orvo
