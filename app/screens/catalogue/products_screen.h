#pragma once

#include "screens/catalogue/products_state.h"
#include "widgets/list/json_rows_model.h"

#include <QCoroTask>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedLayout;
class QToolButton;

namespace orvo {

class BusyButton;
class CategoryPictures;
class ChipStrip;
class ElidedLabel;
class LoadMoreRow;
class LoadStateView;
class ResponsiveTable;
class StatCardsRow;

// The page "products-all": the catalogue, searched and narrowed by chips, added page by page; the
// four counts; a table on wide pages and tiles on narrow ones; export, detail, form and deletion.
class ProductsScreen : public QWidget {
    Q_OBJECT
public:
    explicit ProductsScreen(QWidget* parent = nullptr);

    ProductsState* state() const { return m_state; }
    ResponsiveTable* table() const { return m_table; }

    // The narrowest page body that gets the table's "Load more" button; narrower bodies load the
    // next page when the end of the tiles comes into view.
    static constexpr int kWideWidth = 760;
    // Narrower pages show the header buttons as icons.
    static constexpr int kCompactWidth = 560;
    // The body's side margins.
    static constexpr int kMargin = 16;
    bool isWide() const;

    [[nodiscard]] QCoro::Task<> showDetail(Product product);
    [[nodiscard]] QCoro::Task<> openForm(std::optional<Product> product);
    [[nodiscard]] QCoro::Task<> confirmDelete(Product product);
    [[nodiscard]] QCoro::Task<> exportCsv();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    void relabel();
    void renderChips();
    void renderStats();
    void renderMore();
    QList<TableColumnDef> columns();
    QWidget* productTile(const QJsonObject& row, QWidget* parent);

    ProductsState* m_state;
    CategoryPictures* m_pictures;
    ElidedLabel* m_title;
    QPushButton* m_export;
    QPushButton* m_newProduct;
    QToolButton* m_refresh;
    QLineEdit* m_search;
    ChipStrip* m_chipStrip;
    QString m_chipsShown;
    StatCardsRow* m_stats;
    QStackedLayout* m_stack;
    LoadStateView* m_loadState;
    ResponsiveTable* m_table;
    QLabel* m_empty;
    BusyButton* m_loadMore;
    LoadMoreRow* m_more;
    QString m_columnsShown;
};

}  // namespace orvo
