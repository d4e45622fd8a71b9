#pragma once

// One flow of an action at a time. A screen (its state object) owns a FlowGuard; every action that
// waits for the server before it opens something, or after it sends something, takes a ticket
// keyed by the action and the record before its first co_await:
//
//     QCoro::Task<> PostsState::publish(qint64 id)
//     {
//         FlowTicket flow = m_flows.begin(FlowGuard::key("publish", id));
//         if (!flow)
//             co_return;   // the same publish is still under way: this press is ignored
//         ...co_await the POST...
//     }                    // the flow ends with the ticket, however the coroutine ends
//
// While a key runs, its triggers (bound with bindToFlow in the kit) are disabled or busy, and a
// further press that reaches the code anyway is refused by begin(). A ticket can be moved on to
// the coroutine that holds the dialog it opened, so the flow lasts until that dialog closes.
// The ticket holds the guard weakly: a screen closed mid-flow leaves the ticket harmless.
// Beside these keyed flows, a page answers one press at a time whatever record it names
// (widgets/views/page_flow.h).

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariant>

namespace orvo {

class FlowGuard;

class FlowTicket {
public:
    FlowTicket() = default;
    FlowTicket(FlowTicket&& other) noexcept;
    FlowTicket& operator=(FlowTicket&& other) noexcept;
    FlowTicket(const FlowTicket&) = delete;
    FlowTicket& operator=(const FlowTicket&) = delete;
    ~FlowTicket() { end(); }

    // The flow was started by this ticket and has not ended.
    bool isActive() const { return !m_guard.isNull() && !m_key.isEmpty(); }
    explicit operator bool() const { return isActive(); }
    // Ends the flow now (a dialog opened and the trigger may be pressed again); idempotent.
    void end();
    QString key() const { return m_key; }

private:
    friend class FlowGuard;
    FlowTicket(FlowGuard* guard, QString key) : m_guard(guard), m_key(std::move(key)) {}

    QPointer<FlowGuard> m_guard;
    QString m_key;
};

class FlowGuard : public QObject {
    Q_OBJECT
public:
    explicit FlowGuard(QObject* parent = nullptr) : QObject(parent) {}

    // The key of `action` on `record` ("publish#12"); no record: the action alone.
    static QString key(QStringView action, const QVariant& record = {});

    // A ticket that runs the flow of `key`, or an empty one when that flow already runs.
    [[nodiscard]] FlowTicket begin(const QString& key);
    bool isRunning(const QString& key) const { return m_running.contains(key); }
    // Any flow whose key starts with `action` ("publish" matches every record's publish).
    bool isRunningAction(QStringView action) const;
    bool anyRunning() const { return !m_running.isEmpty(); }

Q_SIGNALS:
    void runningChanged(const QString& key, bool running);

private:
    friend class FlowTicket;
    void finish(const QString& key);

    QSet<QString> m_running;
};

}  // namespace orvo
