#pragma once

// The call log without widgets: the calls loaded page after page (search, direction chips and the
// filter panel's fields), the statistic cards, the PBX accounts of the account filter, the live
// refresh from the call stream, the CSV export and the detail record of one call.

#include "api/save_server_file.h"
#include "models/telephony.h"
#include "utils/flow_guard.h"
#include "utils/load_guard.h"
#include "widgets/list/list_filters.h"

#include <QCoroTask>
#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace orvo {

class EntityListState;
class SseConnection;
struct SseEvent;

namespace realtime {
class Clock;
class Timer;
}  // namespace realtime

class CallsState : public QObject {
    Q_OBJECT
public:
    static constexpr int kPageSize = 25;
    static constexpr int kLiveRefreshMs = 600;

    // `clock` (tests: a fake one) times the live refresh and the stream's reconnection; it must
    // outlive the state. The system clock by default.
    explicit CallsState(QObject* parent = nullptr, realtime::Clock* clock = nullptr);
    ~CallsState() override;

    // Search, direction chip, filter values, paging: the list state owns them.
    EntityListState* list() const { return m_list; }
    // The page's running flows: a call's detail sheet, the export, the accounts page.
    FlowGuard* flows() { return &m_flows; }
    // The loaded calls, in the server's order.
    QList<CallItem> calls() const;

    // None until the first statistics arrived.
    const std::optional<CallStats>& stats() const { return m_stats; }
    // The last "data" object of the statistics, as it came.
    const QJsonObject& statsRaw() const { return m_statsRaw; }
    const QList<QJsonObject>& pbxAccounts() const { return m_pbxAccounts; }
    // The live call stream; none for a user who may see no call.
    SseConnection* liveStream() const { return m_sse; }

    // The page is first shown: page 1, the statistics, the PBX accounts and the live stream, side
    // by side. Once only.
    void start();
    bool started() const { return m_started; }
    // Page 1 and the statistics, side by side (refresh button, F5, applied filters, live events,
    // a change saved in the detail sheet).
    void refreshAll();
    // A direction chip ("inbound", "outbound", nothing for all): page 1 only.
    void chooseDirection(std::optional<QString> direction);
    const std::optional<QString>& direction() const;

    // The filters in force: the trimmed search text, the direction, then every filter value.
    QueryMap filterParams() const;
    // What narrows the statistics: only "date_from", "date_to" and "user_id" of filterParams().
    QueryMap statsQuery() const;
    // An operator is chosen in the filter panel and the statistics answer holds something.
    bool showsOperatorLine() const;
    // "Operator stats: Inbound 4 · Outbound 2 · Total 6".
    QString operatorLine() const;

    // The panel's fields: status; the PBX account while accounts are known; the operator for a
    // user who sees every call and a company with users; the date range. Labels in the current
    // language.
    QList<FilterFieldDef> filterFields() const;

    // A failure leaves the figures as they were; only the latest load sets them.
    [[nodiscard]] QCoro::Task<> loadStats();
    // Only for "integrations.manage"; a failure leaves the accounts as they were.
    [[nodiscard]] QCoro::Task<> loadPbxAccounts();

    // The filtered calls as a CSV file where the user chooses; named by the server, else by
    // today's date.
    [[nodiscard]] QCoro::Task<SavedServerFile> exportCsv();
    // Where exportCsv() takes today from (tests); the local date by default.
    void setToday(std::function<QDate()> today) { m_today = std::move(today); }

    // The detail record of a call ("data", an empty object when absent). A failure is
    // ApiException.
    [[nodiscard]] static QCoro::Task<QJsonObject> loadDetail(qint64 callId);

Q_SIGNALS:
    // Anything the page shows changed (rows, paging, statistics, accounts, filters).
    void changed();

private:
    void onLiveEvent(const SseEvent& event);
    void connectLive();
    void updateFilterFields();

    EntityListState* m_list;
    realtime::Clock& m_clock;
    std::unique_ptr<realtime::Timer> m_liveDelay;
    SseConnection* m_sse = nullptr;
    std::optional<CallStats> m_stats;
    QJsonObject m_statsRaw;
    QList<QJsonObject> m_pbxAccounts;
    std::function<QDate()> m_today;
    bool m_started = false;
    LoadGuard m_statsGuard{this};
    LoadGuard m_accountsGuard{this};
    LoadGuard m_actions{this};
    FlowGuard m_flows;
};

}  // namespace orvo
