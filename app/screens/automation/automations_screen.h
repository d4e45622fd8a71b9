#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QWidget>

namespace orvo {

class AutomationsState;
class EntityListView;

// The page "automations": the company's automation rules, with activate/pause, run now and
// delete by permission, a detail sheet per rule and creation from a description.
class AutomationsScreen : public QWidget {
    Q_OBJECT
public:
    explicit AutomationsScreen(QWidget* parent = nullptr);

    AutomationsState* state() const { return m_state; }
    EntityListView* list() const { return m_list; }

    // The rule's detail sheet; the list is refreshed when it closes, whatever happened in it.
    [[nodiscard]] QCoro::Task<> openDetail(QJsonObject row);
    // The AI create sheet with the prompt templates.
    [[nodiscard]] QCoro::Task<> aiCreate();

private:
    void relabel();

    AutomationsState* m_state;
    EntityListView* m_list = nullptr;
};

}  // namespace orvo
