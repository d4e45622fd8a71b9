// The shared kit on one page (stat cards, pills, avatars, clamped text, chips, badge,
// segmented switch, expandable cards, network images, an order line editor with lines from the
// stand-in, a snack bar), and the dialogs over it: a modal, a form dialog, a confirmation, the
// product picker with results and the date picker.

#include "screens.h"

#include "task_runner.h"

#include "api/api_client.h"
#include "i18n/i18n.h"
#include "models/catalogue.h"
#include "models/paged.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/record_format.h"
#include "widgets/dialogs/app_dialog.h"
#include "widgets/dialogs/back_button.h"
#include "widgets/dialogs/dialog_shell.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/editors/order_items_editor.h"
#include "widgets/layout/field_row_layout.h"
#include "widgets/editors/request_items_editor.h"
#include "widgets/pickers/date_picker.h"
#include "widgets/pickers/picker_row.h"
#include "widgets/pickers/product_picker.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/badge.h"
#include "widgets/views/chip.h"
#include "widgets/views/clamp_text.h"
#include "widgets/views/expandable_card.h"
#include "widgets/views/initials_avatar.h"
#include "widgets/views/network_image.h"
#include "widgets/views/segmented_switch.h"
#include "widgets/views/snack_bar.h"
#include "widgets/views/stat_cards_row.h"
#include "widgets/views/status_pills.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace orvo;

namespace {

// Assembles a demo page from the shared widgets and saves pictures of it, either alone or with a
// dialog on top. shownGallery signs in first and then has buildGallery fetch the order lines and
// lay out the two columns. The dialog pages pass shootDialog a function that opens their dialog
// and returns its task; the dialog is photographed, closed from outside, and the task is then run
// to its end. Gallery holds the page together with the order lines, because the editor on the page
// works through a pointer to them.
QLabel* sectionTitle(const QString& text, QWidget* parent)
{
    auto* label = ui::plainLabel(text, parent);
    label->setProperty("textStyle", QStringLiteral("caption"));
    label->setFont(ui::sizedFont(label->font(), 12, QFont::DemiBold));
    label->setWordWrap(true);
    return label;
}

QFrame* card(QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setProperty("surface", QStringLiteral("card"));
    return frame;
}

// Order lines made from the first products of the stand-in's catalogue.
QList<OrderItem> linesFromServer()
{
    QList<OrderItem> lines;
    try {
        const std::optional<QueryMap> query = QueryMap{{QStringLiteral("page"), QStringLiteral("1")},
                                                       {QStringLiteral("limit"), QStringLiteral("3")}};
        // Blocks until the server has answered. A failed request throws and ends in the handler
        // below.
        const QJsonObject answer = test::runTask(ApiClient::instance().get(QStringLiteral("/products"), query));
        const QList<Product> products = Paged<Product>::fromJson(answer, Product::fromJson).items;
        // Makes two lines at most. With a single product there is one line, and with an empty
        // catalogue the list stays empty.
        for (int i = 0; i < products.size() && i < 2; ++i) {
            const PickedProduct picked = pickedProduct(products[i]);
            OrderItem line;
            line.productId = picked.id;
            line.itemName = picked.name;
            // The two lines differ on purpose of the picture: the first has quantity 2, a discount
            // of 200 and tax of 864, the second quantity 5, no discount and tax of 1500. Discount
            // and tax are fixed amounts and don't follow the product's price.
            line.quantity = i == 0 ? 2 : 5;
            line.unitPrice = picked.price;
            line.discountAmount = i == 0 ? 200 : 0;
            line.taxAmount = i == 0 ? 864 : 1500;
            lines.append(line);
        }
    } catch (const std::exception& e) {
        // A failed request is only reported. The page is still built, with whatever lines were
        // made before the error, so an empty order editor in the picture points to this message.
        std::fprintf(stderr, "products: %s\n", e.what());
    }
    return lines;
}

// The page and the data it edits.
struct Gallery {
    std::unique_ptr<QWidget> page;
    // The order editor keeps working on this very list, so it has to stay at its address while the
    // page is in use. That is why a Gallery is passed around by unique_ptr and not by value.
    QList<OrderItem> lines;
};

std::unique_ptr<Gallery> buildGallery()
{
    auto gallery = std::make_unique<Gallery>();
    // Needs the sign-in done by shownGallery, as the request goes out right here. The list is
    // filled before the editor is created with a pointer to it.
    gallery->lines = linesFromServer();
    gallery->page = std::make_unique<QWidget>();
    QWidget* page = gallery->page.get();
    page->setObjectName(QStringLiteral("widgetsGallery"));
    page->setAutoFillBackground(true);
    auto* frame = new QVBoxLayout(page);
    frame->setContentsMargins(0, 0, 0, 0);
    // The two columns side by side while both fit, one under the other in a narrow window, where
    // the page scrolls.
    auto* content = new QWidget;
    auto* margins = new QVBoxLayout(content);
    margins->setContentsMargins(16, 24, 16, 24);
    auto* outer = new FieldRowLayout(nullptr, 22);
    margins->addLayout(outer);
    // Takes up the height left over in a tall window, so the columns stay at the top.
    margins->addStretch(1);
    frame->addWidget(ui::plainScrollArea(content, page));
    // From here on `page` means the scrolled content, no longer the outer widget, so everything
    // created below with it as parent lands inside the scroll area. The outer widget is still
    // reachable as gallery->page.
    page = content;

    // ---- left column ----
    auto* leftColumn = new QWidget(page);
    auto* left = new QVBoxLayout(leftColumn);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(14);
    auto* title = ui::plainLabel(QStringLiteral("Shared widgets"), page);
    title->setWordWrap(true);
    title->setProperty("textStyle", QStringLiteral("appBarTitle"));
    left->addWidget(title);

    left->addWidget(sectionTitle(QStringLiteral("STAT CARDS"), page));
    left->addWidget(new StatCardsRow({{i18n::tr(QStringLiteral("nav.contacts")), QStringLiteral("1,248"), QStringLiteral("people"), QColor(0x3B82F6)},
                                      {QStringLiteral("Orders"), QStringLiteral("326"), QStringLiteral("shopping_cart"), QColor(0x8B5CF6)},
                                      {QStringLiteral("Revenue"), money(18450000.0), QStringLiteral("payments"), QColor(0x22C55E)},
                                      {QStringLiteral("Open requests waiting for a supplier's answer"), QStringLiteral("42"), QStringLiteral("inventory_2"), QColor(0xF59E0B)}},
                                     page));

    left->addWidget(sectionTitle(QStringLiteral("STATUS PILLS"), page));
    auto* pills = new FlowLayout(nullptr, 8, 8);
    for (const char* key : {"pending", "paid", "delivered", "refunded", "failed", "in_transit", "draft"})
        pills->addWidget(statusPill(QString::fromLatin1(key), page));
    // A status without a table label, named by the screen.
    pills->addWidget(statusPill(QStringLiteral("archived"), QStringLiteral("Archived"), page));
    // Unlike the pills above, this one takes both its name and its colour from the record's own
    // fields.
    pills->addWidget(recordStatusPill({{"status_name", "VIP"}, {"status_color", "#EC4899"}}, page));
    pills->addWidget(new Pill(QStringLiteral("AI"), QColor(0x8B5CF6), true, page));
    left->addLayout(pills);

    left->addWidget(sectionTitle(QStringLiteral("AVATARS AND CLAMPED TEXT"), page));
    auto* people = new QGridLayout;
    people->setHorizontalSpacing(12);
    people->setVerticalSpacing(10);
    // The name above its note: a narrow column has no room for both in a line.
    const QList<std::pair<QString, QString>> rows = {
        {QStringLiteral("Անի Հակոբյան"), QStringLiteral("Prefers contact by e-mail; pays by bank transfer only, ask about the loyalty discount")},
        {QStringLiteral("Иван Смирнов"), QStringLiteral("Звонить после обеда.")},
        {QStringLiteral("Emily Walker"), QStringLiteral("Corporate gifts for 40 employees with the company logo on every box")},
        {QString(), QString()}};
    for (int r = 0; r < rows.size(); ++r) {
        // Each person takes two grid rows, with the name in row 2r and the note in row 2r + 1,
        // while the avatar in column 0 spans both. The third person, r = 2, has the name in row 4
        // and the note in row 5.
        people->addWidget(new InitialsAvatar(rows[r].first, page), 2 * r, 0, 2, 1, Qt::AlignTop);
        // The avatar and the clamped text get the empty strings as they are; only the name label
        // is given a substitute, as it would otherwise be blank.
        auto* name = ui::plainLabel(rows[r].first.isEmpty() ? QStringLiteral("(no name)") : rows[r].first, page);
        name->setFont(ui::sizedFont(name->font(), 14, QFont::DemiBold));
        people->addWidget(name, 2 * r, 1);
        people->addWidget(new ClampText(rows[r].second, 46, page), 2 * r + 1, 1);
    }
    // Spare width goes to the names and notes, so the avatar column stays as narrow as the
    // avatars.
    people->setColumnStretch(1, 1);
    left->addLayout(people);

    left->addWidget(sectionTitle(QStringLiteral("CHIPS, BADGE, SEGMENTED SWITCH"), page));
    auto* controls = new FlowLayout(nullptr, 8, 8);
    for (const auto& [label, icon, checked] : {std::tuple{"All", "", true}, std::tuple{"Leads", "person_outline", false},
                                               std::tuple{"Customers", "verified", false}, std::tuple{"Wholesale", "sell", false}}) {
        auto* chip = new Chip(QString::fromLatin1(label), QString::fromLatin1(icon), page);
        chip->setCheckable(true);
        chip->setChecked(checked);
        controls->addWidget(chip);
    }
    auto* filter = new QPushButton(icons::icon(QStringLiteral("filter_list"), Token::text), QStringLiteral("Filters"), page);
    filter->setProperty("variant", QStringLiteral("outlined"));
    controls->addWidget(filter);
    auto* bell = new QToolButton(page);
    bell->setIcon(icons::icon(QStringLiteral("notifications_none"), Token::muted));
    bell->setIconSize(QSize(24, 24));
    bell->setFixedSize(44, 40);
    controls->addWidget(bell);
    auto* segmented = new SegmentedSwitch({QStringLiteral("Table"), QStringLiteral("Grid")}, page);
    segmented->setIconNames({QStringLiteral("table_rows"), QStringLiteral("grid_view")});
    controls->addWidget(segmented);
    left->addLayout(controls);
    // The badges are attached after addLayout, which has moved the bell and the button from `page`
    // to leftColumn. attachTo thus meets them under their final parent.
    Badge::attachTo(bell, 7);
    Badge::attachTo(filter, 2)->setColour(T::accent());

    left->addWidget(sectionTitle(QStringLiteral("NETWORK IMAGES"), page));
    auto* images = new FlowLayout(nullptr, 12, 12);
    // Besides the ordinary pictures the list has one image without a source and one with a product
    // number far above the others.
    for (const QString& source : {QStringLiteral("/uploads/products/1.jpg"), QStringLiteral("/uploads/products/8.jpg"),
                                  QStringLiteral("/uploads/products/13.jpg"), QStringLiteral("/uploads/products/17.jpg"),
                                  QString(), QStringLiteral("/uploads/products/9999.jpg")}) {
        auto* image = new NetworkImage(page);
        // The fixed size keeps the row's arrangement the same whether a picture has arrived, is
        // still loading or has failed.
        image->setFixedSize(96, 96);
        image->setSource(source);
        images->addWidget(image);
    }
    left->addLayout(images);
    left->addStretch(1);
    outer->addWidget(leftColumn, 3);

    // ---- right column ----
    auto* rightColumn = new QWidget(page);
    auto* right = new QVBoxLayout(rightColumn);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(14);
    auto* delivery = new ExpandableCard(QStringLiteral("Delivery information"));
    delivery->setSubtitle(QStringLiteral("Yerevan, 12 Abovyan St · scheduled 5 March"));
    delivery->setIconName(QStringLiteral("local_shipping"));
    auto* body = new QWidget;
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->addWidget(ui::plainLabel(QStringLiteral("Courier: Masis Logistics"), body));
    bodyLayout->addWidget(ui::plainLabel(QStringLiteral("Time slot: 10:00 – 14:00"), body));
    delivery->setBody(body);
    // Only this card is expanded by code; the payment card below stays as it was constructed.
    delivery->setExpanded(true);
    right->addWidget(delivery);
    auto* payment = new ExpandableCard(QStringLiteral("Payment information"));
    payment->setIconName(QStringLiteral("payments"));
    payment->setBody(ui::plainLabel(QStringLiteral("Paid in full"), nullptr));
    right->addWidget(payment);

    auto* editorCard = card(page);
    auto* editorLayout = new QVBoxLayout(editorCard);
    editorLayout->setContentsMargins(16, 12, 16, 16);
    // The address is that of the list inside the heap-allocated Gallery, which doesn't change when
    // the unique_ptr is returned. A list local to this function would be gone by the time the
    // editor is shown.
    editorLayout->addWidget(new OrderItemsEditor(&gallery->lines, QStringLiteral("AMD"), editorCard));
    right->addWidget(editorCard);
    right->addStretch(1);
    outer->addWidget(rightColumn, 2);
    return gallery;
}

// The gallery shown at the window's size, signed in at the stand-in; nothing when that fails.
std::unique_ptr<Gallery> shownGallery()
{
    // Only a failed sign-in gives null. Missing products don't, as linesFromServer handles that
    // error itself.
    if (!screens::signIn())
        return nullptr;
    std::unique_ptr<Gallery> gallery = buildGallery();
    gallery->page->resize(screens::kWindowSize);
    gallery->page->show();
    return gallery;
}

// Opens a dialog over the gallery with `open`, saves the picture, then closes it.
template <typename Open>
bool shootDialog(const QString& dir, const QString& file, Open open, int waitMs = 400)
{
    // Held until the function returns, so the page outlives the dialog and the task that was
    // opened on it.
    const std::unique_ptr<Gallery> gallery = shownGallery();
    if (!gallery)
        return false;
    QWidget* page = gallery->page.get();
    screens::settle(200);
    // The task is kept and not waited for here: it ends when the dialog does, and nobody presses a
    // button in it. Waiting at this point would hold up the picture.
    auto task = open(page);
    screens::settle(waitMs);
    // The result is stored rather than returned at once, because the dialog still has to be closed
    // and its task finished.
    const bool ok = screens::save(page, dir, file);
    // Closing without a value stands in for the user's answer and lets the waiting task go on. If
    // no dialog came up there is no layer, and this step is skipped.
    if (ModalLayer* layer = ModalLayer::topmost(page))
        layer->closeWithoutValue();
    try {
        // Lets the opener's coroutine finish while the page still exists. An exception from it is
        // ignored, since the picture is already taken and `ok` alone decides the result.
        test::runTask(std::move(task), 3000);
    } catch (const std::exception&) {
    }
    return ok;
}

// The form doesn't own `lines`: the editor works on the caller's list, which therefore has to live
// as long as the form.
QWidget* formScreen(QWidget* host, QList<RequestItem>* lines)
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* subject = new QLineEdit(QStringLiteral("Corporate gifts for 40 employees"), body);
    column->addWidget(ui::plainLabel(QStringLiteral("Subject"), body));
    column->addWidget(subject);
    auto* notes = new QTextEdit(body);
    notes->setPlainText(QStringLiteral("Boxes with the company logo, delivery before 28 December."));
    notes->setFixedHeight(80);
    column->addWidget(ui::plainLabel(QStringLiteral("Description"), body));
    column->addWidget(notes);
    column->addWidget(new RequestItemsEditor(lines, body));
    auto* footer = new QWidget;
    auto* buttons = new QHBoxLayout(footer);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);
    auto* cancel = new QPushButton(i18n::tr(QStringLiteral("common.cancel")), footer);
    cancel->setProperty("variant", QStringLiteral("outlined"));
    buttons->addWidget(cancel);
    buttons->addWidget(new QPushButton(i18n::tr(QStringLiteral("common.save")), footer));
    auto* save = new QToolButton;
    save->setIcon(icons::icon(QStringLiteral("check"), Token::accent));
    save->setIconSize(QSize(22, 22));
    // The long title shows how the header copes with a text that competes for room with the save
    // button next to it.
    const QString title = QStringLiteral("New request of Ararat Trade for corporate gifts with the company logo, "
                                         "delivery to three offices before 28 December");
    // The body, the footer and the save button were created without a parent and are handed over
    // to the shell here.
    auto* shell = new DialogShell(title, body, {save}, footer, host);
    return shell;
}

// A screen with its own header: the back button (× in a dialog), the title and a field.
QWidget* headedScreen(QWidget* parent)
{
    // `parent` may be null, as when the screen is placed into a layout later; the layout then
    // gives it its parent.
    auto* screen = new QWidget(parent);
    auto* column = new QVBoxLayout(screen);
    column->setContentsMargins(8, 8, 16, 16);
    column->setSpacing(12);
    auto* head = new QHBoxLayout;
    head->setSpacing(4);
    // Nothing here tells the button whether it is on a page or in a dialog, so both uses run
    // exactly the same code.
    head->addWidget(new BackButton(screen));
    auto* title = ui::plainLabel(QStringLiteral("Lead: Անի Հակոբյան"), screen);
    title->setProperty("textStyle", QStringLiteral("dialogTitle"));
    title->setWordWrap(true);
    // The title gets all the width the back button leaves and wraps within it.
    head->addWidget(title, 1);
    column->addLayout(head);
    column->addWidget(new QLineEdit(QStringLiteral("ani.hakobyan@gmail.com"), screen));
    column->addStretch(1);
    return screen;
}

}  // namespace

ORVO_SCREEN_PAGE("widgets", [](const QString& dir, const QString& file) {
    const std::unique_ptr<Gallery> gallery = shownGallery();
    if (!gallery)
        return false;
    QWidget* page = gallery->page.get();
    SnackBarOptions options;
    // A minute is far longer than the 600 ms wait below, so the snack bar is still up when the
    // picture is saved.
    options.durationMs = 60000;
    options.actionLabel = QStringLiteral("Undo");
    showSnackBar(page, QStringLiteral("Order #1042 saved"), options);
    screens::settle(600);  // the images arrive
    return screens::save(page, dir, file);
});

ORVO_SCREEN_PAGE("widgets-modal", [](const QString& dir, const QString& file) {
    return shootDialog(dir, file, [](QWidget* page) {
        // The int is the type of an answer that is not given here, as shootDialog closes the layer
        // without a value.
        return showAppModal<int>(page, [](ModalLayer&) {
            auto* view = new QWidget;
            auto* column = new QVBoxLayout(view);
            column->setContentsMargins(24, 22, 24, 22);
            column->setSpacing(12);
            auto* head = new QHBoxLayout;
            head->setSpacing(12);
            head->addWidget(new InitialsAvatar(QStringLiteral("Անի Հակոբյան")));
            auto* name = ui::plainLabel(QStringLiteral("Անի Հակոբյան"), view);
            name->setProperty("textStyle", QStringLiteral("dialogTitle"));
            name->setWordWrap(true);
            head->addWidget(name, 1);
            head->addWidget(statusPill(QStringLiteral("active")));
            // This stretch has the same factor as the name, so the two share the spare width and
            // the status pill stands after the name's share instead of at the right edge.
            head->addStretch(1);
            column->addLayout(head);
            column->addWidget(ui::horizontalDivider(view));
            auto* rows = new QGridLayout;
            rows->setHorizontalSpacing(16);
            rows->setColumnStretch(1, 1);
            column->addLayout(rows);
            int line = 0;
            for (const auto& [label, value] : {std::pair{"Mobile", "+37491234567"}, std::pair{"E-mail", "ani.hakobyan@gmail.com"},
                                               std::pair{"Company", "Ararat Trade"}, std::pair{"Balance", "1,234,500.00 AMD"}}) {
                auto* l = ui::plainLabel(QString::fromUtf8(label), view);
                l->setProperty("tone", QStringLiteral("muted"));
                rows->addWidget(l, line, 0);
                // An address longer than the room breaks; past two lines it is cut.
                auto* shown = new ElidedLabel(QString::fromUtf8(value), view);
                shown->setMaxLines(2);
                // The counter moves on only after the value is placed, so a label and its value
                // share a row: Mobile is in row 0, E-mail in row 1. Raising it before the label is
                // added would pull the pairs apart.
                rows->addWidget(shown, line++, 1);
            }
            return view;
        }, ModalOptions{false, true, 560, true});
    });
});

ORVO_SCREEN_PAGE("widgets-form", [](const QString& dir, const QString& file) {
    // The form gets only a raw pointer to this list. The local shared_ptr and the copies in the
    // lambdas keep the list alive until shootDialog has closed the form and destroyed the gallery.
    auto lines = std::make_shared<QList<RequestItem>>();
    RequestItem line;
    line.itemName = QStringLiteral("New Year gift box");
    line.quantity = 40;
    line.unit = QStringLiteral("pcs");
    line.specialRequirements = QStringLiteral("Logo on the lid");
    lines->append(line);
    return shootDialog(dir, file, [lines](QWidget* page) {
        FormRouteOptions options;
        options.maxWidth = 720;
        options.fitHeight = true;
        return openFormRoute<bool>(page, [lines](QWidget* host) { return formScreen(host, lines.get()); }, options);
    });
});

ORVO_SCREEN_PAGE("widgets-confirm", [](const QString& dir, const QString& file) {
    // Nothing gets deleted: the question is closed without a value, and no code here acts on the
    // answer.
    return shootDialog(dir, file, [](QWidget* page) {
        ConfirmOptions options;
        options.title = i18n::tr(QStringLiteral("common.deleteQuestion"));
        options.type = ConfirmType::danger;
        return showAppConfirm(page, QStringLiteral("Order ORD-1042 of Անի Հակոբյան, 1,234,500.00 AMD, will be deleted "
                                                   "together with its items and delivery. Payments stay in the history."),
                              i18n::tr(QStringLiteral("common.delete")), i18n::tr(QStringLiteral("common.cancel")), options);
    });
});

ORVO_SCREEN_PAGE("widgets-back-button", [](const QString& dir, const QString& file) {
    return shootDialog(dir, file, [](QWidget* page) {
        // The same screen as a page (at the gallery's end, an arrow) and in a dialog (a ×).
        auto* asPage = headedScreen(nullptr);
        asPage->setAutoFillBackground(true);
        // The same limit as the dialog's maxWidth below, so the two copies of the screen can be
        // compared at a like width.
        asPage->setMaximumWidth(420);
        // The search starts at the outer page, whose direct child is the scroll area made in
        // buildGallery. The cast relies on the content's layout being the QVBoxLayout set there;
        // with another kind of layout it would yield null. The new widget goes below the stretch,
        // hence at the very end of the page.
        if (auto* area = page->findChild<QScrollArea*>(); area && area->widget())
            qobject_cast<QBoxLayout*>(area->widget()->layout())->addWidget(asPage);
        FormRouteOptions options;
        options.maxWidth = 420;
        options.fitHeight = true;
        return openFormRoute<bool>(page, [](QWidget* host) { return headedScreen(host); }, options);
    });
});

ORVO_SCREEN_PAGE("widgets-product-picker", [](const QString& dir, const QString& file) {
    // Waits 900 ms instead of the default 400, because the picker's results have to arrive from
    // the server before the picture is taken.
    return shootDialog(dir, file, [](QWidget* page) { return pickProduct(page); }, 900);
});

ORVO_SCREEN_PAGE("widgets-date-picker", [](const QString& dir, const QString& file) {
    return shootDialog(dir, file, [](QWidget* page) {
        DatePickerOptions options;
        options.firstDate = QDate(2020, 1, 1);
        options.lastDate = QDate(2035, 1, 1);
        // A fixed date opens the picker on March 2025 whatever the day of the run. It has to lie
        // between the first and last dates set above.
        options.initialDate = QDate(2025, 3, 14);
        return pickDate(page, options);
    });
});
