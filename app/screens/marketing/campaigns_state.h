#pragma once

// The campaign list without widgets: the list (25 a page, status chips, search, the type
// selector), the four counts above it, the rights that decide its actions, one campaign's
// record, deletion, and the reload after a write.

#include "utils/flow_guard.h"
#include "utils/load_guard.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <optional>

namespace orvo {

class EntityListState;

// The four counts of the cards; each is nothing until read, or after its count failed.
struct CampaignCounts {
    std::optional<qint64> total;
    std::optional<qint64> active;
    std::optional<qint64> scheduled;
    std::optional<qint64> draft;
};

// What the signed-in user may do with campaigns.
struct CampaignRights {
    bool create = false;
    bool edit = false;
    bool remove = false;

    // Read from the signed-in state now.
    static CampaignRights current();
};

class CampaignsState : public QObject {
    Q_OBJECT
public:
    explicit CampaignsState(QObject* parent = nullptr);

    EntityListState* list() const { return m_list; }
    const CampaignCounts& counts() const { return m_counts; }
    // The page's running flows: a record's view, form or delete, the header's actions.
    FlowGuard* flows() { return &m_flows; }

    // The chosen campaign type; nothing for all types.
    const std::optional<QString>& typeFilter() const { return m_typeFilter; }
    // Another type (nothing: all) goes into every list load; page 1 is loaded again.
    void setTypeFilter(std::optional<QString> type);
    // The chips and their labels again in the current language.
    void relabel();

    // The four counts, asked side by side; a failed one stays unknown ("…").
    [[nodiscard]] QCoro::Task<> loadStats();
    // The campaign of `row` as the server has it now; the row itself when it cannot be read.
    [[nodiscard]] static QCoro::Task<QJsonObject> loadCampaign(QJsonObject row);
    // DELETE the campaign of `row`; the refusal's text, or nothing once it was deleted and the
    // list and counts reloaded.
    [[nodiscard]] QCoro::Task<std::optional<QString>> remove(QJsonObject row);
    // After a create, an edit or a generation: page 1, and the counts after it.
    [[nodiscard]] QCoro::Task<> reloadAfterWrite();

Q_SIGNALS:
    void countsChanged();
    void typeFilterChanged();

private:
    EntityListState* m_list;
    CampaignCounts m_counts;
    std::optional<QString> m_typeFilter;
    LoadGuard m_statsGuard{this};
    LoadGuard m_actions{this};
    FlowGuard m_flows;
};

}  // namespace orvo
