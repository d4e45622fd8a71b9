#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QWidget>

#include <optional>

namespace orvo {

class ReferenceListState;
class ReferenceListView;

// The page "contacts-lead-sources": the lead sources with their descriptions; add, edit and
// delete by the user's rights.
class LeadSourcesScreen : public QWidget {
    Q_OBJECT
public:
    explicit LeadSourcesScreen(QWidget* parent = nullptr);

    ReferenceListState* state() const { return m_state; }
    ReferenceListView* page() const { return m_page; }
    // Opens the lead source form for `row` (a new source without one); reloads after a save.
    [[nodiscard]] QCoro::Task<> form(std::optional<QJsonObject> row);

private:
    ReferenceListState* m_state;
    ReferenceListView* m_page;
};

}  // namespace orvo
