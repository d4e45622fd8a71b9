#pragma once

// The reports page without widgets: the unpaged list of saved reports, the texts of its rows, and
// what the page does with them (create from a prompt, delete a row). Every change that worked
// reloads the list; a refusal shows its text and reloads nothing.

#include "widgets/list/entity_list_state.h"
#include "widgets/views/app_prompts.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>

namespace orvo {

namespace reports {

// The non-empty parts joined by " · ".
QString joinedParts(const QStringList& parts);
qint64 reportId(const QJsonObject& row);
// The row's "name", "—" when absent.
QString reportName(const QJsonObject& row);
// The status key of the row's pill, "draft" when absent.
QString reportStatus(const QJsonObject& row);
// The pill's word for that status, in the form a report takes ("Активен").
QString reportStatusLabel(const QJsonObject& row);
// The wide table's Type cell: the description, "3 blocks", and "2 ⏱" when it has schedules.
QString rowSummary(const QJsonObject& row);
// The narrow row's line: the description, the block count and the creator's name.
QString narrowSubtitle(const QJsonObject& row);

}  // namespace reports

class ReportsState : public QObject {
    Q_OBJECT
public:
    explicit ReportsState(AppPrompts prompts, QObject* parent = nullptr);

    EntityListState* list() const { return m_list; }

    // The list again from its first (and only) page.
    [[nodiscard]] QCoro::Task<> reload();
    // The AI create sheet's callback: true once the server made the report; a refusal is shown
    // as an error alert and answers false, so the sheet keeps the prompt.
    [[nodiscard]] QCoro::Task<bool> create(QString prompt);
    // The sheet made a report: the list again, then "Done".
    [[nodiscard]] QCoro::Task<> created();
    // Asks, then deletes the row's report and reloads the list; a refusal is a short message.
    [[nodiscard]] QCoro::Task<> removeRow(QJsonObject row);

private:
    AppPrompts m_prompts;
    EntityListState* m_list;
};

}  // namespace orvo
