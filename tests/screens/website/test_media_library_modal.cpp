// The media picker of the page editor against the stand-in: categories under each type by their
// counts, a category's files asked for by type, category and limit, All and Clear touching only
// the files shown, one instruction per type and category that comes back (in a later opening
// too), a slow answer for an earlier category dropped, silent failures, the tiles' pictures, and
// Choose against the close icon.

#include "app_fixture.h"
#include "dialog_probe.h"
#include "task_runner.h"
#include "website_ai_probe.h"

#include "api/api_client.h"
#include "screens/website/media_library_modal.h"
#include "screens/website/media_library_modal_state.h"
#include "screens/website/page_media.h"
#include "utils/spawn.h"
#include "widgets/views/card_grid.h"
#include "widgets/views/clickable_row.h"
#include "widgets/views/network_image.h"

#include <QJsonArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace orvo;

namespace {

// Ids go through asInt, so an id sent as the text "2" compares equal to the number 2. The order of
// the rows is kept, and the expected lists depend on it.
QList<qint64> idsOf(const QList<QJsonObject>& rows)
{
    QList<qint64> out;
    for (const QJsonObject& r : rows)
        out.append(asInt(r.value("id")));
    return out;
}

}  // namespace

// The tests work at two levels: some drive MediaLibraryModalState alone with runTask, others open
// the real dialog through openPicker and click in it. PageMedia belongs to the test and outlives a
// single opening, which is how choices and instructions pass from one dialog to the next.
class MediaLibraryModalTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    std::unique_ptr<QWidget> m_window;

    // Opens the dialog and returns it once its categories have loaded, or null if no dialog
    // appeared. The callback adds to `changes`, so that variable must live as long as the dialog
    // can still call it.
    MediaLibraryModal* openPicker(PageMedia* media, int* changes)
    {
        // The task is spawned, not waited for, so that the test can go on and click in the dialog
        // while it is open.
        spawn(showMediaLibraryModal(m_window.get(), media, [changes] { ++*changes; }));
        ModalLayer* layer = test::awaitDialog(m_window.get());
        auto* modal = layer ? layer->findChild<MediaLibraryModal*>() : nullptr;
        // The result of the wait is dropped on purpose: after a timeout the dialog is still
        // returned and the test's later checks report what is missing.
        if (modal)
            (void)QTest::qWaitFor([modal] { return !modal->state()->loadingCategories(); }, 10000);
        return modal;
    }
    // Clicks the way to a category as a user would and returns when its tiles are in place. The
    // type row is clicked only while closed, so a second visit under the same type does not click
    // it again.
    static void openCategory(MediaLibraryModal* modal, const QString& type, int id)
    {
        if (!modal->state()->isOpen(type))
            test::clickCentre(modal->findChild<ClickableRow*>("typeNode_" + type));
        auto* row = modal->findChild<ClickableRow*>(QStringLiteral("category_%1_%2").arg(type).arg(id));
        // A failed check in this helper returns from the helper alone; the calling test is marked
        // as failed but carries on.
        QVERIFY(row);
        // The click is aimed at the centre of the row, so the row must first be shown under its
        // opened type.
        QTRY_VERIFY(row->isVisible());
        test::clickCentre(row);
        QTRY_VERIFY(!modal->state()->loadingFiles());
        // The state can have its files before the grid has its tiles, so both are awaited; the
        // tests index cards straight after this.
        QTRY_COMPARE(modal->fileGrid()->count(), modal->state()->files().size());
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    void init()
    {
        QVERIFY(test::resetInEnglish(m_server));
        test::controlOk(m_server, "media-reset");
        // Emptying the log comes last among the server calls, so each test starts counting from
        // zero requests.
        test::controlOk(m_server, "clear-requests");
        m_window = test::makeWindow({1000, 760});
    }
    void cleanup() { m_window.reset(); }

    void categoriesUnderEachTypeByCount()
    {
        // The rows mix what a server might send: ids and counts as text, counts of zero, no
        // counts, an entry that is no object, a null name and a fraction.
        const QJsonArray categories{
            QJsonObject{{"id", 1}, {"name", "Shop"}, {"count_image", 3}, {"count_video", 0}},
            QJsonObject{{"id", "2"}, {"category_name", "Docs"}, {"count_image", "2"}, {"count_document", 1}},
            QJsonObject{{"id", 3}, {"name", "Empty"}, {"count_image", 0}, {"count_video", 0}, {"count_document", 0},
                        {"count_other", 0}},
            QJsonObject{{"id", 4}, {"name", "No counts"}},
            "not a category",
            QJsonObject{{"id", 5}, {"name", QJsonValue::Null}, {"count_other", 4.5}},
        };
        test::plantAnswer(m_server, "/media/categories", {{"success", true}, {"data", categories}});
        PageMedia media;
        MediaLibraryModalState state(&media);
        // Loading is reported from construction on, before any request, so an empty list at that
        // point is not yet an answer.
        QVERIFY(state.loadingCategories());
        test::runTask(state.loadCategories());
        QVERIFY(!state.loadingCategories());
        // "Shop" has 3 images and "Docs" has the text "2", so both are listed; "Empty" has zero
        // and "No counts" has no key, and the two are treated alike.
        QCOMPARE(idsOf(state.categoriesFor("image")), (QList<qint64>{1, 2}));
        QCOMPARE(idsOf(state.categoriesFor("video")), QList<qint64>{});
        QCOMPARE(idsOf(state.categoriesFor("document")), QList<qint64>{2});
        // A null name does not hide a category; only the count decides. Here 4.5 is above zero,
        // and it is read as 4 below.
        QCOMPARE(idsOf(state.categoriesFor("other")), QList<qint64>{5});
        QCOMPARE(MediaLibraryModalState::countFor(state.categoriesFor("other").first(), "other"), 4);
    }

    void failuresAreSilent()
    {
        test::plantAnswer(m_server, "/media/categories", {{"success", false}, {"error", "Down"}}, 500);
        test::plantAnswer(m_server, "/media/files", {{"success", false}, {"error", "Down"}}, 500);
        PageMedia media;
        MediaLibraryModalState state(&media);
        // The 500 answer ends the task normally: loading stops and the list stays empty, with
        // nothing thrown to the caller.
        test::runTask(state.loadCategories());
        QVERIFY(!state.loadingCategories());
        QVERIFY(state.categories().isEmpty());
        test::runTask(state.loadFiles("image", 1));
        QVERIFY(!state.loadingFiles());
        QVERIFY(state.files().isEmpty());
        // A category was chosen: the instruction field stays usable.
        QVERIFY(state.promptEnabled());
        // The key is the type and the category id joined by an underscore, set even though the
        // files failed to load.
        QCOMPARE(state.promptKey(), QStringLiteral("image_1"));
    }

    void slowAnswerOfAnEarlierCategoryIsDropped()
    {
        PageMedia media;
        MediaLibraryModalState state(&media);
        // The delay holds back the first file request for 500 ms, so the answer for category 1
        // arrives after the one for category 2.
        test::controlOk(m_server, "delay-next", {{"ms", 500}, {"path", "/media/files"}});
        // A QCoro task starts running when it is called, so both requests are under way before
        // either is awaited.
        QCoro::Task<> first = state.loadFiles("image", 1);
        QCoro::Task<> second = state.loadFiles("image", 2);
        // The second is awaited first, then the late one. Without waiting for the late answer the
        // checks would run before it had a chance to overwrite anything.
        test::runTask(std::move(second));
        test::runTask(std::move(first));
        QCOMPARE(state.categoryId(), std::optional<qint64>(2));
        // Without this check an empty list would let the loop below pass without comparing
        // anything.
        QVERIFY(!state.files().isEmpty());
        for (const QJsonObject& f : state.files())
            QCOMPARE(asInt(f.value("category_id")), 2);
        state.selectAll();
        QCOMPARE(media.selectedCount(), state.files().size());
        const QList<QJsonObject> asked = test::sent(m_server, "GET", "/media/files");
        // The first request did reach the server; it is its answer that is ignored.
        QCOMPARE(asked.size(), 2);
        QCOMPARE(test::queryOf(asked.first()),
                 (QMap<QString, QString>{{"media_type", "image"}, {"category_id", "1"}, {"limit", "100"}}));
    }

    void tilesShowTheRightPicture()
    {
        // A null thumbnail falls back to the file, an empty one means no picture, and a full
        // address on another host is used as it stands.
        const QJsonArray files{
            QJsonObject{{"id", 1}, {"thumbnail_url", QJsonValue::Null}, {"file_url", "/uploads/a.png"}},
            QJsonObject{{"id", 2}, {"thumbnail_url", ""}, {"file_url", "/uploads/b.png"}},
            QJsonObject{{"id", 3}, {"thumbnail_url", "https://cdn.example/c.png"}, {"file_url", "/uploads/c.png"}},
        };
        PageMedia media;
        int changes = 0;
        MediaLibraryModal* modal = openPicker(&media, &changes);
        QVERIFY(modal);
        test::plantAnswer(m_server, "/media/files", {{"success", true}, {"data", files}});
        openCategory(modal, "image", 1);
        QStringList sources;
        for (int i = 0; i < 3; ++i) {
            // A tile may be built later than the data arrives, so its view is awaited before it is
            // searched.
            QTRY_VERIFY(modal->fileGrid()->cardView(i));
            auto* image = modal->fileGrid()->cardView(i)->findChild<NetworkImage*>("tileImage");
            QVERIFY(image);
            sources.append(image->source());
        }
        // Server paths are shown with the origin in front, while the empty source stays empty and
        // does not become the bare origin.
        QCOMPARE(sources, (QStringList{m_server.origin() + "/uploads/a.png", QString(), "https://cdn.example/c.png"}));
        // Other types show their icon, no picture.
        openCategory(modal, "video", 2);
        QTRY_VERIFY(modal->fileGrid()->cardView(0));
        QVERIFY(!modal->fileGrid()->cardView(0)->findChild<NetworkImage*>());
        QVERIFY(modal->fileGrid()->cardView(0)->findChild<QLabel*>("tileIcon"));
    }

    void choosingFilesAndInstructions()
    {
        PageMedia media;
        int changes = 0;
        MediaLibraryModal* modal = openPicker(&media, &changes);
        QVERIFY(modal);
        QCOMPARE(modal->countText(), QStringLiteral("0 selected"));
        // With no category chosen there is no key to store an instruction under, so the field is
        // disabled.
        QVERIFY(!modal->promptField()->isEnabled());
        QVERIFY(modal->findChild<QLabel*>("chooseCategoryText")->isVisible());

        openCategory(modal, "image", 1);
        const int inOne = int(modal->state()->files().size());
        QVERIFY(inOne > 4);
        QCOMPARE(modal->findChild<QLabel*>("filesCount")->text(), QStringLiteral("%1 all").arg(inOne));
        test::clickCentre(modal->fileGrid()->cardView(0));
        QCOMPARE(modal->countText(), QStringLiteral("1 selected"));
        QVERIFY(modal->fileGrid()->cardView(0)->property("chosen").toBool());
        // One file was already chosen by its tile, yet the total becomes inOne and not inOne + 1:
        // All does not count a file twice.
        test::clickCentre(modal->findChild<QPushButton*>("selectAllButton"));
        QCOMPARE(modal->countText(), QStringLiteral("%1 selected").arg(inOne));
        QTest::keyClicks(modal->promptField(), "Gallery");

        // Another category: its own (empty) instruction; the files of the first stay chosen.
        openCategory(modal, "image", 2);
        QCOMPARE(modal->promptField()->toPlainText(), QString());
        QCOMPARE(modal->countText(), QStringLiteral("%1 selected").arg(inOne));
        test::clickCentre(modal->fileGrid()->cardView(1));
        QCOMPARE(modal->countText(), QStringLiteral("%1 selected").arg(inOne + 1));
        QTest::keyClicks(modal->promptField(), "Hero");
        // Only the one file chosen in category 2 is dropped, so the total goes from inOne + 1 back
        // to inOne, and the loop confirms that what remains belongs to category 1.
        test::clickCentre(modal->findChild<QPushButton*>("clearButton"));
        QCOMPARE(modal->countText(), QStringLiteral("%1 selected").arg(inOne));
        for (const PageMedia::File& f : media.selected())
            QCOMPARE(asInt(f.second.value("category_id")), 1);

        openCategory(modal, "image", 1);
        QCOMPARE(modal->promptField()->toPlainText(), QStringLiteral("Gallery"));
        test::clickCentre(modal->chooseButton());
        QTRY_VERIFY(!ModalLayer::topmost(m_window.get()));
        QCOMPARE(changes, 1);
        // Both instructions are kept, including the one typed for a category that was no longer
        // open when Choose was clicked.
        QCOMPARE(media.prompts(), (QList<PageMedia::Prompt>{{"image_1", "Gallery"}, {"image_2", "Hero"}}));

        // A later opening starts afresh but finds the instruction again; the close icon keeps
        // every change without telling the editor.
        modal = openPicker(&media, &changes);
        QVERIFY(modal);
        // Which types are open belongs to the dialog's state and is new each time; the selection
        // and the instructions come from PageMedia.
        QVERIFY(!modal->state()->isOpen("image"));
        QCOMPARE(modal->countText(), QStringLiteral("%1 selected").arg(inOne));
        openCategory(modal, "image", 2);
        QCOMPARE(modal->promptField()->toPlainText(), QStringLiteral("Hero"));
        test::clickCentre(modal->fileGrid()->cardView(0));
        test::clickCentre(modal->findChild<QToolButton*>("dialogHeaderClose"));
        QTRY_VERIFY(!ModalLayer::topmost(m_window.get()));
        QCOMPARE(changes, 1);
        // The file chosen before closing stays in the selection although the callback count did
        // not move.
        QCOMPARE(media.selectedCount(), inOne + 1);
    }
};

QTEST_MAIN(MediaLibraryModalTest)
#include "test_media_library_modal.moc"
