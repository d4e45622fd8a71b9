#pragma once

#include <QObject>
#include <QPointer>

namespace orvo {

// Answers, after a co_await, in one check, whether the state object that made a call still
// exists and whether the call is still the latest of its kind (a newer one makes the earlier
// answers stale). Made as a child of the state object, so that it goes when the state goes.
//
//     const LatestAnswerGuard::Ticket ticket = m_statusesGuard->begin();
//     QList<QJsonObject> statuses = co_await std::move(load);
//     if (!ticket)
//         co_return;  // the form closed, or a newer load was started
class LatestAnswerGuard : public QObject {
    Q_OBJECT
public:
    explicit LatestAnswerGuard(QObject* owner) : QObject(owner) {}

    class Ticket {
    public:
        explicit operator bool() const { return m_guard && m_guard->m_generation == m_generation; }

    private:
        friend class LatestAnswerGuard;
        Ticket(LatestAnswerGuard* guard, quint64 generation) : m_guard(guard), m_generation(generation) {}
        QPointer<LatestAnswerGuard> m_guard;
        quint64 m_generation;
    };

    // A new call: every earlier ticket goes stale.
    Ticket begin() { return Ticket(this, ++m_generation); }

private:
    quint64 m_generation = 0;
};

}  // namespace orvo
