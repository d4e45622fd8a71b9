#pragma once

// The communication-log form without widgets: what the user chose (direction, channel, time,
// workers to notify, subject, details, attachments), the fields a save sends in their order, and
// the save itself (JSON without attachments, a multipart form with them).

#include "api/api_client.h"
#include "utils/load_guard.h"
#include "utils/ordered_json.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvo {

// The channel key of a social platform ("facebook" -> "messenger"; unknown -> "other").
QString platformToChannel(const QString& platform);
// The icon of a communication entry's channel key (help_outline for an unknown key).
QString commChannelIcon(const QString& channel);

struct PickedFile {
    QString name;
    QString path;

    bool operator==(const PickedFile&) const = default;
};

class CommLogState : public QObject {
    Q_OBJECT
public:
    static const QStringList& actionTypes();
    static const QStringList& channels();

    explicit CommLogState(qint64 contactId, QObject* parent = nullptr);

    qint64 contactId() const { return m_contactId; }
    const QString& actionType() const { return m_actionType; }
    const QString& channel() const { return m_channel; }
    const std::optional<QDateTime>& scheduledAt() const { return m_scheduledAt; }
    bool notifyAll() const { return m_notifyAll; }
    const QList<qint64>& workerIds() const { return m_workerIds; }
    const QList<PickedFile>& files() const { return m_files; }
    bool saving() const { return m_saving; }
    bool isScheduled() const { return m_actionType == u"scheduled_action"; }
    const QString& subject() const { return m_subject; }
    const QString& details() const { return m_details; }

    void setActionType(const QString& type);
    void setChannel(const QString& channel);
    void setScheduledAt(const QDateTime& at);
    void setNotifyAll(bool all);
    // Ticking adds the worker at the end; unticking removes it.
    void setWorker(qint64 id, bool ticked);
    void setSubject(const QString& subject) { m_subject = subject; }
    void setDetails(const QString& details) { m_details = details; }
    // Appended in order; a file picked twice is listed twice.
    void addFiles(const QStringList& paths);
    void removeFile(int index);

    // The fields of a save, all as text, in the order they are sent.
    FormFields fields() const;
    // The JSON body of a save without attachments: the same fields, the contact id as a number.
    OrderedJsonObject jsonBody() const;

    // Saves once at a time. Empty details: nothing; a scheduled action without a time: notice()
    // with the reason. Success: saved(); a failure: failed() with its message, everything kept.
    [[nodiscard]] QCoro::Task<> save();

Q_SIGNALS:
    void changed();
    void notice(const QString& message);
    void failed(const QString& message);
    void saved();

private:
    qint64 m_contactId;
    QString m_actionType = QStringLiteral("outbound");
    QString m_channel = QStringLiteral("email");
    std::optional<QDateTime> m_scheduledAt;
    bool m_notifyAll = true;
    QList<qint64> m_workerIds;
    QList<PickedFile> m_files;
    QString m_subject;
    QString m_details;
    bool m_saving = false;
    LoadGuard m_guard{this};
};

}  // namespace orvo
