#pragma once

// The live-call panel without widgets: the calls heard of on the call stream, merged by id, each
// with its comment, its save and its removal timers, and the 1 s ticker that moves the duration
// of a live call on.

#include "utils/flow_guard.h"
#include "utils/load_guard.h"

#include <QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace orvo {

class SseConnection;
struct SseEvent;

namespace realtime {
class Clock;
class Timer;
}  // namespace realtime

// One call being followed.
struct CallEntry {
    CallEntry();
    ~CallEntry();

    // The entry's own identity: a call removed and heard of again is a new entry with the same id.
    qint64 serial = 0;
    // The call record, merged from its events.
    QJsonObject data;
    // The comment as typed (not trimmed).
    QString comment;
    bool saving = false;
    bool saved = false;
    // Its 20 s ran out while a typed comment or a save kept it: it leaves once the comment is
    // cleared or the save ends (saved or refused).
    bool dismissDue = false;
    std::unique_ptr<realtime::Timer> dismissTimer;
    std::unique_ptr<realtime::Timer> savedTimer;

    qint64 id() const;
    bool ended() const;
    bool outgoing() const;
    qint64 contactId() const;
    // Shown as an unknown caller with the new-lead badge.
    bool isNewLead() const;
    // The trimmed name of a known contact; empty for an unknown caller.
    QString contactName() const;
    // The number of the other side; empty when there is none.
    QString number() const;
    // A non-blank comment that was not saved (closing would lose it).
    bool hasUnsavedComment() const;
};

class ActiveCallOverlayState : public QObject {
    Q_OBJECT
public:
    static constexpr int kTickMs = 1000;
    static constexpr int kDismissMs = 20000;
    static constexpr int kSavedMs = 900;
    static constexpr int kSavedNoticeMs = 2000;

    // `clock` times the ticker, the removals and the stream's reconnection; it must outlive the
    // state.
    explicit ActiveCallOverlayState(realtime::Clock& clock, QObject* parent = nullptr);
    ~ActiveCallOverlayState() override;

    // Opens the call stream once the signed-in user may see calls; tried again at every change
    // of the rights until it is open.
    void maybeConnect();
    SseConnection* stream() const { return m_sse; }

    // One event of the stream: "call_new" and "call_updated" are merged into the entries.
    void handleEvent(const SseEvent& event);
    // The stream came back after it was lost: every call still shown as live is read again, since
    // an end while the stream was down came as no event.
    void onStreamState(bool connected);
    // Reads call `id` again and merges what the server has now, as an update of its entry.
    [[nodiscard]] QCoro::Task<> refreshCall(qint64 id);

    const std::vector<std::unique_ptr<CallEntry>>& entries() const { return m_entries; }
    // The entry shown: the one heard of last; nullptr when there is none.
    CallEntry* shown() const;
    CallEntry* find(qint64 serial) const;
    // The overlay's running flows: a customer's page opened from an entry.
    FlowGuard* flows() { return &m_flows; }
    bool ticking() const { return m_ticker != nullptr; }

    void setComment(qint64 serial, const QString& text);
    // Posts the trimmed comment; one save at a time per entry.
    [[nodiscard]] QCoro::Task<> saveComment(qint64 serial);
    // Takes the entry out at once (the user closed it); nothing when it is gone already.
    void remove(qint64 serial);

    // Where the elapsed time is measured to (tests); the current local time by default.
    void setNow(std::function<QDateTime()> now) { m_now = std::move(now); }
    QDateTime now() const { return m_now(); }

    // "07:05" since "started_at", or the reported duration of an ended call; empty without a
    // start.
    static QString elapsed(const CallEntry& entry, const QDateTime& now);
    // The label of an ended status ("Ended", "Missed", "Busy", "Failed"); empty for any other.
    static QString statusText(const QString& status);
    static bool isEndedStatus(const QString& status);

Q_SIGNALS:
    // The entries or an entry's flags changed: the card is drawn again.
    void changed();
    // A second passed while a call is live: the duration moves on.
    void ticked();
    // A message for the snack bar, shown for `durationMs` (0: the bar's standard time).
    void notice(const QString& text, int durationMs);

private:
    void ensureTicker();
    void scheduleDismiss(CallEntry& entry);
    void dismiss(qint64 serial);

    realtime::Clock& m_clock;
    SseConnection* m_sse = nullptr;
    std::unique_ptr<realtime::Timer> m_ticker;
    std::vector<std::unique_ptr<CallEntry>> m_entries;
    std::function<QDateTime()> m_now;
    qint64 m_nextSerial = 1;
    LoadGuard m_saves{this};
    FlowGuard m_flows;
    LoadGuard m_refreshes{this};
    bool m_streamLost = false;
};

}  // namespace orvo
