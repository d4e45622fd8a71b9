// The product form's state against the stand-in: the request body (numbers and their refusals,
// currency, category, stock status, media), the gallery (uploads, primary, removal), the stored
// record that must arrive before anything is saved, and the save's refusals.

#include "product_form_fixture.h"

#include "screens/catalogue/product_form_state.h"
#include "screens/catalogue/product_values.h"

#include <QSignalSpy>
#include <QtTest>

using namespace orvo;

namespace {

const QString kProducts = QStringLiteral("/products");

// Gives "/products/16", the path the tests use both to plant or delay the detail answer and to
// look up the PUT of a save.
QString galleryPath() { return kProducts + QStringLiteral("/%1").arg(test::kGalleryProduct); }

// Opens `state` and waits until the stored record (or its failure) is in.
void opened(ProductFormState& state)
{
    // start() only begins the loading, so the state has to be polled afterwards. A timeout in the
    // next line returns from this helper alone: the calling test goes on and fails at its own
    // checks.
    state.start();
    QTRY_VERIFY(!state.detailLoading());
}

// A logged request without an object under "body" gives an empty object here, so a missing body
// shows up as a failed comparison of its values.
QJsonObject bodyOf(const QJsonObject& logged) { return logged.value(QStringLiteral("body")).toObject(); }

// Wraps a record in the success/data envelope of a detail answer, the same one test::listRow()
// takes its "data" from, so that a planted record is read like a stored one.
QJsonObject detailAnswer(const QJsonObject& record)
{
    return {{QStringLiteral("success"), true}, {QStringLiteral("data"), record}};
}

}  // namespace

// Drives ProductFormState without any widgets. The tests share one server: a test opens a state,
// changes it through its setters, runs the save() or addImages() task to its end and then compares
// the state with the requests the server logged. The log also holds requests made while preparing,
// so tests that count requests send "clear-requests" right before the step they are about.
class ProductFormStateTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;

private Q_SLOTS:
    // When the server does not start, QtTest runs none of the tests, so they need not check for it
    // themselves.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    // Runs before each test and each data row. Several tests save product 16 with a changed
    // gallery, and later ones count on its three pictures and one document again.
    void init() { QVERIFY(test::freshCatalogue(m_server)); }

    void aNewProductStartsWithItsDefaults()
    {
        ProductFormState state;
        QCOMPARE(state.title(), QStringLiteral("New product"));
        QCOMPARE(state.text(ProductField::stockQty), QStringLiteral("0"));
        QCOMPARE(state.text(ProductField::currency), QStringLiteral("AMD"));
        // Even a new product cannot be saved before start() has run; opened() below is what makes
        // canSave() true.
        QVERIFY(!state.canSave());
        opened(state);
        QVERIFY(state.canSave() && state.canAddImages());
        QVERIFY(test::sent(m_server, QStringLiteral("GET"), galleryPath()).isEmpty());
        const QJsonObject body = state.body();
        QCOMPARE(body.value(QStringLiteral("stock_status")).toString(), QStringLiteral("in_stock"));
        QCOMPARE(body.value(QStringLiteral("is_active")), QJsonValue(true));
        // Compared as a QJsonValue because toBool() would read a missing key as false too; this
        // way the key has to be in the body.
        QCOMPARE(body.value(QStringLiteral("is_featured")), QJsonValue(false));
        QCOMPARE(body.value(QStringLiteral("media")), QJsonValue(QJsonArray()));
        // Without a chosen category the key is left out altogether, not sent as null.
        QVERIFY(!body.contains(QStringLiteral("category_id")));
        // The categories do not count towards detailLoading(), so opened() may return before they
        // are in and they need a wait of their own.
        QTRY_VERIFY(!state.categoryChoices().isEmpty());
        state.chooseCategory(state.categoryChoices().at(1).value);
        QCOMPARE(state.body().value(QStringLiteral("category_id")), QJsonValue(state.categoryChoices().at(1).value));
    }

    // What the number fields send, and the texts that are refused at their field.
    void numbersAndCurrency_data()
    {
        // The numbered positions matter: numbersAndCurrency() reads typed[0] to typed[3] in
        // exactly this order. "refused" holds names of fields, and a row that fills it leaves
        // "expected" empty because no request is sent.
        QTest::addColumn<QStringList>("typed");  // price, sale price, stock, currency
        QTest::addColumn<QStringList>("refused");
        QTest::addColumn<QJsonObject>("expected");
        // Builds the part of the body a row looks at. The numbers are passed as QJsonValue so that
        // a row can ask for null, as the blank sale price does.
        const auto sent = [](QJsonValue price, QJsonValue sale, QJsonValue stock, const char* currency) {
            return QJsonObject{{QStringLiteral("price"), price},
                               {QStringLiteral("sale_price"), sale},
                               {QStringLiteral("stock_quantity"), stock},
                               {QStringLiteral("currency"), QString::fromLatin1(currency)}};
        };
        // Spaces around a number or the currency are dropped: " 12.5 " is sent as the number 12.5
        // and " USD " as "USD".
        QTest::newRow("typed numbers, trimmed")
            << QStringList{QStringLiteral(" 12.5 "), QStringLiteral("10"), QStringLiteral(" 3 "), QStringLiteral(" USD ")}
            << QStringList{} << sent(12.5, 10.0, 3, "USD");
        // Blank means something different for each field: the price and the stock become 0, the
        // currency falls back to AMD, and the sale price is sent as null, since 0 would be a real
        // price.
        QTest::newRow("blanks: 0, no sale price, AMD")
            << QStringList{QString(), QStringLiteral("  "), QString(), QStringLiteral("   ")} << QStringList{}
            << sent(0.0, QJsonValue(), 0, "AMD");
        // Only a point separates decimals. "12,5" is refused instead of being read as 12 or 125.
        QTest::newRow("decimal comma in the price")
            << QStringList{QStringLiteral("12,5"), QString(), QStringLiteral("1"), QStringLiteral("AMD")}
            << QStringList{QStringLiteral("price")} << QJsonObject{};
        // The stock is a whole number, so "2.5" is refused here although the price field takes
        // such a value.
        QTest::newRow("a fraction in the stock")
            << QStringList{QStringLiteral("5"), QString(), QStringLiteral("2.5"), QStringLiteral("AMD")}
            << QStringList{QStringLiteral("stockQty")} << QJsonObject{};
        QTest::newRow("words in the sale price, infinity in the price")
            << QStringList{QStringLiteral("inf"), QStringLiteral("cheap"), QStringLiteral("1"), QStringLiteral("AMD")}
            << QStringList{QStringLiteral("price"), QStringLiteral("salePrice")} << QJsonObject{};
    }

    // One body serves both kinds of rows: a refused row must end with errors at its fields and no
    // POST, an accepted one with no errors, one POST and one saved() signal.
    void numbersAndCurrency()
    {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, refused);
        QFETCH(QJsonObject, expected);
        ProductFormState state;
        opened(state);
        state.setText(ProductField::name, QStringLiteral("Apricot jam"));
        state.setText(ProductField::price, typed[0]);
        state.setText(ProductField::salePrice, typed[1]);
        state.setText(ProductField::stockQty, typed[2]);
        state.setText(ProductField::currency, typed[3]);
        // Cleared after opening, so that the POSTs counted below can only come from this save.
        test::controlOk(m_server, QStringLiteral("clear-requests"));
        QSignalSpy saved(&state, &ProductFormState::saved);
        test::runTask(state.save());

        // Turns error keys into the names used in the rows. An error at a field not listed here
        // becomes an empty string and fails the comparison with "refused". That comparison is
        // ordered, so a row with two fields has to name them in the order fieldErrors() iterates:
        // price before salePrice.
        const QMap<ProductField, QString> fieldNames{{ProductField::price, QStringLiteral("price")},
                                                     {ProductField::salePrice, QStringLiteral("salePrice")},
                                                     {ProductField::stockQty, QStringLiteral("stockQty")}};
        QStringList problems;
        for (auto it = state.fieldErrors().begin(); it != state.fieldErrors().end(); ++it) {
            problems.append(fieldNames.value(it.key()));
            QCOMPARE(it.value(), QStringLiteral("Invalid"));
        }
        QCOMPARE(problems, refused);
        const QList<QJsonObject> posts = test::sent(m_server, QStringLiteral("POST"), kProducts);
        if (!refused.isEmpty()) {
            QVERIFY(posts.isEmpty());
            QCOMPARE(saved.count(), 0);
            QCOMPARE(state.text(ProductField::price), typed[0]);  // nothing typed is lost
            return;
        }
        QCOMPARE(saved.count(), 1);
        QCOMPARE(posts.size(), 1);
        const QJsonObject body = bodyOf(posts.first());
        // Only the keys of "expected" are checked; the body carries others. A missing key is
        // Undefined, which does not equal null, so a blank sale price must really be present in
        // the body as null.
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QCOMPARE(body.value(it.key()), it.value());
    }

    void aBlankNameIsRequired()
    {
        ProductFormState state;
        opened(state);
        // Three spaces count as blank: the name is judged without its surrounding spaces. The
        // other fields keep their defaults, which are acceptable, so the name alone stops this
        // save.
        state.setText(ProductField::name, QStringLiteral("   "));
        test::controlOk(m_server, QStringLiteral("clear-requests"));
        test::runTask(state.save());
        QCOMPARE(state.fieldErrors().value(ProductField::name), QStringLiteral("Required"));
        QVERIFY(!state.saving());
        QVERIFY(test::sent(m_server, QStringLiteral("POST"), kProducts).isEmpty());
    }

    void anEditedProductWorksOnTheStoredRecord()
    {
        // listRow() strips the media, so pictures found in the state later can only have come from
        // the record that start() fetches.
        const Product row = test::listRow(test::kGalleryProduct);
        ProductFormState state(row);
        QCOMPARE(state.title(), QStringLiteral("Edit product"));
        QCOMPARE(state.text(ProductField::price), decimalText(row.price));
        // The price has to be written with a point, because the number fields refuse a comma:
        // otherwise an edited product could not be saved without retyping its price.
        QVERIFY(state.text(ProductField::price).contains(QLatin1Char('.')));
        opened(state);
        QVERIFY(state.canSave());
        // Two pictures of the stand-in and one on another host (without a media type); the PDF
        // is kept aside.
        QCOMPARE(state.media().size(), 3);
        QCOMPARE(state.otherMedia().size(), 1);
        // Checked before the next line dereferences it.
        QVERIFY(state.cfController());
        QCOMPARE(state.cfController()->value(QStringLiteral("origin")), row.raw.value(QStringLiteral("custom_fields"))
                                                                           .toObject()
                                                                           .value(QStringLiteral("origin")));

        // The order of the two calls is the point. Of pictures 0, 1 and 2, number 1 is marked,
        // then number 0 is removed, so the marked one moves to index 0 and must keep its mark
        // there. The body then holds two pictures and the document, with the marks true, false,
        // false.
        state.setPrimary(1);
        state.removeImage(0);
        const QJsonArray media = state.body().value(QStringLiteral("media")).toArray();
        QCOMPARE(media.size(), 3);
        QCOMPARE(test::primaries(media), (QList<bool>{true, false, false}));
        // The two remaining pictures are numbered 0 and 1 afresh, leaving no gap where the removed
        // one was.
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(media[i].toObject().value(QStringLiteral("media_type")).toString(), QStringLiteral("image"));
            QCOMPARE(media[i].toObject().value(QStringLiteral("sort_order")).toInt(), i);
        }
        // The document goes after the pictures exactly as it was stored. Were it left out of the
        // body, the saved media list would lose the leaflet.
        QCOMPARE(media[2], QJsonValue(state.otherMedia().first()));
        QCOMPARE(media[2].toObject().value(QStringLiteral("media_type")).toString(), QStringLiteral("document"));

        test::controlOk(m_server, QStringLiteral("clear-requests"));
        test::runTask(state.save());
        const QList<QJsonObject> puts = test::sent(m_server, QStringLiteral("PUT"), galleryPath());
        QCOMPARE(puts.size(), 1);
        // What save() sends is what body() returned before it, so the other tests may inspect
        // body() without saving.
        QCOMPARE(bodyOf(puts.first()).value(QStringLiteral("media")).toArray(), media);
        // Nobody touched the category, and it still has to be sent with its stored value.
        QCOMPARE(bodyOf(puts.first()).value(QStringLiteral("category_id")), QJsonValue(row.raw.value(QStringLiteral("category_id"))));
    }

    // Stored marks that break the one-primary rule, a stored status outside the three and a
    // category the list does not hold.
    void oddStoredValuesAreMendedOrKept_data()
    {
        // "stored" is the media list planted in the record; "marks" are the is_primary values
        // expected in the body after loading it.
        QTest::addColumn<QJsonArray>("stored");
        QTest::addColumn<QList<bool>>("marks");
        const auto picture = [](const char* url, bool primary) {
            return QJsonObject{{QStringLiteral("media_type"), QStringLiteral("image")},
                               {QStringLiteral("media_url"), QString::fromLatin1(url)},
                               {QStringLiteral("is_primary"), primary}};
        };
        // Both b and c are marked. The first marked one, b, keeps its mark and c loses it, which
        // gives false, true, false.
        QTest::newRow("two marked: the first stays")
            << QJsonArray{picture("/a.png", false), picture("/b.png", true), picture("/c.png", true)}
            << QList<bool>{false, true, false};
        // The string in the middle is dropped while loading, so three stored entries leave two
        // marks, and a becomes the primary.
        QTest::newRow("none marked: the first becomes primary")
            << QJsonArray{picture("/a.png", false), QStringLiteral("not an object"), picture("/b.png", false)}
            << QList<bool>{true, false};
    }

    void oddStoredValuesAreMendedOrKept()
    {
        QFETCH(QJsonArray, stored);
        QFETCH(QList<bool>, marks);
        Product row = test::listRow(3);
        // Only the Product's own member is changed, not row.raw, from which the planted record is
        // built. The status expected below therefore comes from the row, while the category 999
        // comes from the fetched record.
        row.stockStatus = QStringLiteral("discontinued");
        ProductFormState state(row);
        QJsonObject record = row.raw;
        record.insert(QStringLiteral("media"), stored);
        record.insert(QStringLiteral("category_id"), 999);
        // Planted after listRow(), which asks for the same path, and before opened(), whose
        // request is the one meant to get it.
        test::plantAnswer(m_server, QStringLiteral("/products/3"), detailAnswer(record));
        opened(state);
        // Without this wait the none_of() check below would pass on an empty list and prove
        // nothing.
        QTRY_VERIFY(!state.categoryChoices().isEmpty());

        const QJsonObject body = state.body();
        QCOMPARE(test::primaries(body.value(QStringLiteral("media")).toArray()), marks);
        QCOMPARE(body.value(QStringLiteral("category_id")), QJsonValue(999));
        const auto categories = state.categoryChoices();
        // The unknown category stays in the body without being offered as a choice. The stock
        // status is treated differently: its unknown value is added to the choices.
        QVERIFY(std::none_of(categories.begin(), categories.end(), [](const auto& c) { return c.value == 999; }));
        QCOMPARE(body.value(QStringLiteral("stock_status")).toString(), QStringLiteral("discontinued"));
        // The three usual statuses and the stored "discontinued", which comes last.
        QCOMPARE(state.stockStatusChoices().size(), 4);
        QCOMPARE(state.stockStatusChoices().last().value, QStringLiteral("discontinued"));
        state.setStockStatus(QStringLiteral("low_stock"));
        QCOMPARE(state.body().value(QStringLiteral("stock_status")).toString(), QStringLiteral("low_stock"));
        QCOMPARE(state.stockStatusChoices().size(), 4);  // the stored one can still be chosen again
    }

    void uploadsFillTheGalleryAndAFailedFileIsReportedAlone()
    {
        QTemporaryDir dir;
        const QStringList files = test::filesIn(dir, {QStringLiteral("a.png"), QStringLiteral("notes.txt"), QStringLiteral("b.png")});
        ProductFormState state;
        opened(state);
        QSignalSpy messages(&state, &ProductFormState::message);
        test::controlOk(m_server, QStringLiteral("clear-requests"));
        test::runTask(state.addImages(files));
        QVERIFY(!state.uploading());
        // The text file is posted like the pictures and not sorted out by its name beforehand. Its
        // failure does not end the run either: b.png comes after it and is still sent.
        QCOMPARE(test::sent(m_server, QStringLiteral("POST"), QStringLiteral("/products/upload-media")).size(), 3);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.first().first().toString(), QStringLiteral("Only images can be uploaded"));
        QCOMPARE(state.media().size(), 2);
        // The first picture to reach an empty gallery becomes the primary; the second does not
        // take the mark from it.
        QCOMPARE(test::primaries(QJsonArray{state.media()[0], state.media()[1]}), (QList<bool>{true, false}));
        for (const QJsonObject& entry : state.media())
            QVERIFY(entry.value(QStringLiteral("media_url")).toString().startsWith(QLatin1String("/uploads/products/")));

        // Removing the primary promotes the next; a new upload then goes after it, not primary.
        state.removeImage(0);
        QCOMPARE(state.media().size(), 1);
        QVERIFY(state.media()[0].value(QStringLiteral("is_primary")).toBool());
        // The file uploaded first is sent again, as nothing keeps a file from being uploaded
        // twice. It lands at index 1 with sort_order 1.
        test::runTask(state.addImages({files[0]}));
        QCOMPARE(test::primaries(QJsonArray{state.media()[0], state.media()[1]}), (QList<bool>{true, false}));
        QCOMPARE(state.media()[1].value(QStringLiteral("sort_order")).toInt(), 1);
    }

    // A save asked for while images upload would send the gallery without them: it waits, and
    // the save that follows sends every uploaded image.
    void noSaveWhileImagesUpload()
    {
        QTemporaryDir dir;
        const QStringList files = test::filesIn(dir, {QStringLiteral("a.png"), QStringLiteral("b.png")});
        ProductFormState state(test::listRow(test::kGalleryProduct));
        opened(state);
        QCOMPARE(state.media().size(), 3);
        test::controlOk(m_server, QStringLiteral("clear-requests"));
        // Both uploads are held back for 400 ms, which leaves time to try a save while they are on
        // their way. The count of 2 matches the two files.
        test::controlOk(m_server, QStringLiteral("delay-next"),
                        {{QStringLiteral("ms"), 400}, {QStringLiteral("path"), QStringLiteral("/products/upload-media")}, {QStringLiteral("count"), 2}});
        // A QCoro task starts running when it is called, up to its first wait, so uploading() is
        // already true on the next line. The task is kept and finished further down.
        QCoro::Task<> uploading = state.addImages(files);
        QVERIFY(state.uploading());
        QVERIFY(!state.canSave());
        // The refused save ends at once instead of queueing: no PUT follows, and save() has to be
        // called again after the uploads.
        test::runTask(state.save());
        QVERIFY(!state.saving());
        QVERIFY(test::sent(m_server, QStringLiteral("PUT"), galleryPath()).isEmpty());
        test::runTask(std::move(uploading));
        // The three stored pictures and the two new ones.
        QCOMPARE(state.media().size(), 5);
        QVERIFY(state.canSave());
        test::runTask(state.save());
        const QList<QJsonObject> puts = test::sent(m_server, QStringLiteral("PUT"), galleryPath());
        QCOMPARE(puts.size(), 1);
        QStringList sentUrls;
        for (const QJsonValue& entry : bodyOf(puts.first()).value(QStringLiteral("media")).toArray())
            sentUrls << entry.toObject().value(QStringLiteral("media_url")).toString();
        // Looks only for the pictures, in any order; the document that is also sent does not
        // matter here.
        for (const QJsonObject& image : state.media())
            QVERIFY2(sentUrls.contains(image.value(QStringLiteral("media_url")).toString()), qPrintable(sentUrls.join(' ')));
    }

    void nothingIsSavedOrUploadedUntilTheStoredRecordIsIn()
    {
        QTemporaryDir dir;
        const QStringList files = test::filesIn(dir, {QStringLiteral("a.png")});
        // The row is fetched before the failure is planted; the other way round listRow() itself
        // would get the 503.
        ProductFormState state(test::listRow(test::kGalleryProduct));
        test::plantAnswer(m_server, galleryPath(),
                          {{QStringLiteral("success"), false}, {QStringLiteral("error"), QStringLiteral("Database is busy")}}, 503);
        test::controlOk(m_server, QStringLiteral("clear-requests"));
        opened(state);
        QCOMPARE(state.detailError(), QStringLiteral("Database is busy"));
        QVERIFY(!state.canSave() && !state.canAddImages());
        test::runTask(state.save());
        // Both calls have to return without doing anything; the request log is checked further
        // down, once for this phase and the retry together.
        test::runTask(state.addImages(files));
        QVERIFY(state.media().isEmpty());

        // While the retry is on its way nothing can start either.
        test::controlOk(m_server, QStringLiteral("delay-next"), {{QStringLiteral("ms"), 300}, {QStringLiteral("path"), galleryPath()}});
        // Calling start() again is the retry. It clears the old error at once, and the planted
        // failure is used up, so this request gets the stored record.
        state.start();
        QVERIFY(state.detailLoading() && state.detailError().isEmpty());
        test::runTask(state.save());
        QTRY_VERIFY(state.detailLoaded());
        // The log was last cleared before the first opening, so these two checks cover the
        // attempts after the failure as well as the one during the retry.
        QVERIFY(test::sent(m_server, QStringLiteral("PUT"), galleryPath()).isEmpty());
        QVERIFY(test::sent(m_server, QStringLiteral("POST"), QStringLiteral("/products/upload-media")).isEmpty());

        QVERIFY(state.canSave());
        test::runTask(state.save());
        const QList<QJsonObject> puts = test::sent(m_server, QStringLiteral("PUT"), galleryPath());
        QCOMPARE(puts.size(), 1);
        // Three pictures and the document: the blocked attempts have not led to a save with an
        // empty gallery.
        QCOMPARE(bodyOf(puts.first()).value(QStringLiteral("media")).toArray().size(), 4);
    }

    void aRefusedSaveKeepsEverything()
    {
        // Signs in again with another account, one that may read the product but whose save the
        // server refuses. init() has already restored the products.
        QVERIFY(test::resetInEnglish(m_server, QStringLiteral("manager@orvo.example"), QStringLiteral("manager1234")));
        ProductFormState state(test::listRow(test::kGalleryProduct));
        opened(state);
        state.setText(ProductField::name, QStringLiteral("Renamed"));
        QCOMPARE(state.media().size(), 3);
        state.setPrimary(2);
        QSignalSpy messages(&state, &ProductFormState::message);
        QSignalSpy saved(&state, &ProductFormState::saved);
        test::runTask(state.save());
        QCOMPARE(saved.count(), 0);
        QCOMPARE(messages.count(), 1);
        // The wording is left open; what counts is that the user is told something, and only once.
        QVERIFY(!messages.first().first().toString().isEmpty());
        // The form is ready for another try, with the typed name and the moved primary mark still
        // in place.
        QVERIFY(!state.saving() && state.canSave());
        QCOMPARE(state.text(ProductField::name), QStringLiteral("Renamed"));
        QVERIFY(state.media()[2].value(QStringLiteral("is_primary")).toBool());
    }
};

QTEST_MAIN(ProductFormStateTest)
#include "test_product_form_state.moc"
