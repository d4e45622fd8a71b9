#pragma once

// The role editor in a DialogShell: a role's name, key and description, the template it starts
// from, and the permissions it grants, picked from the catalogue by category with a search. It
// closes its dialog with true after a save; the roles page reloads only then.

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <optional>

class QCloseEvent;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace orvo {

class BusyButton;
class CardGrid;
class DialogShell;
class LoadStateView;
class RoleFormState;
struct RolePermission;

class RoleFormScreen : public QWidget {
    Q_OBJECT
public:
    RoleFormScreen(std::optional<qint64> roleId, std::optional<qint64> templateId, QWidget* parent = nullptr);

    RoleFormState* state() const { return m_state; }
    // The grids of the categories shown, in order.
    QList<CardGrid*> grids() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Refused while the save runs (×, Escape and any other close ask here first).
    void closeEvent(QCloseEvent* event) override;

private:
    struct CategoryView {
        int index = 0;
        QLabel* count = nullptr;
        QPushButton* selectAll = nullptr;
        CardGrid* grid = nullptr;
        QList<RolePermission> visible;
    };

    void render();
    void fillFields();
    void buildCategories();
    void markTiles();
    void orderFocus();
    QWidget* tile(const RolePermission& permission, QWidget* parent) const;

    RoleFormState* m_state;
    DialogShell* m_shell = nullptr;
    BusyButton* m_save = nullptr;
    LoadStateView* m_loadState = nullptr;
    QWidget* m_form = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_key = nullptr;
    QLineEdit* m_description = nullptr;
    QWidget* m_templateBox = nullptr;
    QComboBox* m_template = nullptr;
    QLabel* m_heading = nullptr;
    QPushButton* m_selectAll = nullptr;
    QPushButton* m_deselectAll = nullptr;
    QLineEdit* m_search = nullptr;
    QVBoxLayout* m_categoriesColumn = nullptr;
    QList<CategoryView> m_categoryViews;
    QString m_builtSearch;
    bool m_built = false;
    bool m_wasLoading = true;
};

// Opens the editor through openFormRoute (a new role without `roleId`); true when saved.
[[nodiscard]] QCoro::Task<bool> openRoleForm(QWidget* context, std::optional<qint64> roleId, std::optional<qint64> templateId);

}  // namespace orvo
