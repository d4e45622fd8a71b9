#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QWidget>

#include <optional>

namespace orvo {

class CategoryPictures;
class ReferenceListState;
class ReferenceListView;

// The page "products-categories": the product categories with their pictures, product counts and
// activity; add, edit (with the parent choice) and delete with "products.categories.manage".
class ProductCategoriesScreen : public QWidget {
    Q_OBJECT
public:
    explicit ProductCategoriesScreen(QWidget* parent = nullptr);

    ReferenceListState* state() const { return m_state; }
    ReferenceListView* page() const { return m_page; }
    // Opens the category form for `row` (a new category without one), offering as parents the
    // categories of the last load but `row` and those below it; reloads after a save.
    [[nodiscard]] QCoro::Task<> form(std::optional<QJsonObject> row);

private:
    ReferenceListState* m_state;
    CategoryPictures* m_pictures;
    ReferenceListView* m_page;
};

}  // namespace orvo
