#pragma once

#include "screens/catalogue/reference_list_view.h"
#include "widgets/views/stat_cards_row.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace orvo {


// The page "products-tags": the product tags with search, the Total and Active cards of the last
// load, and add, edit and delete with "products.tags.manage".
class ProductTagsScreen : public QWidget {
    Q_OBJECT
public:
    explicit ProductTagsScreen(QWidget* parent = nullptr);

    ReferenceListState* state() const { return m_state; }
    ReferenceListView* page() const { return m_page; }
    StatCardsRow* cards() const { return m_cards; }
    // Opens the tag form for `row` (a new tag without one); reloads after a save.
    [[nodiscard]] QCoro::Task<> form(std::optional<QJsonObject> row);

private:
    ReferenceLook look();
    void renderCards();

    ReferenceListState* m_state;
    ReferenceListView* m_page = nullptr;
    QPointer<StatCardsRow> m_cards;
};

}  // namespace orvo
