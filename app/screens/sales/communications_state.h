#pragma once

// The state of one shown timeline: its filters, the merged entries of the last load, and the
// actions on an entry (delete, save a file). Every load asks both sources at once; only the
// latest load's answer is applied.

#include "screens/sales/communications_timeline.h"
#include "utils/load_guard.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>

namespace orvo {

class CommunicationsState : public QObject {
    Q_OBJECT
public:
    // How long typing in the search box waits before it loads.
    static constexpr int kSearchPauseMs = 350;

    explicit CommunicationsState(qint64 contactId, QObject* parent = nullptr);

    qint64 contactId() const { return m_contactId; }
    const QList<QJsonObject>& entries() const { return m_entries; }
    bool loading() const { return m_loading; }
    // The communications failure's text, kept only when no entry is left to show.
    const std::optional<QString>& error() const { return m_error; }
    const TimelineFilters& filters() const { return m_filters; }
    bool searchPending() const { return m_searchPause.isActive(); }

    // The first load; later ones come from reload() and the filters.
    void start();
    void reload();
    // Both sources side by side; never throws.
    [[nodiscard]] QCoro::Task<> load();

    // Typing restarts the pause; the load runs when it ends.
    void setSearchText(const QString& text);
    // None = all. Each change loads at once.
    void setChannel(const std::optional<QString>& channel);
    void setActionType(const std::optional<QString>& actionType);
    void setDay(const std::optional<QString>& day);

    // DELETE of a logged entry, then a load. The failure's text ("common.error" for a failure
    // that is not the server's), or nothing after success.
    [[nodiscard]] QCoro::Task<std::optional<QString>> remove(qint64 id);
    // Saves a file of an entry; the failure's text, or nothing (saved or cancelled).
    [[nodiscard]] QCoro::Task<std::optional<QString>> saveFile(QString path, QString suggestedName, QString fallback);

Q_SIGNALS:
    void changed();

private:
    qint64 m_contactId;
    QList<QJsonObject> m_entries;
    bool m_loading = true;
    std::optional<QString> m_error;
    TimelineFilters m_filters;
    QTimer m_searchPause;
    LoadGuard m_guard{this};
};

}  // namespace orvo
