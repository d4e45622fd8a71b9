#pragma once

#include <QPointer>
#include <QWidget>

class QPushButton;
class QToolButton;

namespace orvo {

class AutomationRunsState;
class EntityListView;
class StatCardsRow;

// The page "automation-runs": the execution log of every rule, with four totals, filters by rule
// and run source, and a day.
class AutomationRunsScreen : public QWidget {
    Q_OBJECT
public:
    explicit AutomationRunsScreen(QWidget* parent = nullptr);

    AutomationRunsState* state() const { return m_state; }
    EntityListView* list() const { return m_list; }
    // The day button's action: the date picker, then the picked day into the state.
    void pickDate();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void renderTotals();
    void renderDay();
    void relabel();

    AutomationRunsState* m_state;
    EntityListView* m_list = nullptr;
    StatCardsRow* m_cards = nullptr;
    QPushButton* m_dayButton = nullptr;
    QToolButton* m_clearDay = nullptr;
};

}  // namespace orvo
