#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QWidget>

namespace orvo {

class EntityListView;
class ReportsState;

// The page "reports": the company's saved reports in one unpaged list, created from a prompt,
// opened in a detail sheet that runs them, changed through the AI edit chat and deleted, each by
// permission.
class ReportsScreen : public QWidget {
    Q_OBJECT
public:
    explicit ReportsScreen(QWidget* parent = nullptr);

    ReportsState* state() const { return m_state; }
    EntityListView* list() const { return m_list; }

    // The report's detail sheet; the list reloads when it closes, whatever happened in it.
    [[nodiscard]] QCoro::Task<> openDetail(qint64 reportId);
    // The AI create sheet with the report templates.
    [[nodiscard]] QCoro::Task<> aiCreate();
    // The AI edit chat of a row's report; the list reloads when it closes.
    [[nodiscard]] QCoro::Task<> openAiEditRow(QJsonObject row);

private:
    void relabel();

    ReportsState* m_state;
    EntityListView* m_list = nullptr;
};

}  // namespace orvo
