#pragma once

// One action of a rule as its card in the detail sheet shows it: the kind, and for the two
// message kinds the texts being edited, the texts last saved, and the save. The sheet keeps one
// state per place and kind of action ("act-" + index + "-" + type), so the texts live through
// its reloads; AutActionCard draws it.

#include "utils/load_guard.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>

namespace orvo {

// The placeholder names a message text uses ("{{ first_name }}" gives "first_name",
// "{{custom_fields.birthday}}" gives "birthday"), each once, in the order of first appearance.
// A name holds only letters, digits, underscores and dots.
QStringList autMsgVars(const QString& text);

// One of the names is an appointment placeholder, whose value has a source of its own.
bool autHasAppointmentVar(const QStringList& names);

class AutActionCardState : public QObject {
    Q_OBJECT
public:
    explicit AutActionCardState(QObject* parent = nullptr);

    // The action at `index` of the rule's "actions". The first call seeds the texts; a later
    // action whose stored texts differ from those the card was seeded with (an AI edit) seeds
    // them again unless the user has typed something not yet saved, which is kept.
    void setAction(qint64 automationId, int index, const QJsonObject& action);
    void setCanEdit(bool canEdit);

    qint64 automationId() const { return m_automationId; }
    int index() const { return m_index; }
    const QJsonObject& action() const { return m_action; }
    // The action's "type" as stored.
    const QString& type() const { return m_type; }
    bool isEmail() const { return m_type == QLatin1String("send_email"); }
    bool isSms() const { return m_type == QLatin1String("send_sms"); }
    // E-mail and SMS texts are edited here; every other kind is shown read-only.
    bool isMessage() const { return isEmail() || isSms(); }
    bool canEdit() const { return m_canEdit; }
    bool isSaving() const { return m_saving; }

    const QString& subject() const { return m_subject; }
    const QString& body() const { return m_body; }
    const QString& messageText() const { return m_message; }
    void setSubject(const QString& text);
    void setBody(const QString& text);
    void setMessageText(const QString& text);

    // The texts of the kind differ from those last saved.
    bool isChanged() const;
    bool canSave() const { return m_canEdit && isMessage() && !m_saving && isChanged(); }
    // The placeholders of the saved texts (not of what is being typed).
    QStringList savedVars() const;

    // Sends the texts as typed; reports through message(), actionsSaved() or ruleStale().
    // Never throws.
    [[nodiscard]] QCoro::Task<> save();

Q_SIGNALS:
    void changed();
    // A note for the user: the saved confirmation or a failure's text.
    void message(const QString& text);
    // The rule's new action list from the save's answer; the sheet puts it in place.
    void actionsSaved(const QJsonArray& actions);
    // The save went through but its answer held no action list: the sheet reloads the rule.
    void ruleStale();

private:
    struct Texts {
        QString subject;
        QString body;
        QString message;
        bool operator==(const Texts&) const = default;
    };
    static Texts storedTexts(const QJsonObject& action);
    Texts current() const { return {m_subject, m_body, m_message}; }
    void setText(QString& field, const QString& text);

    qint64 m_automationId = 0;
    int m_index = 0;
    bool m_hasAction = false;
    QJsonObject m_action;
    QString m_type;
    bool m_canEdit = false;
    QString m_subject;
    QString m_body;
    QString m_message;
    Texts m_saved;  // the texts last saved (or seeded)
    Texts m_seed;   // the stored texts the card was last seeded from
    bool m_saving = false;
    LoadGuard m_answers{this};
};

}  // namespace orvo
