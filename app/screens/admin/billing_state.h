#pragma once
// The subscription page without widgets: the account record with its loading and failure, and
// the three actions behind its buttons (the plan change after its sheet, the card removal; the
// cancellation dialog saves by itself and asks for the reload). A failed action is a message and
// nothing is reloaded; one that went through loads the record again.
#include "screens/admin/billing_records.h"
#include "utils/flow_guard.h"
#include "utils/load_guard.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace orvo {

class BillingState : public QObject {
    Q_OBJECT
public:
    explicit BillingState(QObject* parent = nullptr);

    bool loading() const { return m_loading; }
    const std::optional<QString>& error() const { return m_error; }
    // The last account record read; nothing before the first load went through.
    const std::optional<QJsonObject>& record() const { return m_record; }
    billing::Account account() const { return billing::Account::read(m_record.value_or(QJsonObject())); }

    // The page's flows: the plan change (from the press through its sheet to the reload) and each
    // card's removal run once at a time.
    FlowGuard& flows() { return m_flows; }
    static inline const QString kChangePlan = QStringLiteral("changePlan");
    static QString removeCardKey(qint64 id) { return FlowGuard::key(u"removeCard", id); }

    [[nodiscard]] QCoro::Task<> load();
    // The plans to choose from; nothing when asking failed (the message says why).
    [[nodiscard]] QCoro::Task<std::optional<QList<billing::Plan>>> plans();
    // Sends the plan change (nothing for an empty key), then loads again.
    [[nodiscard]] QCoro::Task<> changePlan(QString planKey);
    [[nodiscard]] QCoro::Task<> removeCard(qint64 id);

Q_SIGNALS:
    void changed();
    // A failed action, for the snack bar.
    void message(const QString& text);

private:
    // Runs one change; when it went through the record is loaded again.
    [[nodiscard]] QCoro::Task<> apply(QCoro::Task<QJsonObject> change);

    bool m_loading = true;
    std::optional<QString> m_error;
    std::optional<QJsonObject> m_record;
    FlowGuard m_flows{this};
    LoadGuard m_loads{this};
};

}  // namespace orvo
