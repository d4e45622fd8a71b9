// The products page and the detail sheet as drawn: the layouts either side of 760 pixels, the
// chips, and the sheet's pictures, panels either side of 560 pixels and its fallback to the row.

#include "app_fixture.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "i18n/l10n.h"
#include "screens/catalogue/product_detail_sheet.h"
#include "screens/catalogue/product_thumbnail.h"
#include "screens/catalogue/products_screen.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/list/entity_list_state.h"
#include "widgets/list/load_more_row.h"
#include "widgets/list/responsive_table.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/chip.h"
#include "widgets/views/network_image.h"

#include <QJsonDocument>
#include <QLabel>
#include <QtTest>

using namespace orvo;

namespace {

// Builds the sheet's input without asking a server. The record leaves out some fields and has a
// null sale price, which is where the dashes in sheetPanels come from. Pictures are numbered from
// 1, so detailWith(3) ends in "3.jpg"; the tests compare sources and selection, not pixels, so the
// addresses need not lead to a picture.
ProductDetail detailWith(int images)
{
    ProductDetail detail;
    detail.product = Product::fromJson(QJsonDocument::fromJson(R"({"id": 9, "product_name": "Baklava box",
        "price": 6500, "sale_price": null, "currency": "AMD", "stock_quantity": 3, "stock_status": "low_stock",
        "is_active": 1, "is_featured": 0})").object());
    for (int i = 0; i < images; ++i)
        detail.images.append(QStringLiteral("http://127.0.0.1:1/uploads/products/%1.jpg").arg(i + 1));
    return detail;
}

// Gathers the texts of the labels named "detailValue" below the named panel, in the order
// findChildren returns them. The expected lists depend on that order, so moving a field within a
// panel changes them. The panel must exist in the sheet.
QStringList panelValues(QWidget* sheet, const char* panel)
{
    QStringList values;
    for (QLabel* label : sheet->findChild<QWidget*>(QLatin1String(panel))->findChildren<QLabel*>(QStringLiteral("detailValue")))
        values.append(label->text());
    return values;
}

}  // namespace

// Drives the products page and the detail sheet with simulated clicks and keys, then checks the
// widgets, the page's state and the requests the server recorded. One server is started for the
// whole class, while init() signs in afresh before each test and each data row. The page tests
// wait for loaded rows before they click; two of the sheet tests build the sheet directly from
// detailWith, and the last one opens it through showProductDetail.
class ProductsScreenTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;

    // Waits for three things together: the list has started, nothing is loading and there are
    // rows. A list that has not started is also not loading, so the first check keeps it from
    // passing as finished. An answer without rows would never satisfy this wait.
    static void waitLoaded(ProductsScreen& page)
    {
        EntityListState* list = page.state()->list();
        QTRY_VERIFY(list->started() && !list->loading() && !list->rows().isEmpty());
    }

private Q_SLOTS:
    // When initTestCase fails, Qt Test skips the tests of the class, so the server's own error
    // goes into the message.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    void init()
    {
        QVERIFY(test::resetAndSignIn(m_server));
        // The title and the panel values below are compared with English words, so the language is
        // fixed for each test.
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));
    }

    // From 760 pixels the page ends in "Load more"; narrower, in a spinner row. The table itself
    // needs 760 pixels of its own (the page keeps 16 on each side), so just above 760 it still
    // shows tiles.
    void layouts_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("loadMoreButton");
        QTest::addColumn<int>("tableLayout");
        QTest::newRow("759: tiles, spinner row") << 759 << false << int(ResponsiveTable::Layout::narrow);
        QTest::newRow("760: tiles, load more") << 760 << true << int(ResponsiveTable::Layout::narrow);
        // 791 less 16 on each side leaves the table 759 pixels, one too few; 792 leaves exactly
        // 760.
        QTest::newRow("791: still tiles") << 791 << true << int(ResponsiveTable::Layout::narrow);
        QTest::newRow("792: the table") << 792 << true << int(ResponsiveTable::Layout::dataTable);
    }
    void layouts()
    {
        QFETCH(int, width);
        QFETCH(bool, loadMoreButton);
        QFETCH(int, tableLayout);
        ProductsScreen page;
        page.resize(width, 900);
        page.show();
        waitLoaded(page);
        // The catalogue's name, not the menu entry's.
        QCOMPARE(page.findChild<ElidedLabel*>(QStringLiteral("pageTitle"))->fullText(), QStringLiteral("Products"));
        QCOMPARE(page.isWide(), width >= 760);
        auto* more = page.findChild<BusyButton*>(QStringLiteral("loadMoreButton"));
        QTRY_COMPARE(more->isVisible(), loadMoreButton);
        QTRY_COMPARE(int(page.table()->currentLayout()), tableLayout);
        // Either outcome is accepted because the spinner row may already have done its work: the
        // first page holds 25 rows, so more than 25 means that a further page has arrived.
        if (!loadMoreButton) {
            // The spinner row stands at the end of the tiles.
            QTRY_VERIFY(page.findChild<LoadMoreRow*>()->isVisible() || page.state()->list()->rows().size() > 25);
        } else {
            // The count is taken before the click, since the further page arrives later and is
            // recognised by the growth alone.
            const qsizetype before = page.state()->list()->rows().size();
            QTest::mouseClick(more, Qt::LeftButton);
            QTRY_VERIFY(page.state()->list()->rows().size() > before);
        }
    }

    void chipsDriveTheQuery()
    {
        ProductsScreen page;
        page.resize(1200, 900);
        page.show();
        waitLoaded(page);
        // waitLoaded looks at the product rows alone, so the category chips need a wait of their
        // own.
        QTRY_VERIFY(page.findChild<Chip*>(QStringLiteral("categoryChip_2")));
        QTest::mouseClick(page.findChild<Chip*>(QStringLiteral("activeChip")), Qt::LeftButton);
        // Active and inactive exclude each other: this second click must leave the filter at
        // "false" and uncheck the active chip, not combine the two.
        QTest::mouseClick(page.findChild<Chip*>(QStringLiteral("inactiveChip")), Qt::LeftButton);
        QCOMPARE(page.state()->activeFilter(), std::optional<QString>(QStringLiteral("false")));
        QTRY_VERIFY(!page.findChild<Chip*>(QStringLiteral("activeChip"))->isChecked());
        QVERIFY(page.findChild<Chip*>(QStringLiteral("inactiveChip"))->isChecked());
        QTest::mouseClick(page.findChild<Chip*>(QStringLiteral("categoryChip_2")), Qt::LeftButton);
        // The second click lands on the chip already chosen and must keep category 2; a toggle
        // would leave no category.
        QTest::mouseClick(page.findChild<Chip*>(QStringLiteral("categoryChip_2")), Qt::LeftButton);
        QCOMPARE(page.state()->categoryId(), std::optional<qint64>(2));
        QTRY_VERIFY(page.findChild<Chip*>(QStringLiteral("categoryChip_2"))->isChecked());
        // The rows may still be those of an earlier filter until loading ends, so they are checked
        // after this wait.
        QTRY_VERIFY(!page.state()->list()->loading());
        for (const Product& p : page.state()->products()) {
            QCOMPARE(p.categoryName, std::optional<QString>(QStringLiteral("Tea")));
            QVERIFY(!p.isActive);
        }
        // The counters ask for one row each and may land after the list's own request.
        QJsonObject last;
        // Requests with a limit other than 1 belong to the list. Overwriting `last` leaves the
        // final one of them, which should carry both filters.
        for (const QJsonObject& request : test::requestsTo(m_server, QStringLiteral("/api/v1/products")))
            if (request.value("query").toObject().value("limit").toString() != QStringLiteral("1"))
                last = request;
        QCOMPARE(last.value("query").toObject().value("category_id").toString(), QStringLiteral("2"));
        QCOMPARE(last.value("query").toObject().value("is_active").toString(), QStringLiteral("false"));
    }

    void sheetPanels_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("sideBySide");
        QTest::newRow("559 stacks them") << 559 << false;
        QTest::newRow("560 side by side") << 560 << true;
    }
    void sheetPanels()
    {
        QFETCH(int, width);
        QFETCH(bool, sideBySide);
        ProductDetailSheet sheet(detailWith(0));
        sheet.resize(width, 700);
        sheet.show();
        QCOMPARE(sheet.panelsSideBySide(), sideBySide);
        QVERIFY(!sheet.largeImage());
        // "Active" comes from is_active 1 and "No" from is_featured 0; the dashes stand for values
        // the record does not carry.
        QCOMPARE(panelValues(&sheet, "basicPanel"),
                 (QStringList{"Baklava box", QString::fromUtf8("—"), QString::fromUtf8("—"), "Active", "No"}));
        // The price 6500 is shown grouped, with two decimals and its currency, and the null sale
        // price as a dash rather than as zero.
        QCOMPARE(panelValues(&sheet, "pricingPanel"),
                 (QStringList{"6,500.00 AMD", QString::fromUtf8("—"), "Low stock", "3", "AMD"}));
    }

    void sheetPictures()
    {
        {
            // A single picture leaves nothing to choose between, so the sheet shows it large and
            // makes no thumbnails. With three pictures, as below, the first also gets a thumbnail.
            ProductDetailSheet one(detailWith(1));
            QVERIFY(one.largeImage());
            QVERIFY(one.thumbnails().isEmpty());
        }
        ProductDetailSheet sheet(detailWith(3));
        sheet.resize(700, 800);
        sheet.show();
        QCOMPARE(sheet.thumbnails().size(), 3);
        QCOMPARE(sheet.selected(), 0);
        QVERIFY(sheet.thumbnails()[0]->isSelected());
        QTest::mouseClick(sheet.thumbnails()[2], Qt::LeftButton);
        QCOMPARE(sheet.selected(), 2);
        // Comparing the sources proves that the large picture changed along with the selected
        // index.
        QCOMPARE(sheet.largeImage()->source(), sheet.thumbnails()[2]->image()->source());
        QVERIFY(!sheet.thumbnails()[0]->isSelected());
        // Return on a focused thumbnail must select it just as a click does, here moving the
        // selection from 2 to 1.
        sheet.thumbnails()[1]->setFocus();
        QTest::keyClick(sheet.thumbnails()[1], Qt::Key_Return);
        QCOMPARE(sheet.selected(), 1);
    }

    void sheetFallsBackToTheRow()
    {
        auto window = test::makeWindow({1200, 900});
        // The failing answer has to be planted before the sheet opens, as opening it asks for
        // product 3.
        test::plantAnswer(m_server, QStringLiteral("/api/v1/products/3"),
                          QJsonObject{{"success", false}, {"error", "Temporarily unavailable"}}, 503);
        const Product row = Product::fromJson(QJsonDocument::fromJson(R"({"id": 3, "product_name": "Ground coffee",
            "price": 5200, "currency": "AMD", "is_active": 1, "custom_fields": {"origin": "Brazil"}})").object());
        // A QCoro task starts running when it is called, not when it is awaited. Keeping it in a
        // variable lets the test look at the open sheet while the call is still pending.
        QCoro::Task<> shown = showProductDetail(window.get(), row);
        QTRY_VERIFY(ModalLayer::topmost(window.get()));
        auto* sheet = ModalLayer::topmost(window.get())->findChild<ProductDetailSheet*>();
        QVERIFY(sheet);
        QCOMPARE(panelValues(sheet, "basicPanel").value(0), QStringLiteral("Ground coffee"));
        // The row has no media, so falling back to it gives no large picture.
        QVERIFY(!sheet->largeImage());
        auto* fields = sheet->findChild<QWidget*>(QStringLiteral("productCustomFields"));
        QVERIFY(fields);
        bool origin = false;
        // The value's label is not looked up by name, so the labels of the section are searched
        // for the text "Brazil".
        for (QLabel* label : fields->findChildren<QLabel*>())
            origin = origin || label->text() == QLatin1String("Brazil");
        QVERIFY(origin);
        // The pending call finishes once the layer is closed, so closing has to come before
        // waiting for the task. The task is moved because it cannot be copied.
        ModalLayer::topmost(window.get())->closeWithoutValue();
        test::runTask(std::move(shown), 3000);
    }
};

QTEST_MAIN(ProductsScreenTest)
#include "test_products_screen.moc"
