#pragma once

// The history of the assistant's change batches: the paged list with search and outcome chips,
// the counts by outcome (asked for when the page opens and again after every list load; only the
// newest answer is shown), and the opening of one batch with its items.

#include "utils/load_guard.h"
#include "widgets/list/entity_list_state.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>

#include <optional>

namespace orvo {

class ChangeBatchesState : public QObject {
    Q_OBJECT
public:
    explicit ChangeBatchesState(QObject* parent = nullptr);

    EntityListState* list() const { return m_list; }
    // Null until the first answer.
    const std::optional<QJsonObject>& stats() const { return m_stats; }

    // The counts; a failure keeps them as they were.
    [[nodiscard]] QCoro::Task<> loadStats();
    // Fetches the items of the batch in `row` and asks for the sheet with them.
    [[nodiscard]] QCoro::Task<> openDetail(QJsonObject row);
    // The chips' captions in the current language; the choice stays.
    void relabel();

Q_SIGNALS:
    void statsChanged();
    // A batch to show: the answer's record (the row's own when it sent none) and its items.
    void detailReady(const QJsonObject& batch, const QList<QJsonObject>& items);
    // A short message for the snack bar.
    void notice(const QString& text);

private:
    static EntityListStateOptions listOptions();

    EntityListState* m_list;
    std::optional<QJsonObject> m_stats;
    LoadGuard m_statsLoad{this};
    LoadGuard m_detail{this};
};

}  // namespace orvo
