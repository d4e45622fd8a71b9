#pragma once

// The one check a coroutine makes after every co_await before it touches its owner: does the
// owner still exist, and is this answer still the one it wants (no newer load began since)?
//
// The owner (a state object, a picker, a service) keeps a LoadGuard as a member. A load takes a
// ticket before its first co_await and tests it after each one:
//
//     QCoro::Task<> OrdersState::loadTotals()
//     {
//         const LoadTicket ticket = m_totalsGuard.begin();   // older loads go stale
//         QCoro::Task<QJsonObject> call = ApiClient::instance().get(QStringLiteral("/orders/totals"));
//         const QJsonObject answer = co_await std::move(call);
//         if (!ticket)
//             co_return;   // the screen closed, or a newer load of the totals started
//         m_totals = answer.value(QStringLiteral("data")).toObject();
//         Q_EMIT changed();
//     }
//
// begin() is for loads where only the latest answer counts (search, filters, reloads); current()
// gives a ticket that stays good until the next begin() or invalidate(), for work that must not
// outlive a reset (a sign-out calls invalidate(), and every answer still on its way is dropped).
// ticket.ownerAlive() alone answers "does the owner still exist" when a newer load does not
// matter (the owner's own bookkeeping after a call).
//
// The ticket reads a counter shared with the guard, so it stays safe to test after the owner and
// its guard are gone; the guard marks the counter dead when it is destroyed, before the owner's
// QObject part (and so its QPointer) goes.

#include <QObject>
#include <QPointer>

#include <limits>
#include <memory>

namespace orvo {

class LoadTicket {
public:
    // The owner exists and no load began (and no invalidate()) since the ticket was taken.
    bool isLatest() const { return ownerAlive() && *m_counter == m_generation; }
    // The owner exists; a newer load may have started.
    bool ownerAlive() const { return !m_owner.isNull() && *m_counter != kGone; }
    explicit operator bool() const { return isLatest(); }

private:
    friend class LoadGuard;
    static constexpr quint64 kGone = std::numeric_limits<quint64>::max();

    LoadTicket(QObject* owner, std::shared_ptr<const quint64> counter)
        : m_owner(owner), m_counter(std::move(counter)), m_generation(*m_counter)
    {
    }

    QPointer<QObject> m_owner;
    std::shared_ptr<const quint64> m_counter;
    quint64 m_generation;
};

class LoadGuard {
public:
    // `owner` is the object the guard is a member of (or that owns it).
    explicit LoadGuard(QObject* owner) : m_owner(owner), m_counter(std::make_shared<quint64>(0)) {}
    ~LoadGuard() { *m_counter = LoadTicket::kGone; }
    LoadGuard(const LoadGuard&) = delete;
    LoadGuard& operator=(const LoadGuard&) = delete;

    // A new load: every ticket taken before goes stale.
    [[nodiscard]] LoadTicket begin()
    {
        invalidate();
        return current();
    }
    // A ticket that stays the latest until the next begin() or invalidate().
    [[nodiscard]] LoadTicket current() const { return LoadTicket(m_owner, m_counter); }
    // Every answer still on its way is dropped (sign-out, reset, close).
    void invalidate() { ++*m_counter; }

private:
    QObject* m_owner;
    std::shared_ptr<quint64> m_counter;
};

}  // namespace orvo
