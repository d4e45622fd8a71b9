#pragma once

// One execution of a change batch as its dialog follows it: the batch's items, each item's status
// with the server's message, and the summary once the answer is in.

#include <QHash>
#include <QJsonArray>
#include <QObject>
#include <QString>

#include <optional>

namespace orvo {

struct ExecItemStatus {
    QString status;   // "running", "skipped" before the answer, then what the server reports
    QString message;
    bool operator==(const ExecItemStatus&) const = default;
};

class ExecRun : public QObject {
    Q_OBJECT
public:
    ExecRun(QJsonArray items, QHash<int, ExecItemStatus> statuses, QObject* parent = nullptr)
        : QObject(parent), m_items(std::move(items)), m_statuses(std::move(statuses))
    {
    }

    // Every item of the batch, selected or not, in batch order.
    const QJsonArray& items() const { return m_items; }
    std::optional<ExecItemStatus> status(int index) const
    {
        const auto found = m_statuses.constFind(index);
        return found == m_statuses.cend() ? std::nullopt : std::optional(*found);
    }
    // Null while the request runs.
    const std::optional<QString>& summary() const { return m_summary; }

    void setStatus(int index, ExecItemStatus status)
    {
        m_statuses.insert(index, std::move(status));
        Q_EMIT changed();
    }
    void setSummary(QString summary)
    {
        m_summary = std::move(summary);
        Q_EMIT changed();
    }

Q_SIGNALS:
    void changed();

private:
    QJsonArray m_items;
    QHash<int, ExecItemStatus> m_statuses;
    std::optional<QString> m_summary;
};

}  // namespace orvo
