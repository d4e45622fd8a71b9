// The product form editing a stored product with pictures: wide and at the window's minimum width,
// each also scrolled to its end (description, flags, custom fields, buttons), and with the stored record
// failing (the retry, nothing to save).

#include "screens.h"

#include "api/api_client.h"
#include "app_fixture.h"
#include "models/catalogue.h"
#include "screens/catalogue/product_form_screen.h"
#include "widgets/dialogs/modal_layer.h"

#include <QDeadlineTimer>
#include <QJsonObject>
#include <QScrollArea>
#include <QScrollBar>

using namespace orvo;

namespace {

// A stored product with two pictures of the stand-in, one on another host and a PDF leaflet.
constexpr qint64 kGalleryProduct = 16;

constexpr QSize kNarrow(360, 880);

// The product as the list hands it over: the stored record without its media.
Product listRow()
{
    QJsonObject row = test::runTask(ApiClient::instance().get(QStringLiteral("/products/%1").arg(kGalleryProduct)))
                          .value(QStringLiteral("data"))
                          .toObject();
    row.remove(QStringLiteral("media"));
    return Product::fromJson(row);
}

QCoro::Task<> openAs(QWidget* page, Product product)
{
    co_await openProductForm(page, std::move(product));
}

QCoro::Task<> productForm(QWidget* page)
{
    return openAs(page, listRow());
}

// Waits until the form's stored record (or its failure) is in and its pictures had time to come.
void settled(ModalLayer* layer)
{
    auto* form = layer->findChild<ProductFormScreen*>();
    QDeadlineTimer deadline(5000);
    while (form && form->state()->detailLoading() && !deadline.hasExpired())
        screens::settle(50);
}

void atEnd(ModalLayer* layer)
{
    settled(layer);
    if (auto* scroll = layer->findChild<QScrollArea*>(QStringLiteral("dialogShellScroll")))
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
}

bool failingRecord(const QString& dir, const QString& file)
{
    if (!screens::signIn())
        return false;
    const Product row = listRow();
    test::plantAnswer(*screens::server(), QStringLiteral("/products/%1").arg(kGalleryProduct),
                      {{QStringLiteral("success"), false}, {QStringLiteral("error"), QStringLiteral("Service unavailable")}},
                      503);
    return screens::shootDialog(
        dir, file, screens::kWindowSize, [row](QWidget* page) -> QCoro::Task<> { return openAs(page, row); }, settled);
}

}  // namespace

ORVO_SCREEN_PAGE("products-form-dialog", [](const QString& dir, const QString& file) {
    return screens::shootDialog(dir, file, screens::kWindowSize, productForm, settled);
});

ORVO_SCREEN_PAGE("products-form-dialog-narrow", [](const QString& dir, const QString& file) {
    return screens::shootDialog(dir, file, kNarrow, productForm, settled);
});

ORVO_SCREEN_PAGE("products-form-end-dialog", [](const QString& dir, const QString& file) {
    return screens::shootDialog(dir, file, screens::kWindowSize, productForm, atEnd);
});

ORVO_SCREEN_PAGE("products-form-end-dialog-narrow", [](const QString& dir, const QString& file) {
    return screens::shootDialog(dir, file, kNarrow, productForm, atEnd);
});

ORVO_SCREEN_PAGE("products-form-error-dialog", failingRecord);
