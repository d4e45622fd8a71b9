// The product form on screen against the stand-in: typed fields saved by POST, the gallery's
// buttons saved by PUT, a refused number shown at its field, the stored record's failure with its
// retry, and pictures picked in the file dialog.

#include "product_form_fixture.h"

#include "close_while_saving.h"
#include "dialog_probe.h"

#include "platform/platform.h"
#include "screens/catalogue/product_form_screen.h"
#include "widgets/views/snack_bar.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <algorithm>

using namespace orvo;

namespace {

const QString kProducts = QStringLiteral("/products");

// Waits for the form's dialog to appear in the window. Returns null when it does not, so callers
// check the result before using it.
ProductFormScreen* openedForm(QWidget* window)
{
    ProductFormScreen* form = nullptr;
    // QTRY_VERIFY leaves the function with a plain return when it fails, which does not compile in
    // a function returning a pointer. The lambda takes that return, and the form stays null.
    [&] { QTRY_VERIFY((form = test::inDialog<ProductFormScreen>(window, "productForm"))); }();
    return form;
}

// Types as a user would, with key events. The old text is selected and deleted first, otherwise
// "2.5" would be added to the stock field's default "0". A failed check in here ends only this
// helper, not the test.
void typeInto(ProductFormScreen* form, ProductField field, const QString& text)
{
    auto* edit = qobject_cast<QLineEdit*>(form->editorOf(field));
    QVERIFY(edit);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// The gallery's tiles on screen, in order (the replaced ones linger hidden until deleted).
QList<QWidget*> tiles(ProductFormScreen* form)
{
    QList<QWidget*> shown;
    // Counts up from galleryTile0 and stops at the first number without a visible tile, so the
    // list is as long as the unbroken run of tiles.
    for (int i = 0;; ++i) {
        // A replaced tile and its successor can carry the same name for a while, so all of them
        // are fetched and the visible one is picked. isVisibleTo(form) asks about the tile within
        // the form, whether or not the window itself is on screen.
        const QList<QWidget*> named = form->findChildren<QWidget*>(QStringLiteral("galleryTile%1").arg(i));
        const auto visible = std::find_if(named.begin(), named.end(), [form](QWidget* w) { return w->isVisibleTo(form); });
        if (visible == named.end())
            break;
        shown.append(*visible);
    }
    return shown;
}

// Finds one of a tile's two buttons, "makePrimary" or "removeImage"; null when the tile has none
// of that name.
QAbstractButton* badge(QWidget* tile, const char* name)
{
    return tile->findChild<QAbstractButton*>(QLatin1String(name));
}

}  // namespace

// Works the real form through mouse and keyboard. openProductForm() returns a task that lasts as
// long as the dialog, so a test holds on to it while it finds widgets by object name and uses
// them. Tests that save then run the task to its end, where it gives true, and look at the request
// the server logged.
class ProductFormViewTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    // The gallery tests save or expect product 16 with its three pictures, so the seeded products
    // are restored before each test.
    void init() { QVERIFY(test::freshCatalogue(m_server)); }

    void aNewProductIsCreatedFromTheKeyboard()
    {
        auto window = test::makeWindow({1100, 900});
        // std::nullopt opens the form for a new product, a list row opens it for editing.
        auto task = openProductForm(window.get(), std::nullopt);
        ProductFormScreen* form = openedForm(window.get());
        QVERIFY(form);
        auto* save = form->findChild<QPushButton*>(QStringLiteral("mainSave"));
        QCOMPARE(save->text(), QStringLiteral("New product"));
        // The button stays disabled until the state can save, and a key press before that would do
        // nothing.
        QTRY_VERIFY(save->isEnabled());
        typeInto(form, ProductField::name, QStringLiteral("Apricot jam 300 g"));
        typeInto(form, ProductField::price, QStringLiteral("1500"));
        auto* price = qobject_cast<QLineEdit*>(form->editorOf(ProductField::price));
        QTest::keyClick(price, Qt::Key_Return);  // Enter in a field presses the main button
        // Waits for the save and the closing of the dialog; the POST is certain to be logged only
        // after that.
        QVERIFY(test::runTask(std::move(task)));
        const QList<QJsonObject> posts = test::sent(m_server, QStringLiteral("POST"), kProducts);
        QCOMPARE(posts.size(), 1);
        const QJsonObject body = posts.first().value(QStringLiteral("body")).toObject();
        QCOMPARE(body.value(QStringLiteral("product_name")).toString(), QStringLiteral("Apricot jam 300 g"));
        QCOMPARE(body.value(QStringLiteral("price")).toDouble(), 1500.0);
        QCOMPARE(body.value(QStringLiteral("currency")).toString(), QStringLiteral("AMD"));
    }

    void theGalleryButtonsDecideTheSavedMedia()
    {
        auto window = test::makeWindow({1100, 900});
        auto task = openProductForm(window.get(), test::listRow(test::kGalleryProduct));
        ProductFormScreen* form = openedForm(window.get());
        QVERIFY(form);
        QTRY_COMPARE(tiles(form).size(), 3);
        QTest::mouseClick(badge(tiles(form)[2], "makePrimary"), Qt::LeftButton);
        // The tiles are replaced when the gallery changes, so they are looked up again on each try
        // instead of being kept. The size is tested first because a strip that is just being
        // rebuilt may have no third tile to index.
        QTRY_VERIFY(tiles(form).size() == 3 && badge(tiles(form)[2], "makePrimary")->isChecked());
        QVERIFY(!badge(tiles(form)[0], "makePrimary")->isChecked());
        // Removed by keyboard, because the button that has the focus disappears together with its
        // tile. The focus must then go to the same button of the tile that takes its place.
        QAbstractButton* remove = badge(tiles(form)[0], "removeImage");
        remove->setFocus();
        QTest::keyClick(remove, Qt::Key_Space);
        QTRY_COMPARE(tiles(form).size(), 2);
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused && tiles(form)[0]->isAncestorOf(focused));  // the keyboard stays in the strip
        QCOMPARE(focused->objectName(), QStringLiteral("removeImage"));
        QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("saveAction")), Qt::LeftButton);
        QVERIFY(test::runTask(std::move(task)));
        const QList<QJsonObject> puts =
            test::sent(m_server, QStringLiteral("PUT"), kProducts + QStringLiteral("/%1").arg(test::kGalleryProduct));
        QCOMPARE(puts.size(), 1);
        const QJsonArray media = puts.first().value(QStringLiteral("body")).toObject().value(QStringLiteral("media")).toArray();
        // The third picture was marked and the first removed, so the mark is now at index 1. The
        // last false belongs to the document, which follows the pictures.
        QCOMPARE(test::primaries(media), (QList<bool>{false, true, false}));
        QCOMPARE(media[2].toObject().value(QStringLiteral("media_type")).toString(), QStringLiteral("document"));
    }

    void noCloseWhileSaving()
    {
        auto window = test::makeWindow({1100, 900});
        auto task = openProductForm(window.get(), test::listRow(test::kGalleryProduct));
        ProductFormScreen* form = openedForm(window.get());
        QVERIFY(form);
        // Until the stored record is in, the save buttons are disabled and there would be no save
        // to test closing against.
        QTRY_VERIFY(form->state()->canSave());
        // The task is moved into the helper, so it must not be used here afterwards.
        test::checkNoCloseWhileSaving(m_server, window.get(), form, form->findChild<QPushButton*>(QStringLiteral("saveAction")),
                                      QStringLiteral("PUT"), kProducts + QStringLiteral("/%1").arg(test::kGalleryProduct),
                                      std::move(task));
    }

    void tabFollowsTheFormThroughTheGallery()
    {
        auto window = test::makeWindow({1100, 900});
        auto task = openProductForm(window.get(), test::listRow(test::kGalleryProduct));
        ProductFormScreen* form = openedForm(window.get());
        QVERIFY(form);
        // The tiles come with the stored record; tabbing earlier would walk past an empty strip.
        QTRY_COMPARE(tiles(form).size(), 3);
        TRY_FOCUS(form->editorOf(ProductField::name));
        QStringList stops;
        auto* add = form->findChild<QWidget*>(QStringLiteral("addImages"));
        add->setFocus();
        for (int i = 0; i < 8; ++i) {
            // The key goes to whichever widget has the focus now, so each Tab continues from where
            // the last one landed.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* at = QApplication::focusWidget();
            // The parent's name is needed as well, since the buttons are called the same in all
            // tiles.
            stops.append(at->parentWidget()->objectName() + QLatin1Char('/') + at->objectName());
        }
        // Three tiles with two stops each, remove before primary. The other two of the eight stops
        // lie behind the gallery and are not compared by name.
        QCOMPARE(stops.mid(0, 6), (QStringList{QStringLiteral("galleryTile0/removeImage"), QStringLiteral("galleryTile0/makePrimary"),
                                              QStringLiteral("galleryTile1/removeImage"), QStringLiteral("galleryTile1/makePrimary"),
                                              QStringLiteral("galleryTile2/removeImage"), QStringLiteral("galleryTile2/makePrimary")}));
        TRY_FOCUS(form->editorOf(ProductField::fullDesc));
    }

    void aRefusedNumberIsShownAtItsField()
    {
        auto window = test::makeWindow({1100, 900});
        auto task = openProductForm(window.get(), std::nullopt);
        ProductFormScreen* form = openedForm(window.get());
        QVERIFY(form);
        auto* save = form->findChild<QPushButton*>(QStringLiteral("mainSave"));
        QTRY_VERIFY(save->isEnabled());
        typeInto(form, ProductField::name, QStringLiteral("Jam"));
        typeInto(form, ProductField::stockQty, QStringLiteral("2.5"));
        // The form is open and filled in by now, so a POST in the log could only come from the
        // click below.
        test::controlOk(m_server, QStringLiteral("clear-requests"));
        QTest::mouseClick(save, Qt::LeftButton);
        auto* error = form->findChild<QLabel*>(QStringLiteral("stockQtyError"));
        // The label exists from the start and is only hidden, so finding it proves nothing; it has
        // to become visible.
        QTRY_VERIFY(error->isVisibleTo(form));
        QCOMPARE(error->text(), QStringLiteral("Invalid"));
        // The price was left blank, which counts as 0 and is no error.
        QVERIFY(!form->findChild<QLabel*>(QStringLiteral("priceError"))->isVisibleTo(form));
        QVERIFY(test::sent(m_server, QStringLiteral("POST"), kProducts).isEmpty());
        QCOMPARE(qobject_cast<QLineEdit*>(form->editorOf(ProductField::stockQty))->text(), QStringLiteral("2.5"));
        // A refused number must not lock the form: the user corrects the field and presses the
        // same button again.
        QVERIFY(save->isEnabled());
    }

    void aStoredRecordThatFailsBlocksTheSaveUntilRetried()
    {
        // Fetched before the failure is planted, because listRow() asks for the same path and
        // would use the answer up.
        const Product row = test::listRow(test::kGalleryProduct);
        test::plantAnswer(m_server, kProducts + QStringLiteral("/%1").arg(test::kGalleryProduct),
                          {{QStringLiteral("success"), false}, {QStringLiteral("error"), QStringLiteral("Database is busy")}}, 503);
        auto window = test::makeWindow({1100, 900});
        auto task = openProductForm(window.get(), row);
        ProductFormScreen* form = openedForm(window.get());
        QVERIFY(form);
        auto* problem = form->findChild<QLabel*>(QStringLiteral("detailProblemText"));
        QTRY_VERIFY(problem->isVisibleTo(form));
        QCOMPARE(problem->text(), QStringLiteral("Database is busy"));
        // Saving now would send a gallery the form has never seen, so both save buttons and the
        // upload button are off.
        for (const char* name : {"mainSave", "saveAction", "addImages"})
            QVERIFY2(!form->findChild<QPushButton*>(QLatin1String(name))->isEnabled(), name);
        // The planted answer served one request, so the retry gets the real record.
        QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("detailRetry")), Qt::LeftButton);
        QTRY_VERIFY(form->findChild<QPushButton*>(QStringLiteral("mainSave"))->isEnabled());
        QVERIFY(!problem->isVisibleTo(form));
        // Tiles put into a shown strip are shown by a queued call.
        QTRY_COMPARE(tiles(form).size(), 3);
    }

    void picturesPickedInTheDialogAreUploadedOneByOne()
    {
        QTemporaryDir dir;
        // The cast is unchecked: it relies on the test application having registered
        // FakeFileDialogs. nextOpen holds the files the next open dialog will hand back, so it is
        // set before the button is pressed.
        auto* dialogs = static_cast<test::FakeFileDialogs*>(platform::Registry::fileDialogs());
        dialogs->nextOpen = test::filesIn(dir, {QStringLiteral("a.png"), QStringLiteral("notes.txt"), QStringLiteral("b.png")});
        auto window = test::makeWindow({1100, 900});
        auto task = openProductForm(window.get(), std::nullopt);
        ProductFormScreen* form = openedForm(window.get());
        QVERIFY(form);
        // The button that stands in for an empty gallery; pressing it opens the file dialog too.
        auto* empty = form->findChild<QAbstractButton*>(QStringLiteral("galleryEmpty"));
        QTRY_VERIFY(empty->isEnabled());
        empty->setFocus();
        QTest::keyClick(empty, Qt::Key_Return);
        QTRY_COMPARE(tiles(form).size(), 2);
        // The second tile can appear while the upload run is still finishing, so its end is waited
        // for separately.
        QTRY_VERIFY(!form->state()->uploading());
        QCOMPARE(dialogs->opened, 1);
        // The text file between the two pictures was refused and reported, yet b.png after it
        // still got its tile.
        QCOMPARE(SnackBarHost::of(window.get())->text(), QStringLiteral("Only images can be uploaded"));
        QVERIFY(badge(tiles(form)[0], "makePrimary")->isChecked());
        QVERIFY(!empty->isVisibleTo(form));
    }
};

QTEST_MAIN(ProductFormViewTest)
#include "test_product_form_view.moc"
