#pragma once

#include "models/team.h"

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
class InitialsAvatar;
class NetworkImageCache;
class TeamState;

// The circular avatar of a member at `diameter`: the initials on the accent colour, the picture
// over them once `photos` has loaded it (the initials stay while it loads and when it fails).
InitialsAvatar* userAvatar(const TeamUser& member, int diameter, NetworkImageCache* photos, QWidget* parent);

// The page "users": the company's members, one member's details, and the member form, with the
// actions each row offers by the owner and self rules.
class TeamScreen : public QWidget {
    Q_OBJECT
public:
    explicit TeamScreen(QWidget* parent = nullptr);

    TeamState* state() const { return m_state; }
    EntityListView* list() const { return m_list; }
    QPushButton* newButton() const { return m_new; }
    NetworkImageCache* photos() const { return m_photos; }

    // The flows of the rows and the header button (tests drive them directly).
    [[nodiscard]] QCoro::Task<> view(QJsonObject raw);
    [[nodiscard]] QCoro::Task<> openForm(std::optional<QJsonObject> raw);
    [[nodiscard]] QCoro::Task<> remove(QJsonObject raw);

private:
    EntityListViewOptions columnsAndRows();
    QList<CellAction> rowActions(const QJsonObject& raw);
    QWidget* card(const QJsonObject& raw, QWidget* host);
    void relabel();

    TeamState* m_state;
    // A member's sheet, form or removal, and the new member's form, each open once at a time.
    FlowGuard* m_flows;
    NetworkImageCache* m_photos;
    EntityListView* m_list = nullptr;
    QPushButton* m_new = nullptr;
};

}  // namespace orvo
