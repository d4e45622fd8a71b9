// The "load more" row under lists that are not a table: a plain layout of rows in a scroll area
// over a list state in append mode, and a list with a paging of its own that grows at its top.

#include "app_fixture.h"
#include "fake_list_server.h"

#include "models/json_readers.h"
#include "widgets/list/entity_list_state.h"
#include "widgets/list/load_more_row.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/spinner.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

using namespace orvo;

namespace {

// Lets the zero-time checks that are due now run: a timer started after them fires after them.
void runDueChecks()
{
    bool done = false;
    QTimer::singleShot(0, [&done] { done = true; });
    QTRY_VERIFY_WITH_TIMEOUT(done, 2000);
}

// A screen of its own over the list: one label per row in a column, the row at its end.
class PlainList : public QScrollArea {
public:
    PlainList(EntityListState* list) : m_list(list), m_content(new QWidget), m_column(new QVBoxLayout(m_content))
    {
        setWidgetResizable(true);
        setWidget(m_content);
        m_column->setSpacing(0);
        more = new LoadMoreRow(list, m_content);
        m_column->addWidget(more);
        m_column->addStretch();
        more->watch(this);
        QObject::connect(list, &EntityListState::rowsChanged, m_content, [this] { render(); });
        QObject::connect(list, &EntityListState::changed, m_content, [this] { render(); });
        resize(400, 300);
    }

    void render()
    {
        for (int i = int(m_labels.size()); i < m_list->rows().size(); ++i) {
            auto* label = ui::plainLabel(asString(m_list->rows().at(i).value(QStringLiteral("name"))), m_content);
            label->setFixedHeight(30);
            m_column->insertWidget(i, label);
            m_labels.append(label);
        }
        more->render(!m_list->rows().isEmpty() && m_list->hasMore());
    }

    LoadMoreRow* more;

private:
    EntityListState* m_list;
    QWidget* m_content;
    QVBoxLayout* m_column;
    QList<QLabel*> m_labels;
};

}  // namespace

class LoadMoreRowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { test::resetApp(); }

    // The end of the rows in view asks for the next page; a failed page shows its message and
    // Retry (no spinner) and is not asked for again by scrolling, only by Retry.
    void failedPageUnderAPlainListShowsRetryOnly()
    {
        test::FakeListServer server;
        server.total = 60;
        server.queued = {test::FakeListServer::answer(test::FakeListServer::pageAnswer(60, 1, 25)),
                         test::FakeListServer::failure(QStringLiteral("The list cannot be read now."))};
        EntityListStateOptions options;
        options.endpoint = QStringLiteral("/things");
        options.append = true;
        EntityListState list(options);
        list.setFetcher(server.fetcher());
        PlainList page(&list);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        list.start();
        QTRY_COMPARE(list.rows().size(), 25);
        QCOMPARE(server.calls.size(), 1);
        QVERIFY(page.more->spinner()->isVisible());

        QTRY_VERIFY(page.verticalScrollBar()->maximum() > 0);
        runDueChecks();
        QCOMPARE(server.calls.size(), 1);  // the end is not in view yet
        page.verticalScrollBar()->setValue(page.verticalScrollBar()->maximum());
        QTRY_VERIFY(list.moreError().has_value());
        QCOMPARE(server.calls.size(), 2);
        QCOMPARE(server.lastPage(), QStringLiteral("2"));
        QTRY_VERIFY(page.more->retryButton()->isVisible());
        QVERIFY(page.more->isVisible());
        QVERIFY(page.more->message()->isVisible());
        QCOMPARE(page.more->message()->text(), QStringLiteral("The list cannot be read now."));
        QCOMPARE(page.more->message()->textFormat(), Qt::PlainText);
        QVERIFY(!page.more->spinner()->isVisible());
        QCOMPARE(list.rows().size(), 25);

        // Scrolling about the end does not ask again.
        page.verticalScrollBar()->setValue(0);
        page.verticalScrollBar()->setValue(page.verticalScrollBar()->maximum());
        page.more->askWhenAtEnd();
        runDueChecks();
        QCOMPARE(server.calls.size(), 2);

        QTest::mouseClick(page.more->retryButton(), Qt::LeftButton);
        QTRY_COMPARE(list.rows().size(), 50);
        QCOMPARE(server.calls.at(2).query.value(QStringLiteral("page")), QStringLiteral("2"));
        QVERIFY(!list.moreError().has_value());
        QTRY_VERIFY(!page.more->retryButton()->isVisible());
        QVERIFY(!page.more->message()->isVisible());
    }

    // A list with its own paging that grows at its top (older messages) asks when its top is in
    // view, not when its end is.
    void ownPagingAtTheStart()
    {
        int asked = 0;
        LoadMoreRowOptions paging;
        paging.canLoadMore = [] { return true; };
        paging.moreError = [] { return std::optional<QString>(); };
        paging.loadMore = [&asked] { ++asked; };
        QScrollArea area;
        area.setWidgetResizable(true);
        auto* content = new QWidget;
        content->setMinimumHeight(2000);
        area.setWidget(content);
        area.resize(300, 300);
        auto* more = new LoadMoreRow(paging, content);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QTRY_VERIFY(area.verticalScrollBar()->maximum() > 0);
        // Read from the end: the top is out of view.
        area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
        more->watch(&area, LoadMoreRow::Edge::start);
        more->askWhenAtEnd();
        runDueChecks();
        QCOMPARE(asked, 0);
        area.verticalScrollBar()->setValue(0);
        QTRY_COMPARE(asked, 1);
    }
};

QTEST_MAIN(LoadMoreRowTest)
#include "test_load_more_row.moc"
