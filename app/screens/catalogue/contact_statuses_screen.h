#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QWidget>

#include <optional>

namespace orvo {

class ReferenceListState;
class ReferenceListView;

// The page "contacts-statuses": the contact statuses with their colour, type, default flag and
// sort order; add, edit and delete by the user's rights.
class ContactStatusesScreen : public QWidget {
    Q_OBJECT
public:
    explicit ContactStatusesScreen(QWidget* parent = nullptr);

    ReferenceListState* state() const { return m_state; }
    ReferenceListView* page() const { return m_page; }
    // Opens the status form for `row` (a new status without one); reloads after a save.
    [[nodiscard]] QCoro::Task<> form(std::optional<QJsonObject> row);

private:
    ReferenceListState* m_state;
    ReferenceListView* m_page;
};

}  // namespace orvo
