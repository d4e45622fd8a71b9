// The product list over the stand-in's catalogue, wide (the table with its custom-field column and
// "Load more") and at the window's minimum width (tiles), and the detail sheet of a product with
// several pictures, one of them on another host.

#include "screens.h"

#include "screens/catalogue/product_detail_sheet.h"
#include "screens/catalogue/products_screen.h"
#include "widgets/list/entity_list_state.h"

#include <QApplication>

#include <memory>

using namespace orvo;

namespace {

// Pictures the product list, the detail sheet over it, and the list's error state. Both shooting
// functions sign in, show a ProductsScreen as the active window and poll its state, one until the
// data is in and the other until the error is. The detail sheet is opened from a row the list has
// already loaded, so the list must be ready first.
constexpr QSize kNarrow(360, 880);

bool shootProducts(const QString& dir, const QString& file, QSize size, bool detail)
{
    if (!screens::signIn())
        return false;
    auto page = std::make_unique<ProductsScreen>();
    page->resize(size);
    page->show();
    QApplication::setActiveWindow(page.get());
    EntityListState* list = page->state()->list();
    // The total and the categories are awaited besides the rows, as the list can be ready before
    // them. After 80 rounds the picture is taken regardless.
    for (int i = 0; i < 80 && (!list->started() || list->loading() || list->rows().isEmpty()
                               || !page->state()->counts().total || page->state()->categories().isEmpty());
         ++i)
        screens::settle(50);
    screens::settle(300);
    if (!detail)
        return screens::save(page.get(), dir, file, size);
    // Only the loaded rows are searched. If id 16 is not among them, the sheet gets a
    // default-constructed Product.
    Product product;
    for (const QJsonObject& row : list->rows())
        if (row.value(QStringLiteral("id")).toInt() == 16)
            product = Product::fromJson(row);
    QCoro::Task<> shown = showProductDetail(page.get(), product);
    // Longer than the other settles, to give the sheet's pictures time to arrive.
    screens::settle(1200);
    const bool ok = screens::save(page.get(), dir, file, size);
    screens::closeDialog(page.get(), std::move(shown));
    return ok;
}

}  // namespace

ORVO_SCREEN_PAGE("products-all", [](const QString& dir, const QString& file) {
    return shootProducts(dir, file, screens::kWindowSize, false);
});

ORVO_SCREEN_PAGE("products-all-narrow", [](const QString& dir, const QString& file) {
    return shootProducts(dir, file, kNarrow, false);
});

ORVO_SCREEN_PAGE("products-all-dialog", [](const QString& dir, const QString& file) {
    return shootProducts(dir, file, screens::kWindowSize, true);
});

ORVO_SCREEN_PAGE("products-all-dialog-narrow", [](const QString& dir, const QString& file) {
    return shootProducts(dir, file, kNarrow, true);
});

// The first page and the three counts failing: the error state with Retry, wide and narrow.
static bool shootProductsError(const QString& dir, const QString& file, QSize size)
{
    if (!screens::signIn())
        return false;
    // Planted after signing in and before the screen exists, so that its very first requests fail.
    // The four failures are one for the page of rows and three for the counts.
    screens::failNext(QStringLiteral("/products"), 4, QStringLiteral("Service unavailable"));
    auto page = std::make_unique<ProductsScreen>();
    page->resize(size);
    page->show();
    QApplication::setActiveWindow(page.get());
    EntityListState* list = page->state()->list();
    // Here the wait ends on an error instead of on rows: the list must have started, stopped
    // loading and hold an error.
    for (int i = 0; i < 80 && (!list->started() || list->loading() || !list->error()); ++i)
        screens::settle(50);
    screens::settle(300);
    const bool ok = screens::save(page.get(), dir, file, size);
    // Failures that no request used up would otherwise hit the product requests of a later page.
    screens::dropPlantedFailures(QStringLiteral("/products"));
    return ok;
}

ORVO_SCREEN_PAGE("products-all-error", [](const QString& dir, const QString& file) {
    return shootProductsError(dir, file, screens::kWindowSize);
});

ORVO_SCREEN_PAGE("products-all-error-narrow", [](const QString& dir, const QString& file) {
    return shootProductsError(dir, file, kNarrow);
});
