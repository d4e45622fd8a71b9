// The sales record forms and the read-only record view over the stand-in's records: a new order,
// an edited order with a partial payment and a delivery (its top and its payment part), an
// edited request, a new delivery with an order's lines and an edited one, an edited payment with
// the customer's last payment and orders, the refund dialog (wide and at the narrowest window),
// the record view of each kind in its dialog, and one record view as a page.

#include "screens.h"

#include "dev_server.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "i18n/l10n.h"
#include "models/sales.h"
#include "screens/sales/delivery_form_view.h"
#include "screens/sales/order_form_view.h"
#include "screens/sales/record_detail_view.h"
#include "screens/sales/request_form_view.h"
#include "screens/sales/transaction_form_view.h"
#include "widgets/dialogs/modal_layer.h"

#include <QApplication>
#include <QJsonDocument>
#include <QScrollArea>
#include <QScrollBar>

#include <functional>
#include <memory>

using namespace orvo;

namespace {

// Fetches one record and waits for it, so an opener can pass it straight to a form: ("orders",
// 5001) asks for /customer-interactions/orders/5001. It needs the signed-in client, which is why
// it is called inside the `open` callbacks and not before shootDialog().
QJsonObject storedRecord(const QString& segment, qint64 id)
{
    try {
        const QJsonObject answer = test::runTask(ApiClient::instance().get(QStringLiteral("/customer-interactions/%1/%2").arg(segment).arg(id)));
        // An answer without a "data" object gives an empty object here, the same result as a
        // failed request.
        return answer.value(QStringLiteral("data")).toObject();
    } catch (const std::exception& e) {
        // A failed request is reported and turned into an empty object. An optional made from that
        // object still holds a value, so the form is opened with an empty record and not with
        // std::nullopt, which stands for a new one.
        std::fprintf(stderr, "%s %lld: %s\n", qPrintable(segment), static_cast<long long>(id), e.what());
        return {};
    }
}

// Signed in, in the run's language (--lang) or else the program's default, whatever page ran
// before.
bool signInInRunLanguage()
{
    if (!screens::signIn())
        return false;
    const QString language = screens::language().isEmpty() ? QStringLiteral("hy") : screens::language();
    // runTask() waits for the switch to finish, so the widgets built afterwards start out in this
    // language.
    test::runTask(i18n::L10n::instance().setLanguage(language));
    return true;
}

// Opens a dialog over an empty page with `open`, lets its loads arrive, lets `adjust` scroll it,
// saves the picture, then closes it.
bool shootDialog(const QString& dir, const QString& file, const std::function<QCoro::Task<>(QWidget*)>& open,
                 const std::function<void(ModalLayer*)>& adjust = {}, QSize size = screens::kWindowSize)
{
    // Signing in comes before `open` is called, because the openers fetch records and plant
    // answers on the server.
    if (!signInInRunLanguage())
        return false;
    std::unique_ptr<QWidget> page = screens::hostPage(size);
    screens::settle(100);
    // The task is kept in a local while the dialog is open; it is given up only to closeDialog()
    // below.
    QCoro::Task<> task = open(page.get());
    // A fixed wait, unlike the polling of the reports pages: the forms are of different types, and
    // this function knows nothing of their state.
    screens::settle(700);
    // Null when no dialog came up. Then `adjust` is skipped, but the page is still saved and the
    // task still handed to closeDialog().
    ModalLayer* layer = ModalLayer::topmost(page.get());
    if (layer && adjust) {
        // Run after the loads, so that scrolling measures the filled form; the short settle that
        // follows lets the change show before the picture.
        adjust(layer);
        screens::settle(100);
    }
    const bool ok = screens::save(page.get(), dir, file, size);
    // The dialog goes before `page` is destroyed at the end of the function, since the task was
    // started with a pointer to that page.
    screens::closeDialog(page.get(), std::move(task));
    return ok;
}

// This and the wrappers below turn the various open functions into the plain Task<> that
// shootDialog() takes, dropping any result. The record is a by-value parameter, so it lives in the
// coroutine's own frame and does not depend on the caller's temporary. std::nullopt opens the form
// for a new order.
QCoro::Task<> orderForm(QWidget* page, std::optional<OrderRecord> order)
{
    co_await openOrderForm(page, std::move(order));
}

QCoro::Task<> requestForm(QWidget* page, std::optional<RequestRecord> request)
{
    co_await openRequestForm(page, std::move(request));
}

QCoro::Task<> deliveryForm(QWidget* page, std::optional<QJsonObject> delivery)
{
    co_await openDeliveryForm(page, std::move(delivery));
}

QCoro::Task<> transactionForm(QWidget* page, std::optional<QJsonObject> transaction)
{
    co_await openTransactionForm(page, std::move(transaction));
}

// No optional here, unlike the forms: a refund starts from an existing payment.
QCoro::Task<> refundDialog(QWidget* page, QJsonObject payment)
{
    co_await showRefundDialog(page, std::move(payment));
}

// A new delivery with the lines of an order with a fraction line (5011), one quantity typed.
void chooseOrderWithLines(ModalLayer* layer)
{
    // Null if the dialog holds some other content; the picture is then taken without an order
    // chosen.
    auto* form = layer->findChild<DeliveryFormScreen*>();
    if (!form)
        return;
    form->state()->chooseOrder(QStringLiteral("5011"));
    // The order's lines need time to arrive. Without this wait the quantity below could be set on
    // a line that is not there yet.
    screens::settle(500);
    // Index 0 is the first line. The quantity is passed as text, the way a field would deliver it.
    form->state()->setQuantity(0, QStringLiteral("1.5"));
}

// Both strings are taken by value for the same reason as the records above: the coroutine may
// outlive the caller's temporaries.
QCoro::Task<> recordView(QWidget* page, QString kind, qint64 id, QString title)
{
    co_await openRecordDetail(page, std::move(kind), id, std::move(title));
}

// Scrolls the form's body so that `objectName` is near the top.
std::function<void(ModalLayer*)> scrollTo(const QString& objectName)
{
    // The name is captured by value, since the function returned here runs only later, when
    // shootDialog() has opened the dialog.
    return [objectName](ModalLayer* layer) {
        auto* scroll = layer->findChild<QScrollArea*>(QStringLiteral("dialogShellScroll"));
        QWidget* target = layer->findChild<QWidget*>(objectName);
        if (!scroll || !target)
            return;
        // mapTo() gives the target's place within the scrolled content, whatever the present
        // scroll position, and 40 pixels are left above it. A target at y = 600 scrolls to 560;
        // one at y = 20 asks for -20, which the scroll bar limits to its minimum. The target has
        // to lie inside scroll->widget() for mapTo() to work.
        scroll->verticalScrollBar()->setValue(target->mapTo(scroll->widget(), QPoint(0, 0)).y() - 40);
    };
}

// The stand-in serves requests and orders; a delivery and a payment are planted as its next
// answer on their path.
void plant(const QString& path, const char* record)
{
    // Text that is not valid JSON would give an empty object here without any error, so a typing
    // slip in a record below shows only in the picture.
    const QJsonObject data = QJsonDocument::fromJson(QByteArray(record)).object();
    // Despite its name the control is used for a good answer: status 200 with a body of the usual
    // shape, the record under "data". Call it just before the request it is meant for, with the
    // path that request will use.
    screens::server()->control(QStringLiteral("fail-next"),
                               {{QStringLiteral("status"), 200},
                                {QStringLiteral("path"), path},
                                {QStringLiteral("body"), QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("data"), data}}}});
}

// The id has to agree with the planted path and with the id given to recordView(). The two items
// carry their quantity once as a number (2) and once as a string ("1"), so the view is shown both
// forms, along with two different item statuses.
const char* const kDelivery = R"({"id": 301, "delivery_number": "DEL-2025-00031", "order_number": "ORD-2025-00002",
    "customer_first_name": "Иван", "customer_last_name": "Морозов", "delivery_type": "courier", "status": "in_transit",
    "scheduled_date": "2025-03-07", "scheduled_time_start": "10:00", "scheduled_time_end": "14:00",
    "assigned_first_name": "Davit", "assigned_last_name": "Sargsyan", "carrier": "Masis Logistics",
    "tracking_number": "ML-448120", "delivery_address_line1": "12 Abovyan St", "delivery_city": "Yerevan",
    "items": [{"item_name": "New Year gift box", "quantity": 2, "status": "delivered"},
              {"item_name": "Jazve copper pot", "quantity": "1", "status": "pending"}],
    "notes": "Ring twice; the office is on the third floor."})";

// Planted under id 88, which the path and the recordView() call repeat. The amount is a string,
// "1600.00", not a JSON number.
const char* const kTransaction = R"({"id": 88, "transaction_number": "PAY-2025-00088", "order_number": "ORD-2025-00002",
    "customer_name": "Ararat Trade", "transaction_type": "payment", "status": "completed", "amount": "1600.00",
    "currency": "USD", "payment_method": "idram", "transaction_date": "2025-03-04T10:00:00.000Z",
    "payment_reference": "IDR-7730012", "processed_by_first_name": "Anna", "processed_by_last_name": "Petrosyan",
    "notes": "Second instalment."})";

}  // namespace

ORVO_SCREEN_PAGE("sales-order-form-new", [](const QString& dir, const QString& file) {
    return shootDialog(dir, file, [](QWidget* page) { return orderForm(page, std::nullopt); });
});

ORVO_SCREEN_PAGE("sales-order-form-edit", [](const QString& dir, const QString& file) {
    return shootDialog(dir, file, [](QWidget* page) {
        // The record is fetched inside the callback, by which time shootDialog() has signed in.
        return orderForm(page, OrderRecord::fromJson(storedRecord(QStringLiteral("orders"), 5001)));
    });
});

// The same order as the page above, scrolled down to the discount field to show the part of the
// form below it.
ORVO_SCREEN_PAGE("sales-order-form-edit-payment", [](const QString& dir, const QString& file) {
    return shootDialog(
        dir, file,
        [](QWidget* page) { return orderForm(page, OrderRecord::fromJson(storedRecord(QStringLiteral("orders"), 5001))); },
        scrollTo(QStringLiteral("discount")));
});

ORVO_SCREEN_PAGE("sales-request-form", [](const QString& dir, const QString& file) {
    return shootDialog(dir, file, [](QWidget* page) {
        return requestForm(page, RequestRecord::fromJson(storedRecord(QStringLiteral("requests"), 7000)));
    });
});

ORVO_SCREEN_PAGE("sales-request-form-new", [](const QString& dir, const QString& file) {
    return shootDialog(dir, file, [](QWidget* page) { return requestForm(page, std::nullopt); }, [](ModalLayer* layer) {
        // The user has tabbed up to the header's Save: its focus ring is what the picture shows.
        if (auto* save = layer->findChild<QWidget*>(QStringLiteral("saveButton")))
            screens::focusForPicture(save);
    });
});

// chooseOrderWithLines runs as `adjust`, so the form is opened empty and the order chosen in it,
// as a user would do.
ORVO_SCREEN_PAGE("sales-delivery-form-new", [](const QString& dir, const QString& file) {
    return shootDialog(dir, file, [](QWidget* page) { return deliveryForm(page, std::nullopt); }, chooseOrderWithLines);
});

ORVO_SCREEN_PAGE("sales-delivery-form-new-narrow", [](const QString& dir, const QString& file) {
    return shootDialog(dir, file, [](QWidget* page) { return deliveryForm(page, std::nullopt); }, chooseOrderWithLines,
                       QSize(360, 800));
});

ORVO_SCREEN_PAGE("sales-delivery-form-edit", [](const QString& dir, const QString& file) {
    return shootDialog(dir, file, [](QWidget* page) { return deliveryForm(page, storedRecord(QStringLiteral("deliveries"), 301)); });
});

// The same delivery again, with the recipient's name brought near the top.
ORVO_SCREEN_PAGE("sales-delivery-form-edit-logistics", [](const QString& dir, const QString& file) {
    return shootDialog(
        dir, file, [](QWidget* page) { return deliveryForm(page, storedRecord(QStringLiteral("deliveries"), 301)); },
        scrollTo(QStringLiteral("recipient_name")));
});

ORVO_SCREEN_PAGE("sales-transaction-form-edit", [](const QString& dir, const QString& file) {
    return shootDialog(dir, file, [](QWidget* page) { return transactionForm(page, storedRecord(QStringLiteral("transactions"), 801)); });
});

ORVO_SCREEN_PAGE("sales-transaction-form-edit-narrow", [](const QString& dir, const QString& file) {
    // The empty braces stand for no `adjust`; they are needed only to reach the size parameter
    // behind it.
    return shootDialog(
        dir, file, [](QWidget* page) { return transactionForm(page, storedRecord(QStringLiteral("transactions"), 801)); }, {},
        QSize(360, 800));
});

ORVO_SCREEN_PAGE("sales-transaction-form-new", [](const QString& dir, const QString& file) {
    return shootDialog(dir, file, [](QWidget* page) { return transactionForm(page, std::nullopt); });
});

ORVO_SCREEN_PAGE("sales-refund-dialog", [](const QString& dir, const QString& file) {
    return shootDialog(dir, file, [](QWidget* page) { return refundDialog(page, storedRecord(QStringLiteral("transactions"), 801)); });
});

ORVO_SCREEN_PAGE("sales-refund-dialog-narrow", [](const QString& dir, const QString& file) {
    return shootDialog(
        dir, file, [](QWidget* page) { return refundDialog(page, storedRecord(QStringLiteral("transactions"), 801)); }, {},
        QSize(360, 800));
});

ORVO_SCREEN_PAGE("sales-record-request-dialog", [](const QString& dir, const QString& file) {
    return shootDialog(dir, file, [](QWidget* page) { return recordView(page, QStringLiteral("requests"), 7000, QStringLiteral("REQ-2025-00001")); });
});

ORVO_SCREEN_PAGE("sales-record-order-dialog", [](const QString& dir, const QString& file) {
    return shootDialog(dir, file, [](QWidget* page) { return recordView(page, QStringLiteral("orders"), 5001, QStringLiteral("ORD-2025-00002")); });
});

ORVO_SCREEN_PAGE("sales-record-delivery-dialog", [](const QString& dir, const QString& file) {
    return shootDialog(dir, file, [](QWidget* page) {
        // Planted after the sign-in and right before the view asks for the record, so that no
        // earlier request can use up the answer.
        plant(QStringLiteral("/customer-interactions/deliveries/301"), kDelivery);
        return recordView(page, QStringLiteral("deliveries"), 301, QStringLiteral("DEL-2025-00031"));
    });
});

ORVO_SCREEN_PAGE("sales-record-transaction-dialog", [](const QString& dir, const QString& file) {
    return shootDialog(dir, file, [](QWidget* page) {
        // The same order of steps as for the delivery: first the answer, then the view that
        // requests it.
        plant(QStringLiteral("/customer-interactions/transactions/88"), kTransaction);
        return recordView(page, QStringLiteral("transactions"), 88, QStringLiteral("PAY-2025-00088"));
    });
});

ORVO_SCREEN_PAGE("sales-record-order-page", [](const QString& dir, const QString& file) {
    if (!signInInRunLanguage())
        return false;
    // No host page and no dialog here: the screen is itself the widget saved, so there is no task
    // to close afterwards.
    RecordDetailScreen page(QStringLiteral("orders"), 5004, QStringLiteral("ORD-2025-00005"));
    // Gives the record time to load before the picture.
    screens::settle(500);
    return screens::save(&page, dir, file);
});
