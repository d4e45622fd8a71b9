// The card list read from its end (a conversation): it opens at the end, keeps the row being read
// in place while rows come in above it, follows rows added at the end only while the reader is at
// the end, and keeps its group bands right when rows come in above the first.

#include "app_fixture.h"

#include "widgets/list/group_header_band.h"
#include "widgets/list/responsive_table_cards.h"

#include <QLabel>
#include <QScrollBar>
#include <QtTest>

using namespace orvo;

namespace {

// The rows of a list: ids, oldest first, shown as labels of differing heights.
struct Rows {
    QList<int> ids;

    static Rows numbered(int count, int first = 1)
    {
        Rows rows;
        for (int i = 0; i < count; ++i)
            rows.ids.append(first + i);
        return rows;
    }

    CardList::Builder builder() const
    {
        return [this](int index, QWidget* parent) -> QWidget* {
            const int id = ids.at(index);
            auto* label = new QLabel(QStringLiteral("Message %1").arg(id), parent);
            label->setFixedHeight(28 + ((id % 5) + 5) % 5 * 9);
            return label;
        };
    }

    // Older rows: `count` ids before the first.
    void prepend(int count)
    {
        const int first = ids.isEmpty() ? 1 : ids.first();
        for (int i = 1; i <= count; ++i)
            ids.prepend(first - i);
    }
};

QString textOf(const CardList& list, int row)
{
    const auto* label = qobject_cast<QLabel*>(list.rowView(row));
    return label ? label->text() : QString();
}

// Where row `row` shows, from the top of the viewport.
int shownAt(const CardList& list, int row)
{
    return list.rowView(row)->y() - list.verticalScrollBar()->value();
}

// Lets the layout and the scroll position settle.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Fills `list` with `rows`, read from its end or its top, and shows it 500 pixels high.
bool show(CardList& list, const Rows& rows, bool atEnd)
{
    list.setOpensAtEnd(atEnd);
    list.setRows(int(rows.ids.size()), rows.builder());
    list.resize(400, 500);
    list.show();
    return QTest::qWaitForWindowExposed(&list);
}

}  // namespace

class CardListTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { test::resetApp(); }

    // The end is in view at once, and a short list sits at the bottom of the viewport; only
    // views near the end are made, and the keyboard starts at the newest row.
    void opensAtItsEnd_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("a few rows") << 3;
        QTest::newRow("2,000 rows") << 2000;
    }

    void opensAtItsEnd()
    {
        QFETCH(int, count);
        const Rows rows = Rows::numbered(count);
        CardList list;
        QVERIFY(show(list, rows, true));
        QTRY_COMPARE(list.rowView(count - 1)->geometry().bottom() - list.verticalScrollBar()->value(),
                     list.viewport()->height() - 1);
        QVERIFY(list.atEnd());
        QVERIFY(list.builtCount() <= std::min(count, 120));
        if (count > 120)
            QCOMPARE(list.rowView(0), nullptr);

        list.setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(list.hasFocus());
        QCOMPARE(list.keyRow(), count - 1);
        QVERIFY(list.builtCount() <= std::min(count, 120));
    }

    // Older rows arrive above: the row at the top of the view stays where the reader has it, at
    // the top of the list too (where the views of the new rows are made at once).
    void growingAtTheTopKeepsTheVisibleRow_data()
    {
        QTest::addColumn<bool>("atEnd");
        QTest::addColumn<bool>("scrolledToTop");
        QTest::newRow("read from the end, in the middle") << true << false;
        QTest::newRow("read from the end, at the top") << true << true;
        QTest::newRow("read from the top, in the middle") << false << false;
        QTest::newRow("read from the top, at the top") << false << true;
    }

    void growingAtTheTopKeepsTheVisibleRow()
    {
        QFETCH(bool, atEnd);
        QFETCH(bool, scrolledToTop);
        Rows rows = Rows::numbered(2000);
        CardList list;
        QVERIFY(show(list, rows, atEnd));
        settle();
        QScrollBar* bar = list.verticalScrollBar();
        // The reader scrolls: far up from the end, or down from the top, or to the very top.
        if (scrolledToTop) {
            bar->setValue(0);
        } else {
            for (int i = 0; i < 6; ++i) {
                bar->triggerAction(atEnd ? QAbstractSlider::SliderPageStepSub : QAbstractSlider::SliderPageStepAdd);
                settle();
            }
            bar->setValue(bar->value() + 17);  // the row at the top cut through
        }
        settle();
        const int before = list.firstVisibleRow();
        const QString text = textOf(list, before);
        const int at = shownAt(list, before);

        rows.prepend(50);
        list.prependRows(50);
        settle();
        QCOMPARE(list.rowCount(), 2050);
        QCOMPARE(textOf(list, before + 50), text);
        QTRY_COMPARE(shownAt(list, before + 50), at);
        QCOMPARE(list.firstVisibleRow(), before + 50);
        if (scrolledToTop)
            QVERIFY2(list.firstBuilt() < before + 50, "the views above the top are made");
        // Reaching the top of the views made so far makes earlier ones and moves nothing under
        // the reader.
        const int first = list.firstBuilt();
        QVERIFY(first > 0);
        const int y = list.rowView(first)->y();  // where it shows with the view at the top
        bar->setValue(0);
        settle();
        QVERIFY(list.firstBuilt() < first);
        QCOMPARE(list.firstVisibleRow(), first);
        QCOMPARE(shownAt(list, first), y);
    }

    // A row added at the end brings the end along while the reader is there, and moves nothing
    // while the reader is further up.
    void appendingFollowsTheReaderAtTheEnd_data()
    {
        QTest::addColumn<bool>("readerAtEnd");
        QTest::newRow("reader at the end") << true;
        QTest::newRow("reader further up") << false;
    }

    void appendingFollowsTheReaderAtTheEnd()
    {
        QFETCH(bool, readerAtEnd);
        Rows rows = Rows::numbered(300);
        CardList list;
        QVERIFY(show(list, rows, true));
        QTRY_VERIFY(list.verticalScrollBar()->maximum() > 0 && list.atEnd());
        if (!readerAtEnd) {
            list.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
            settle();
        }
        const int top = list.firstVisibleRow();
        const int at = shownAt(list, top);

        rows.ids.append(301);
        rows.ids.append(302);
        list.appendRows(2);
        QCOMPARE(list.rowCount(), 302);
        QVERIFY(list.rowView(301));
        settle();
        if (readerAtEnd) {
            QTRY_VERIFY(list.atEnd());
            QTRY_COMPARE(list.rowView(301)->geometry().bottom() - list.verticalScrollBar()->value(),
                         list.viewport()->height() - 1);
        } else {
            QCOMPARE(list.firstVisibleRow(), top);
            QCOMPARE(shownAt(list, top), at);
            QVERIFY(!list.atEnd());
        }
    }

    // A band goes before the first row of every group: rows of the first row's group arriving
    // above it take its band, and the row that was first gets a divider instead.
    void bandsFollowRowsAddedAbove()
    {
        Rows rows = Rows::numbered(25, 11);  // ids 11 … 35: days 1, 2 and 3
        const auto group = [&rows](int index) { return QStringLiteral("Day %1").arg(rows.ids.at(index) / 10); };
        CardList list;
        list.setOpensAtEnd(true);
        list.setRows(int(rows.ids.size()), rows.builder(), group);
        const auto bands = [&list] {
            QStringList labels;
            for (QWidget* band : list.groupHeaders())
                labels.append(qobject_cast<GroupHeaderBand*>(band)->label());
            return labels;
        };
        QCOMPARE(bands(), (QStringList{"Day 1", "Day 2", "Day 3"}));

        rows.prepend(6);  // ids 5 … 10: day 0 and the start of day 1
        list.prependRows(6);
        list.buildAll();
        QCOMPARE(list.builtCount(), 31);
        QCOMPARE(textOf(list, 6), QStringLiteral("Message 11"));
        QCOMPARE(bands(), (QStringList{"Day 0", "Day 1", "Day 2", "Day 3"}));
    }
};

QTEST_MAIN(CardListTest)
#include "test_card_list.moc"
