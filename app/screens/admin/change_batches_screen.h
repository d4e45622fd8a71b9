#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QWidget>

namespace orvo {

class ChangeBatchesState;
class EntityListView;
class StatCardsRow;

// The page "company-changes": the history of what the AI assistant changed, with the counts by
// outcome; a batch opens in a sheet with all its items. It only reads.
class ChangeBatchesScreen : public QWidget {
    Q_OBJECT
public:
    explicit ChangeBatchesScreen(QWidget* parent = nullptr);

    ChangeBatchesState* state() const { return m_state; }
    EntityListView* list() const { return m_list; }
    StatCardsRow* cards() const { return m_cards; }

private:
    void renderStats();
    void relabel();
    [[nodiscard]] QCoro::Task<> showDetail(QJsonObject batch, QList<QJsonObject> items);

    ChangeBatchesState* m_state;
    StatCardsRow* m_cards;
    EntityListView* m_list;
};

}  // namespace orvo
