#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QWidget>

#include <optional>

class QPushButton;

namespace orvo {

struct CellAction;
class EntityListView;
class FlowGuard;
struct EntityListViewOptions;
class RolesState;

// The page "roles-management": the company's roles, a role's details, the templates a new role
// starts from, and the editor and delete flows.
class RolesScreen : public QWidget {
    Q_OBJECT
public:
    explicit RolesScreen(QWidget* parent = nullptr);

    RolesState* state() const { return m_state; }
    EntityListView* list() const { return m_list; }

    // The flows of the row actions and header buttons (tests drive them directly).
    [[nodiscard]] QCoro::Task<> view(QJsonObject row);
    [[nodiscard]] QCoro::Task<> remove(QJsonObject row);
    [[nodiscard]] QCoro::Task<> openForm(std::optional<qint64> roleId, std::optional<qint64> templateId);
    [[nodiscard]] QCoro::Task<> showTemplates();

private:
    EntityListViewOptions columnsAndRows();
    QList<CellAction> rowActions(const QJsonObject& row);
    void relabel();

    RolesState* m_state;
    // A role's detail, editor or removal, the templates sheet and the new role's editor, each
    // open once at a time.
    FlowGuard* m_flows;
    EntityListView* m_list = nullptr;
    QPushButton* m_templates = nullptr;
    QPushButton* m_newRole = nullptr;
};

}  // namespace orvo
