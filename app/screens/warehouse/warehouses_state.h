#pragma once
// The warehouse list without widgets: the unpaged list, the four stock counters above it, the
// row menu a user's rights allow, and the writes that reload both.
#include "utils/load_guard.h"
#include "widgets/list/entity_list_state.h"
#include "widgets/views/stat_cards_row.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace orvo {

// The rights that decide the row menu.
struct WarehouseRights {
    bool edit = false;
    bool seed = false;
    bool remove = false;
};

class WarehousesState : public QObject {
    Q_OBJECT
public:
    explicit WarehousesState(QObject* parent = nullptr);

    EntityListState* list() const { return m_list; }
    // The dashboard's "data"; nothing until a load succeeded.
    const std::optional<QJsonObject>& dashboard() const { return m_dashboard; }
    // The four counters; each reads "…" until the dashboard arrived.
    QList<StatCard> statCards() const;
    // The row menu's values ("edit", "seed", "delete") in order, those the rights allow.
    static QStringList menuEntries(const WarehouseRights& rights);
    // The signed-in user's rights, read at every call.
    static WarehouseRights currentRights();

    // GET "/warehouse/dashboard"; a failure keeps what is shown.
    [[nodiscard]] QCoro::Task<> loadDashboard();
    // After a create, edit, seed or delete: the list and the counters again.
    [[nodiscard]] QCoro::Task<> reloadAfterWrite();
    // DELETE the warehouse; its refusal text, or nothing when it was deleted (and all reloaded).
    [[nodiscard]] QCoro::Task<std::optional<QString>> remove(qint64 id);

Q_SIGNALS:
    void dashboardChanged();

private:
    EntityListState* m_list;
    std::optional<QJsonObject> m_dashboard;
    LoadGuard m_dashboardGuard{this};
    LoadGuard m_guard{this};
};

}  // namespace orvo
