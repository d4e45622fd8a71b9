#pragma once

// The scheduled action form without widgets: its fields (from the action being edited, or the
// defaults of a new one), the workers to remind in the order they were chosen, the three checks
// in their order, and the two request bodies: a new action and an edit name the message and the
// worker list differently.

#include "models/session.h"
#include "models/tasks.h"
#include "utils/load_guard.h"
#include "utils/ordered_json.h"
#include "widgets/pickers/pickers.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvo {

class ScheduledActionFormState : public QObject {
    Q_OBJECT
public:
    ScheduledActionFormState(std::optional<ScheduledAction> action, std::optional<PickedContact> presetContact,
                             QObject* parent = nullptr);

    // The statuses an edit offers, in order.
    static const QStringList& statuses();
    // "[3, 7]" for the ids 3 and 7; nothing for none.
    static std::optional<QString> idsText(const QList<qint64>& ids);
    // "yyyy-MM-dd HH:mm:00" of the local wall-clock time.
    static QString wallClockText(const QDateTime& at);

    bool isEdit() const { return m_action.has_value(); }
    const QString& title() const { return m_title; }
    void setTitle(const QString& text) { m_title = text; }
    const QString& body() const { return m_body; }
    void setBody(const QString& text) { m_body = text; }
    const QString& channel() const { return m_channel; }
    void setChannel(const QString& channel);
    const QString& status() const { return m_status; }
    void setStatus(const QString& status);
    const std::optional<QDateTime>& scheduledAt() const { return m_scheduledAt; }
    void setScheduledAt(const QDateTime& at);
    // The time the time picker first proposes: the chosen one's, else 10:00.
    QTime proposedTime() const;
    bool notifyAll() const { return m_notifyAll; }
    // Switching it on keeps the chosen workers for when it is switched off again.
    void setNotifyAll(bool on);
    const QList<qint64>& workerIds() const { return m_workerIds; }
    void setWorker(qint64 id, bool chosen);
    const std::optional<PickedContact>& pickedContact() const { return m_pickedContact; }
    void setPickedContact(const PickedContact& contact);
    bool saving() const { return m_saving; }

    // The workers who can be reminded: the company's users of the signed-in record.
    static QList<User> workers();

    // The key of the first check that fails (customer, title, date), or nothing.
    std::optional<QString> firstProblem() const;
    OrderedJsonObject createBody() const;
    OrderedJsonObject updateBody() const;

    // Checks, then sends; true once the server saved it. A failed check or a refusal is told
    // through notice() and leaves every value as it was.
    [[nodiscard]] QCoro::Task<bool> save();

Q_SIGNALS:
    void changed();
    void notice(const QString& message);

private:
    // The ids sent: none while every worker is reminded.
    std::optional<QString> sentIds() const;

    std::optional<ScheduledAction> m_action;
    QString m_title;
    QString m_body;
    QString m_channel = QStringLiteral("phone");
    QString m_status = QStringLiteral("pending");
    std::optional<QDateTime> m_scheduledAt;
    bool m_notifyAll = true;
    QList<qint64> m_workerIds;
    std::optional<PickedContact> m_pickedContact;
    bool m_saving = false;
    LoadGuard m_guard{this};
};

}  // namespace orvo
