// The change batch history against the stand-in: the counts asked for when the page opens and
// after every list load, the outcome chips, the rows of both layouts, the detail of a batch (with
// and without its own record, masked secrets, the SQL with its copy button) and a refusal.

#include "app_fixture.h"
#include "dialog_probe.h"
#include "task_runner.h"

#include <QtTest>

#include "platform/platform.h"
#include "screens/admin/change_batches_screen.h"
#include "screens/admin/change_batches_state.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/list/entity_list_view.h"
#include "widgets/views/expandable_card.h"
#include "widgets/views/stat_cards_row.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTextEdit>
#include <QToolButton>

using namespace orvo;

namespace {

const QString kList = QStringLiteral("/api/v1/change-batches");
const QString kStats = QStringLiteral("/api/v1/change-batches/stats");

QStringList labelTexts(QWidget* from, const QString& name)
{
    QStringList texts;
    for (const QLabel* label : from->findChildren<QLabel*>(name))
        texts << label->text();
    return texts;
}

}  // namespace

class ChangeBatchesScreenTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    std::unique_ptr<QWidget> m_window;

    ChangeBatchesScreen* openScreen(QSize size = {1200, 800})
    {
        m_window = test::makeWindow(size);
        auto* screen = new ChangeBatchesScreen(m_window.get());
        screen->resize(size);
        screen->show();
        return screen;
    }

    // Opens the detail of batch `id` from its row and waits for the sheet.
    QWidget* openDetail(ChangeBatchesScreen* screen, qint64 id)
    {
        const QJsonObject row = test::rowWithId(screen->state()->list()->rows(), id);
        if (row.isEmpty())
            return nullptr;
        test::runTask(screen->state()->openDetail(row));
        // The sheet opens once the event loop has run.
        (void)QTest::qWaitFor([this] { return test::inDialog<QWidget>(m_window.get(), "batchDetailSheet") != nullptr; }, 5000);
        return test::inDialog<QWidget>(m_window.get(), "batchDetailSheet");
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    void init()
    {
        QVERIFY(test::resetInEnglish(m_server));
        test::controlOk(m_server, QStringLiteral("assistant-reset"));
        test::controlOk(m_server, QStringLiteral("clear-requests"));
    }

    void cleanup() { m_window.reset(); }

    // Opening asks for the counts twice (the page's own and after the first page); a chip asks
    // for its outcome from page 1, and the counts follow.
    void countsAndChips()
    {
        ChangeBatchesScreen* screen = openScreen();
        QTRY_VERIFY(screen->state()->list()->started() && !screen->state()->list()->loading());
        QTRY_COMPARE(test::requestsTo(m_server, kStats).size(), 2);
        QTRY_VERIFY(screen->cards()->isVisible());
        QCOMPARE(screen->cards()->cards().size(), 4);
        QCOMPARE(screen->cards()->cards().at(0).value, QStringLiteral("40"));
        QCOMPARE(screen->state()->list()->rows().size(), 25);
        QCOMPARE(test::queryOf(test::requestsTo(m_server, kList).first()), (QMap<QString, QString>{{"page", "1"}, {"limit", "25"}}));

        screen->state()->list()->goToPage(2);
        QTRY_COMPARE(screen->state()->list()->page(), 2);
        auto* failed = screen->findChild<QAbstractButton*>(QStringLiteral("chip-2"));
        QVERIFY(failed);
        QCOMPARE(failed->text(), QStringLiteral("Failed"));
        failed->click();
        QTRY_COMPARE(test::requestsTo(m_server, kStats).size(), 4);
        const QList<QJsonObject> pages = test::requestsTo(m_server, kList);
        QCOMPARE(test::queryOf(pages.last()), (QMap<QString, QString>{{"page", "1"}, {"limit", "25"}, {"status", "failed"}}));
        QVERIFY(!screen->state()->list()->rows().isEmpty());
        for (const QJsonObject& row : screen->state()->list()->rows())
            QCOMPARE(row.value(QStringLiteral("status")).toString(), QStringLiteral("failed"));
    }

    // The narrow layout: a red mark and the failures in the counts for a batch with a failed
    // item, the robot for one without; "—" for a batch without a message.
    void narrowRows()
    {
        ChangeBatchesScreen* screen = openScreen({480, 900});
        QTRY_VERIFY(screen->state()->list()->started() && !screen->state()->list()->loading());
        QTRY_VERIFY(!screen->findChildren<QWidget*>(QStringLiteral("batchRow")).isEmpty());
        bool sawFailed = false;
        bool sawClean = false;
        for (QWidget* row : screen->findChildren<QWidget*>(QStringLiteral("batchRow"))) {
            const bool failed = row->findChild<QLabel*>(QStringLiteral("batchMark"))->property("failed").toBool();
            const QString counts = row->findChild<ElidedLabel*>(QStringLiteral("batchSubtitle"))->fullText();
            QCOMPARE(counts.contains(QStringLiteral(" ✗")), failed);
            sawFailed = sawFailed || failed;
            sawClean = sawClean || !failed;
        }
        QVERIFY(sawFailed && sawClean);
        screen->state()->list()->setSearchTextNow(QStringLiteral("green teas"));
        QTRY_VERIFY(!screen->state()->list()->loading());
        QTRY_COMPARE(test::requestsTo(m_server, kList).size(), 2);
        QCOMPARE(test::queryOf(test::requestsTo(m_server, kList).last()).value(QStringLiteral("search")), QStringLiteral("green teas"));
    }

    // Batch 40: its record, the counters, the five items; the new user's secrets are masked in
    // the parameters, the result and the bound values; the SQL is copied whole.
    void detailSheet()
    {
        ChangeBatchesScreen* screen = openScreen();
        QTRY_VERIFY(!screen->state()->list()->rows().isEmpty());
        QWidget* sheet = openDetail(screen, 40);
        QVERIFY(sheet);
        QCOMPARE(labelTexts(sheet, QStringLiteral("batchUser")), QStringList{"Anna Petrosyan"});
        const QList<ExpandableCard*> cards = sheet->findChildren<ExpandableCard*>(QStringLiteral("batchItemCard"));
        QCOMPARE(cards.size(), 5);
        ExpandableCard* user = cards.at(2);
        QVERIFY(!user->isExpanded());
        user->setExpanded(true);
        const QStringList values = labelTexts(user, QStringLiteral("kvValue"));
        QVERIFY(values.contains(QStringLiteral("••••••")));
        QVERIFY(!values.join(QLatin1Char(' ')).contains(QStringLiteral("Welcome-2025")));
        QVERIFY(!values.join(QLatin1Char(' ')).contains(QStringLiteral("inv_8f2c1d9a")));
        QVERIFY(!values.join(QLatin1Char(' ')).contains(QStringLiteral("ak_live")));
        QStringList sql;
        for (const QTextEdit* code : user->findChildren<QTextEdit*>(QStringLiteral("sqlText")))
            sql << code->toPlainText();
        QVERIFY(user->findChild<QTextEdit*>(QStringLiteral("sqlText"))->isReadOnly());
        QCOMPARE(sql.size(), 1);
        QVERIFY(sql.first().startsWith(QStringLiteral("INSERT INTO users")));
        QVERIFY(sql.first().contains(QStringLiteral("\n-- Params: {")));
        QVERIFY(sql.first().contains(QStringLiteral("\"password\":\"••••••\"")));
        user->findChild<QToolButton*>(QStringLiteral("copySql"))->click();
        QCOMPARE(static_cast<test::FakeClipboardText*>(platform::Registry::clipboardText())->text, sql.first());
        // The failed item's parameters came as plain text: one row "params".
        ExpandableCard* failed = cards.at(3);
        failed->setExpanded(true);
        QCOMPARE(labelTexts(failed, QStringLiteral("kvKey")), QStringList{"params"});
        QCOMPARE(failed->findChildren<QWidget*>(QStringLiteral("sqlBlock")).size(), 0);
    }

    // A detail answer without "batch" shows the row's own record; a batch without items says so.
    void detailFallbacks()
    {
        ChangeBatchesScreen* screen = openScreen();
        screen->state()->list()->setPageSize(50);
        QTRY_COMPARE(screen->state()->list()->rows().size(), 40);
        QSignalSpy ready(screen->state(), &ChangeBatchesState::detailReady);
        const QJsonObject row = test::rowWithId(screen->state()->list()->rows(), 7);
        test::runTask(screen->state()->openDetail(row));
        QCOMPARE(ready.size(), 1);
        QCOMPARE(ready.at(0).at(0).toJsonObject(), row);
        QVERIFY(!ready.at(0).at(1).value<QList<QJsonObject>>().isEmpty());
        closeDialog(test::inDialog<QWidget>(m_window.get(), "batchDetailSheet"));
        QTRY_VERIFY(!ModalLayer::topmost(m_window.get()));
        QWidget* empty = openDetail(screen, 12);
        QVERIFY(empty);
        QCOMPARE(labelTexts(empty, QStringLiteral("noItems")), QStringList{"No items found"});
    }

    // Without the right the list shows the refusal and no cards; a detail refused is told.
    void refused()
    {
        QVERIFY(test::resetInEnglish(m_server, QStringLiteral("manager@orvo.example"), QStringLiteral("manager1234")));
        ChangeBatchesScreen* screen = openScreen();
        QTRY_VERIFY(screen->state()->list()->error());
        QTRY_COMPARE(test::requestsTo(m_server, kStats).size(), 1);
        QVERIFY(!screen->cards()->isVisible());
        QSignalSpy notices(screen->state(), &ChangeBatchesState::notice);
        test::runTask(screen->state()->openDetail(QJsonObject{{QStringLiteral("id"), 40}}));
        QCOMPARE(notices.size(), 1);
        QVERIFY(!notices.at(0).at(0).toString().isEmpty());
        QVERIFY(!ModalLayer::topmost(m_window.get()));
    }
};

QTEST_MAIN(ChangeBatchesScreenTest)
#include "test_change_batches_screen.moc"
