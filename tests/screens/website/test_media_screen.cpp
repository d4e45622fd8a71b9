// The media library page against the stand-in: the title with its total, the counters, tiles and
// the list, the category chips narrowing the files, copy putting the full address on the
// clipboard, the buttons a user's rights allow, and the detail dialog: its re-read, its save
// (an unknown category kept), its refusal, and its fields without the edit right.

#include "app_fixture.h"
#include "dialog_probe.h"
#include "screen_window.h"
#include "second_press.h"
#include "task_runner.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "screens/website/media_detail_dialog.h"
#include "screens/website/media_screen.h"
#include "screens/website/media_state.h"
#include "utils/spawn.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/list/entity_list_state.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/card_grid.h"
#include "widgets/views/chip.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QtTest>

using namespace orvo;

namespace {

// This account signs in just for viewerSeesNoChangingButtons, where the controls that change files
// must be hidden, disabled or not built while copying stays possible.
const QString kViewer = QStringLiteral("mediaviewer@orvo.example");
const QString kViewerPassword = QStringLiteral("mediaviewer1234");

}  // namespace

// One server lasts for the whole class, and openPage brings the app, the media and the request log
// back to a known start, so tests can name exact figures such as 44 files. The page under test
// lives in m_window until cleanup, so page and widget pointers must not be kept from one test to
// the next.
class MediaScreenTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    // Set anew by each resetApp(m_server); copyPutsTheFullAddress reads the copied text back
    // through it.
    test::Fakes m_fakes;
    std::unique_ptr<QWidget> m_window;

    // Signs in, shows the page for one media type (nullopt gives all files) and waits up to five
    // seconds for its data. It gives nullptr on a refused sign-in or a timeout, and callers pass
    // that to QVERIFY themselves: the macro leaves by a plain return, which does not suit a
    // function returning a pointer.
    MediaScreen* openPage(std::optional<QString> type, const QString& email = test::kDemoEmail,
                          const QString& password = test::kDemoPassword)
    {
        m_fakes = test::resetApp(m_server);
        if (!test::signInAt(m_server, email, password))
            return nullptr;
        // Texts such as "All Files" and "Copied" are compared in English, so the language is set
        // before the page is built.
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));
        test::controlOk(m_server, QStringLiteral("media-reset"));
        // Clearing the log after signing in and before the page is shown leaves the page's own
        // requests to be counted.
        test::controlOk(m_server, QStringLiteral("clear-requests"));
        auto* page = test::showInWindow<MediaScreen>(m_window, QSize(1300, 820), std::move(type));
        // A list that has not begun is not loading either, so started() keeps the wait from ending
        // at once. The categories are waited for too, because chipsNarrowTheFiles counts the chips
        // straight away.
        const bool loaded = QTest::qWaitFor([page] {
            return page->state()->list()->started() && !page->state()->list()->loading()
                   && !page->state()->categories().isEmpty();
        }, 5000);
        return loaded ? page : nullptr;
    }

    // The tile or row built for file `id`.
    static QWidget* cardOf(CardGrid* grid, qint64 id)
    {
        // Searching by the mediaId property keeps the tests free of the sort order. A null card is
        // passed over, and an id without a card gives nullptr.
        for (int i = 0; i < grid->count(); ++i) {
            QWidget* card = grid->cardView(i);
            if (card && card->property("mediaId").toLongLong() == id)
                return card;
        }
        return nullptr;
    }

private Q_SLOTS:
    // When this check fails, Qt Test runs none of the test functions and reports the server's own
    // error.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    void init() { test::resetApp(); }
    // Qt Test calls this after a failed test as well, so a window left behind by an early return
    // from QVERIFY is still destroyed before the next reset.
    void cleanup() { m_window.reset(); }

    void allFilesShowCountersTilesAndList()
    {
        MediaScreen* page = openPage(std::nullopt);
        QVERIFY(page);
        // The full text is compared because an elided label may show a shortened one.
        QTRY_COMPARE(page->findChild<ElidedLabel*>(QStringLiteral("pageTitle"))->fullText(),
                     QStringLiteral("All Files  ·  44"));
        // openPage does not wait for the counters, so they are polled for here.
        QTRY_VERIFY(page->state()->stats().has_value());
        // A page holds 24 of the 44 files, which leaves 20 for a second page; that is why the page
        // bar must be visible below.
        QCOMPARE(page->grid()->count(), 24);
        QVERIFY(page->grid()->isVisible());
        QVERIFY(!page->findChild<QPushButton*>(QStringLiteral("aiImageButton"))->isVisible());
        QVERIFY(page->findChild<QPushButton*>(QStringLiteral("uploadButton"))->isVisible());
        QWidget* tile = cardOf(page->grid(), 2);
        QVERIFY(tile);
        QCOMPARE(tile->findChild<QLabel*>(QStringLiteral("mediaDetails"))->text(), QStringLiteral("JPG · 1.5 MB"));
        QVERIFY(tile->findChild<QToolButton*>(QStringLiteral("deleteButton")));
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("mediaPageBar"))->isVisible());

        QTest::mouseClick(page->findChild<QToolButton*>(QStringLiteral("viewToggle")), Qt::LeftButton);
        QTRY_VERIFY(page->rows()->isVisible());
        QVERIFY(!page->grid()->isVisible());
        QCOMPARE(page->rows()->count(), 24);
        // File 7 shows the other form of the details line: the kind as a word and a size that
        // stays in kB at 1,024, with a thousands separator. Only the beginning is compared, so
        // what follows the last dot may vary.
        QWidget* row = cardOf(page->rows(), 7);
        QVERIFY(row);
        QVERIFY(row->findChild<QLabel*>(QStringLiteral("mediaDetails"))->text().startsWith(QStringLiteral("Document · 1,024 kB · ")));
    }

    // The file-type drop-down has a visible caption bound to it; pages without one show neither.
    void fileTypeHasAVisibleCaption_data()
    {
        QTest::addColumn<QString>("type");  // "" the all-files page
        QTest::addColumn<QString>("caption");  // "" no drop-down
        QTest::newRow("all files") << "" << "File type";
        QTest::newRow("images") << "image" << "Format";
        QTest::newRow("videos") << "video" << "";
    }
    void fileTypeHasAVisibleCaption()
    {
        QFETCH(QString, type);
        QFETCH(QString, caption);
        // A QString column cannot hold nullopt, so the empty cell is turned into it here.
        MediaScreen* page = openPage(type.isEmpty() ? std::nullopt : std::optional<QString>(type));
        QVERIFY(page);
        auto* label = page->findChild<QLabel*>(QStringLiteral("fileTypeCaption"));
        auto* combo = page->findChild<QComboBox*>(QStringLiteral("fileTypeFilter"));
        // Both widgets are used without a null check, videos page included, so there they must
        // exist and be hidden rather than be left out.
        QCOMPARE(label->isVisible(), !caption.isEmpty());
        QCOMPARE(combo->isVisible(), !caption.isEmpty());
        if (caption.isEmpty())
            return;
        QCOMPARE(label->text(), caption);
        // The buddy link is what lets a label's shortcut key move the focus to its field.
        QCOMPARE(label->buddy(), combo);
    }

    // Two parameters with similar names meet in this query: "category" carries the page's kind of
    // media, "category_id" the chosen chip. The chip must add to the first and not replace it.
    void chipsNarrowTheFiles()
    {
        MediaScreen* page = openPage(QStringLiteral("image"));
        QVERIFY(page);
        QVERIFY(page->findChild<QPushButton*>(QStringLiteral("aiImageButton"))->isVisible());
        // Five categories and the "all" chip make six.
        QCOMPARE(page->findChildren<Chip*>().size(), 6);
        QTest::mouseClick(page->findChild<Chip*>(QStringLiteral("categoryChip_1")), Qt::LeftButton);
        // Not loading also holds before the click has taken effect, so the new filter is required
        // along with it.
        QTRY_VERIFY(!page->state()->list()->loading() && page->state()->categoryFilter() == 1);
        const QList<QJsonObject> gets = test::sent(m_server, QStringLiteral("GET"), QStringLiteral("/media"));
        QCOMPARE(test::queryOf(gets.last()).value(QStringLiteral("category_id")), QStringLiteral("1"));
        QCOMPARE(test::queryOf(gets.last()).value(QStringLiteral("category")), QStringLiteral("images"));
        QTRY_VERIFY(page->findChild<Chip*>(QStringLiteral("categoryChip_1"))->isChecked());
        QVERIFY(!page->findChild<Chip*>(QStringLiteral("categoryChip_all"))->isChecked());
        QCOMPARE(page->state()->list()->total(), 17);
    }

    void copyPutsTheFullAddress()
    {
        MediaScreen* page = openPage(QStringLiteral("image"));
        QVERIFY(page);
        page->copyUrl(page->state()->list()->rows().value(0));
        QTRY_COMPARE(test::snackText(m_window.get()), QStringLiteral("Copied"));
        // This address has neither origin nor leading slash, so the copy must add both:
        // "uploads/relative.png" becomes the origin, "/" and the path.
        const QJsonObject relative{{"file_url", "uploads/relative.png"}};
        page->copyUrl(relative);
        QCOMPARE(m_fakes.clipboardText->text, m_server.origin() + QStringLiteral("/uploads/relative.png"));
    }

    // A second press of a file while its fresh read is under way opens no second detail.
    void aSecondPressWhileReadingOpensNothing()
    {
        MediaScreen* page = openPage(QStringLiteral("image"));
        QVERIFY(page);
        const QJsonObject row = page->state()->list()->rows().value(0);
        // The helper gets the address of the record's read and a callable that starts the preview.
        // The callable holds its own copy of the row, so it does not depend on the list still
        // having it.
        test::checkSecondPressIgnored(m_server, m_window.get(), media::recordPath(asInt(row.value(QStringLiteral("id")))),
                                      [page, row] { return page->preview(row); });
    }

    void viewerSeesNoChangingButtons()
    {
        MediaScreen* page = openPage(QStringLiteral("image"), kViewer, kViewerPassword);
        QVERIFY(page);
        QVERIFY(!page->findChild<QPushButton*>(QStringLiteral("uploadButton"))->isVisible());
        QVERIFY(!page->findChild<QPushButton*>(QStringLiteral("aiImageButton"))->isVisible());
        // Without any tiles, the search for delete buttons below would come back empty for the
        // wrong reason.
        QVERIFY(page->grid()->count() > 0);
        QVERIFY(page->findChildren<QToolButton*>(QStringLiteral("deleteButton")).isEmpty());
        QVERIFY(!page->findChildren<QToolButton*>(QStringLiteral("copyButton")).isEmpty());

        // spawn starts the preview without waiting for its end, which leaves the test free to look
        // into the dialog it opens.
        spawn(page->preview(page->state()->list()->rows().value(0)));
        QVERIFY(test::awaitDialog(m_window.get()));
        // The fields can come later than the dialog itself, so the first one is polled for and the
        // others are then taken as built.
        QTRY_VERIFY(test::inDialog<QLineEdit>(m_window.get(), "altText"));
        QVERIFY(!test::inDialog<QLineEdit>(m_window.get(), "altText")->isEnabled());
        QVERIFY(!test::inDialog<QPlainTextEdit>(m_window.get(), "description")->isEnabled());
        QVERIFY(!test::inDialog<QComboBox>(m_window.get(), "category")->isEnabled());
        QVERIFY(!test::inDialog<BusyButton>(m_window.get(), "save")->isVisible());
        // Save is built and hidden, but the delete button must not exist at all, so here the
        // lookup itself has to give null.
        QVERIFY(!test::inDialog<QToolButton>(m_window.get(), "deleteButton"));
    }

    void detailSavesAndKeepsAnUnknownCategory()
    {
        MediaScreen* page = openPage(std::nullopt);
        QVERIFY(page);
        // logo.svg sits in category 99, which the list does not know.
        QJsonObject logo;
        for (const QJsonObject& row : page->state()->list()->rows()) {
            if (row.value(QStringLiteral("id")).toInt() == 12)
                logo = row;
        }
        QVERIFY(!logo.isEmpty());
        // The row is spoiled on purpose: "stale" would appear in the field if the dialog trusted
        // the row instead of reading /media/12.
        logo.insert(QStringLiteral("alt_text"), QStringLiteral("stale"));
        spawn(page->preview(logo));
        QVERIFY(test::awaitDialog(m_window.get()));
        QTRY_VERIFY(test::inDialog<QLineEdit>(m_window.get(), "altText"));
        QCOMPARE(test::sent(m_server, QStringLiteral("GET"), QStringLiteral("/media/12")).size(), 1);
        auto* alt = test::inDialog<QLineEdit>(m_window.get(), "altText");
        QCOMPARE(alt->text(), QString());  // the fresh record's, not the row's
        // A category missing from the list is shown by its number. Without such an entry, saving
        // another field could move the file out of category 99.
        QCOMPARE(test::inDialog<QComboBox>(m_window.get(), "category")->currentText(), QStringLiteral("#99"));
        // The spaces are typed on purpose. The field must keep them as they are, and they are
        // trimmed only in the body that is sent.
        QTest::keyClicks(alt, QStringLiteral("  Company logo "));

        test::plantAnswer(m_server, QStringLiteral("/api/v1/media/12"), {{"success", false}, {"error", "Read-only file"}}, 403);
        auto* save = test::inDialog<BusyButton>(m_window.get(), "save");
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_COMPARE(test::snackText(m_window.get()), QStringLiteral("Read-only file"));
        // A refusal leaves the dialog open with the typed text, so the user can press save again
        // without typing anew.
        QVERIFY(ModalLayer::topmost(m_window.get()));
        QCOMPARE(alt->text(), QStringLiteral("  Company logo "));

        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_VERIFY(!ModalLayer::topmost(m_window.get()));
        const QList<QJsonObject> puts = test::sent(m_server, QStringLiteral("PUT"), QStringLiteral("/media/12"));
        // The refused PUT is logged too, hence two. The body holds all three fields, an empty
        // description included, unlike an upload, which leaves blank fields out.
        QCOMPARE(puts.size(), 2);
        QCOMPARE(puts.last().value("body").toObject(),
                 (QJsonObject{{"alt_text", "Company logo"}, {"description", ""}, {"category_id", 99}}));
        // The page reads its rows again.
        QTRY_VERIFY(test::sent(m_server, QStringLiteral("GET"), QStringLiteral("/media")).size() >= 2);
    }

    void failedFirstLoadShowsRetry()
    {
        // openPage does not fit here, because the failure has to be planted between signing in and
        // showing the page.
        m_fakes = test::resetApp(m_server);
        QVERIFY(test::signInAt(m_server));
        test::plantAnswer(m_server, QStringLiteral("/api/v1/media"), {{"success", false}, {"error", "Storage offline"}}, 500);
        auto* page = test::showInWindow<MediaScreen>(m_window, QSize(800, 600), std::optional<QString>());
        // value_or gives an empty string while there is no error yet, so the comparison can be
        // repeated until the server's text arrives.
        QTRY_COMPARE(page->state()->list()->error().value_or(QString()), QStringLiteral("Storage offline"));
        auto* retry = page->findChild<QPushButton*>(QStringLiteral("retryButton"));
        QTRY_VERIFY(retry && retry->isVisible());
        // The planted answer was spent on the first load, so the retry reaches the real list and
        // fills a page of 24.
        QTest::mouseClick(retry, Qt::LeftButton);
        QTRY_COMPARE(page->grid()->count(), 24);
    }
};

// The .moc include below is needed because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(MediaScreenTest)
#include "test_media_screen.moc"
