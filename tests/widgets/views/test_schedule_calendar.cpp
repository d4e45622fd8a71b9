// The schedule calendar: its arithmetic (Monday-first weeks, month rows, a day's items in local
// time, the period label), the chip colours, the channel vocabulary and the priority chip, and the
// widget: columns or rows by width, the month grid with "+N", each view's own offset, and items
// and days that open from the keyboard.

#include "app_fixture.h"
#include "task_runner.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "theme/theme.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/views/cal_event_chip.h"
#include "widgets/views/priority_chip.h"
#include "widgets/views/schedule_calendar.h"
#include "widgets/views/segmented_switch.h"

#include <QLabel>
#include <QtTest>

#include <ctime>

using namespace orvo;

namespace {

// Local-time results depend on the process zone, so the test fixes it through TZ rather than
// taking the machine's. The setting is process-wide and reaches each later conversion between UTC
// and local time.
void useZone(const QByteArray& zone)
{
    qputenv("TZ", zone);
    // The C library may go on with the zone it read earlier until tzset() reads TZ again, so this
    // has to follow the qputenv.
    tzset();
}

// Builds an event with a fixed icon. The title goes in twice: once as the shown text and once as
// the source payload, so a test can tell from either which item came back to it.
CalEvent item(const QDateTime& at, const QString& title, bool customer = false, bool done = false, bool overdue = false)
{
    return CalEvent{at, title, customer, QStringLiteral("task_alt"), done, overdue, false, title};
}

// A QDateTime built without a time spec is in local time, so the instant it names depends on the
// zone set in initTestCase().
QDateTime localAt(const QDate& day, int hour, int minute = 0)
{
    return QDateTime(day, QTime(hour, minute));
}

// Collects the titles of chips at any depth below the widget, hidden ones included, in child order
// rather than by time. A test that compares the whole list therefore also checks that the chips
// were created in the order they are shown.
QStringList chipTitles(const QWidget* within)
{
    QStringList titles;
    for (const CalEventChip* chip : within->findChildren<CalEventChip*>())
        titles << chip->event().title;
    return titles;
}

// Finds the widget that stands for a day by its calDate property, whichever view built it: a box
// in the week or a cell in the month. The day must be valid, because a widget without the property
// yields a null date and would match a null day. Returns nullptr when the day is not on show.
QWidget* dayWidget(const ScheduleCalendar& calendar, const QDate& day)
{
    for (QWidget* w : calendar.findChildren<QWidget*>()) {
        if (w->property("calDate").toDate() == day)
            return w;
    }
    return nullptr;
}

}  // namespace

// The first tests call the functions of orvo::calendar, ScheduleCalendarState and the chip
// vocabulary directly, with fixed dates. The later ones build a ScheduleCalendar in a window
// around the real current date and drive it by size, switch, state and keys. Qt Test calls each
// _data function before its test and runs the test once per row. The zone is set once for the
// whole class, while app state, theme and language are set anew before each row.
class ScheduleCalendarTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Yerevan is at UTC+4 with no summer time, so the expected local times hold in any season and
    // on any machine.
    void initTestCase() { useZone("Asia/Yerevan"); }
    void cleanupTestCase() { qunsetenv("TZ"); }

    // Runs before each test and each data row. The label tests expect English text and the colour
    // test reads a theme colour, so neither may inherit what an earlier test left behind.
    void init()
    {
        test::resetApp();
        applyAppTheme(QStringLiteral("light"), false);
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));
    }

    void weekStartsOnMonday_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QDate>("monday");
        QTest::newRow("a Monday") << QDate(2026, 3, 2) << 0 << QDate(2026, 3, 2);
        // Sunday is the last day of a Monday-first week, so 8 March goes back six days to 2 March.
        QTest::newRow("a Sunday belongs to the week before") << QDate(2026, 3, 8) << 0 << QDate(2026, 3, 2);
        QTest::newRow("a Wednesday") << QDate(2026, 3, 4) << 0 << QDate(2026, 3, 2);
        // The offset counts whole weeks from the Monday of today's week: 2 March plus 21 days is
        // 23 March.
        QTest::newRow("three weeks on") << QDate(2026, 3, 4) << 3 << QDate(2026, 3, 23);
        // 7 January is a Wednesday in the week of Monday 5 January, and one week back from there
        // is 29 December of the year before.
        QTest::newRow("back across a year end") << QDate(2026, 1, 7) << -1 << QDate(2025, 12, 29);
    }

    void weekStartsOnMonday()
    {
        QFETCH(QDate, today);
        QFETCH(int, offset);
        QFETCH(QDate, monday);
        QCOMPARE(orvo::calendar::weekStart(today, offset), monday);
    }

    // For a week row, first is its Monday and the label runs to the Sunday six days later; for a
    // month row it is the first of the month.
    void periodLabels_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("month");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QString>("label");
        // 29 December 2025 plus six days is 4 January 2026. English writes one year only, that of
        // the last day.
        QTest::newRow("week across a year end takes the Sunday's year")
            << "en" << false << QDate(2025, 12, 29) << QStringLiteral("Dec 29 \u2013 Jan 4, 2026");
        // English repeats the month name even when both ends share it, unlike the Russian and
        // Armenian rows below.
        QTest::newRow("week inside a month") << "en" << false << QDate(2026, 3, 2) << QStringLiteral("Mar 2 \u2013 Mar 8, 2026");
        QTest::newRow("month") << "en" << true << QDate(2026, 12, 1) << QStringLiteral("December 2026");
        // Russian and Armenian write the range their own way: the month and the year once, with
        // the year mark, and the days unpadded as in their single dates.
        QTest::newRow("ru, one month") << "ru" << false << QDate(2026, 12, 14) << QStringLiteral("14\u201320 дек. 2026\u202Fг.");
        QTest::newRow("ru, two months") << "ru" << false << QDate(2026, 3, 30)
                                        << QStringLiteral("30 мар. \u2013 5 апр. 2026\u202Fг.");
        QTest::newRow("ru, two years") << "ru" << false << QDate(2025, 12, 29)
                                       << QStringLiteral("29 дек. 2025\u202Fг. \u2013 4 янв. 2026\u202Fг.");
        QTest::newRow("hy, one month") << "hy" << false << QDate(2026, 12, 14) << QStringLiteral("14\u201320 դեկ, 2026 թ.");
        QTest::newRow("hy, single-digit days") << "hy" << false << QDate(2026, 6, 1) << QStringLiteral("1\u20137 հնս, 2026 թ.");
        QTest::newRow("hy, two months") << "hy" << false << QDate(2026, 3, 30)
                                        << QStringLiteral("30 մրտ \u2013 5 ապր, 2026 թ.");
        QTest::newRow("hy, two years") << "hy" << false << QDate(2025, 12, 29)
                                       << QStringLiteral("29 դեկ, 2025 թ. \u2013 4 հնվ, 2026 թ.");
    }

    void periodLabels()
    {
        QFETCH(QString, lang);
        QFETCH(bool, month);
        QFETCH(QDate, first);
        QFETCH(QString, label);
        QCOMPARE(month ? orvo::calendar::monthLabel(first, lang) : orvo::calendar::weekLabel(first, lang), label);
    }

    // The row count is the blank cells before day 1 plus the days of the month, divided by seven
    // and rounded up. August 2027 has 6 + 31 = 37 cells and so needs six rows, while February 2027
    // has 0 + 28 and fills exactly four.
    void monthGrid_data()
    {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("firstColumn");
        QTest::newRow("28 days from a Monday") << QDate(2027, 2, 1) << 4 << 0;
        QTest::newRow("31 days from a Sunday") << QDate(2027, 8, 1) << 6 << 6;
        QTest::newRow("31 days from a Monday") << QDate(2025, 12, 1) << 5 << 0;
        QTest::newRow("30 days from a Saturday") << QDate(2026, 8, 1) << 6 << 5;
    }

    void monthGrid()
    {
        QFETCH(QDate, first);
        QFETCH(int, rows);
        QFETCH(int, firstColumn);
        QCOMPARE(orvo::calendar::monthRows(first), rows);
        // Cells before the first of the month hold no day, and from firstColumn on the days count
        // up from 1. With firstColumn 6, columns 0 to 5 are empty and column 6 is day 1; with 0,
        // the row reads 1 to 7.
        for (int column = 0; column < 7; ++column)
            QCOMPARE(orvo::calendar::monthCellDay(first, 0, column), column < firstColumn ? std::nullopt : std::optional<int>(column - firstColumn + 1));
        // The last row holds the last day and nothing after it.
        int last = 0;
        // Empty cells count as 0, so the maximum is the last real day in the row. In August 2027
        // the sixth row holds 30 and 31 and then blanks, which gives 31.
        for (int column = 0; column < 7; ++column)
            last = std::max(last, orvo::calendar::monthCellDay(first, rows - 1, column).value_or(0));
        QCOMPARE(last, first.daysInMonth());
        // A row past the end yields no day rather than one that runs into the next month.
        QCOMPARE(orvo::calendar::monthCellDay(first, rows, 0), std::nullopt);
    }

    // A month cell shows two items and the mark counts the rest, so five items give "+3". When
    // everything fits, the mark is an empty string.
    void moreMark_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("mark");
        QTest::newRow("two fit") << 2 << QString();
        QTest::newRow("three") << 3 << QStringLiteral("+1");
        QTest::newRow("five") << 5 << QStringLiteral("+3");
    }

    void moreMark()
    {
        QFETCH(int, count);
        QFETCH(QString, mark);
        QCOMPARE(orvo::calendar::moreMark(count), mark);
    }

    // The rows fix the precedence: done wins over overdue, overdue over customer, and an item with
    // none of these is an internal task. Colours are given by name here because this function runs
    // before init() has applied the theme.
    void chipColour_data()
    {
        QTest::addColumn<bool>("customer");
        QTest::addColumn<bool>("done");
        QTest::addColumn<bool>("overdue");
        QTest::addColumn<QString>("colour");
        QTest::newRow("internal task") << false << false << false << "purple";
        QTest::newRow("customer action") << true << false << false << "amber";
        QTest::newRow("overdue beats customer") << true << false << true << "red";
        QTest::newRow("done and overdue is muted") << false << true << true << "muted";
    }

    void chipColour()
    {
        QFETCH(bool, customer);
        QFETCH(bool, done);
        QFETCH(bool, overdue);
        QFETCH(QString, colour);
        // Built in the test body so that T::muted() is read after init() has applied the light
        // theme.
        const QHash<QString, QColor> colours{{"purple", QColor(0x8B5CF6)}, {"amber", QColor(0xF59E0B)},
                                             {"red", QColor(0xEF4444)}, {"muted", T::muted()}};
        const CalEvent event = item(QDateTime::currentDateTime(), QStringLiteral("x"), customer, done, overdue);
        // A name missing from the table would give an invalid QColor, so a misspelt row fails
        // instead of passing unnoticed.
        QCOMPARE(orvo::calendar::chipColour(event), colours.value(colour));
    }

    void utcItemsFallOnTheirLocalDay()
    {
        // 22:30 UTC on 4 March is 02:30 on 5 March in Yerevan (UTC+4).
        const QDateTime utc(QDate(2026, 3, 4), QTime(22, 30), Qt::UTC);
        const CalEvent late = item(utc, QStringLiteral("late"));
        const CalEvent early = item(localAt(QDate(2026, 3, 5), 1, 0), QStringLiteral("early"));
        // The later item comes first in the list, so the order checked below can only come from
        // sorting by time.
        const QList<CalEvent> events{late, early};
        // The UTC date of the late item is 4 March, but that day must stay empty: items are filed
        // by local date.
        QCOMPARE(orvo::calendar::eventsOn(events, QDate(2026, 3, 4)).size(), 0);
        const QList<CalEvent> onFifth = orvo::calendar::eventsOn(events, QDate(2026, 3, 5));
        QCOMPARE(onFifth.size(), 2);
        QCOMPARE(onFifth.at(0).title, QStringLiteral("early"));  // earliest first
        QCOMPARE(onFifth.at(1).title, QStringLiteral("late"));
        QCOMPARE(orvo::calendar::timeText(utc, QStringLiteral("en")), QStringLiteral("02:30"));
    }

    // The state holds a week offset and a month offset side by side, and next() and previous()
    // move only the one for the current view. Three steps in the week view leave the month at
    // March; one step back in the month view leaves the week offset at 3.
    void eachViewKeepsItsOwnOffset()
    {
        ScheduleCalendarState state;
        // Pins today so that the expected dates do not move with the clock.
        state.setTodayForTesting(QDate(2026, 3, 4));
        state.next();
        state.next();
        state.next();
        QCOMPARE(state.shownWeekStart(), QDate(2026, 3, 23));
        state.setMonthView(true);
        QCOMPARE(state.shownMonth(), QDate(2026, 3, 1));  // not the month of the shown week
        state.previous();
        QCOMPARE(state.shownMonth(), QDate(2026, 2, 1));
        state.setMonthView(false);
        QCOMPARE(state.weekOffset(), 3);
        // Called in the week view, yet it clears both offsets, and it leaves the view as it was.
        state.goToday();
        QCOMPARE(state.weekOffset(), 0);
        QCOMPARE(state.monthOffset(), 0);
        QVERIFY(!state.monthView());
    }

    void channelVocabulary_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("icon");
        QTest::newRow("brand") << "whatsapp" << "WhatsApp" << "chat";
        QTest::newRow("translated") << "email" << "Email" << "mail_outline";
        QTest::newRow("meeting") << "meeting" << "Meeting" << "groups";
        // A channel outside the vocabulary is shown by its own key with a general event icon, so
        // an unfamiliar value still gives a usable chip.
        QTest::newRow("unknown key stays") << "viber" << "viber" << "event_available";
    }

    void channelVocabulary()
    {
        QFETCH(QString, key);
        QFETCH(QString, label);
        QFETCH(QString, icon);
        QCOMPARE(channelLabel(key), label);
        QCOMPARE(channelIcon(key), icon);
    }

    // No value and a null string are treated alike: neither falls through to the rule that shows
    // an unknown key as it is.
    void channelLabelOfNothingIsEmpty()
    {
        QCOMPARE(channelLabel(std::nullopt), QString());
        QCOMPARE(channelLabel(QString()), QString());
    }

    void priorityChip_data()
    {
        QTest::addColumn<QString>("priority");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("label");
        QTest::newRow("urgent") << "urgent" << QColor(0xF44336) << "Urgent";
        QTest::newRow("high") << "high" << QColor(0xFF9800) << "High";
        QTest::newRow("low") << "low" << QColor(0x9E9E9E) << "Low";
        // An unknown priority takes the fallback blue, and its label is the bare translation key,
        // as no text exists for it.
        QTest::newRow("outside the table: blue, untranslated") << "someday" << QColor(0x2196F3) << "priority.someday";
    }

    void priorityChip()
    {
        QFETCH(QString, priority);
        QFETCH(QColor, colour);
        QFETCH(QString, label);
        PriorityChip chip(priority);
        QCOMPARE(chip.colour(), colour);
        QCOMPARE(chip.label(), label);
    }

    // One calendar is taken through three widths: 900 gives columns, 600 gives rows, and 320 also
    // breaks the header into stacked lines.
    void weekIsColumnsWhenWideAndRowsWhenNarrow()
    {
        const QDate today = QDate::currentDate();
        const QList<CalEvent> events{item(localAt(today, 9), QStringLiteral("Today's call"), true)};
        auto window = test::makeWindow({1000, 700});
        auto* calendar = new ScheduleCalendar(events, {}, true, window.get());
        calendar->resize(900, 500);
        calendar->show();
        QTRY_VERIFY(calendar->findChild<QWidget*>(QStringLiteral("calWeekColumns")));
        QVERIFY(calendar->isWide());
        QCOMPARE(chipTitles(calendar), QStringList{QStringLiteral("Today's call")});
        auto* todayBox = qobject_cast<CalDayBox*>(dayWidget(*calendar, today));
        QVERIFY(todayBox && todayBox->isToday());
        QVERIFY(todayBox->height() >= 120);
        calendar->resize(600, 900);
        QTRY_VERIFY(calendar->findChild<QWidget*>(QStringLiteral("calWeekRows")));
        QVERIFY(!calendar->isWide());
        // A narrow day without items shows its header alone, no dash.
        QVERIFY(!calendar->findChild<QLabel*>(QStringLiteral("calEmptyDay")));
        QCOMPARE(chipTitles(calendar), QStringList{QStringLiteral("Today's call")});
        // At the window's minimum width the period label and the switch go under the buttons.
        auto* period = calendar->findChild<ElidedLabel*>(QStringLiteral("calPeriod"));
        auto* previous = calendar->findChild<QWidget*>(QStringLiteral("calPrevious"));
        // y grows downwards, so a period label whose centre is above the button's bottom edge
        // still shares the buttons' line.
        QVERIFY(period->geometry().center().y() < previous->geometry().bottom());
        calendar->resize(320, 900);
        QTRY_VERIFY(period->y() > previous->geometry().bottom());
        QVERIFY(calendar->findChild<QWidget*>(QStringLiteral("calViewSwitch"))->y() > period->y());
        // Compares the full text, since the label may be cut short on screen at this width.
        QCOMPARE(period->fullText(), orvo::calendar::weekLabel(orvo::calendar::weekStart(today, 0), QStringLiteral("en")));
    }

    void monthDayWithFiveItemsShowsTwoAndPlusThree()
    {
        const QDate first(QDate::currentDate().year(), QDate::currentDate().month(), 1);
        // Nine days after the first is the 10th, and the other day used below is the 4th; both
        // exist in every month, whatever the current one is.
        const QDate busy = first.addDays(9);
        QList<CalEvent> events;
        // The hours are out of order on purpose: the cell must sort them, show 9 and 11, and count
        // 11's three followers, 13, 15 and 17, in the mark.
        for (int hour : {15, 9, 11, 17, 13})
            events.append(item(localAt(busy, hour), QStringLiteral("at %1").arg(hour)));
        events.append(item(localAt(first.addDays(3), 10), QStringLiteral("one")));
        events.append(item(localAt(first.addDays(3), 12), QStringLiteral("two")));
        auto window = test::makeWindow({1000, 900});
        auto* calendar = new ScheduleCalendar(events, {}, true, window.get());
        calendar->resize(900, 800);
        calendar->show();
        auto* toggle = calendar->findChild<SegmentedSwitch*>(QStringLiteral("calViewSwitch"));
        QVERIFY(toggle);
        QCOMPARE(toggle->labels(), (QStringList{QStringLiteral("Week"), QStringLiteral("Month")}));
        toggle->setCurrentIndex(1);
        // Wait for the grid before looking up a day, because the week view's boxes answer to
        // calDate as well.
        QTRY_VERIFY(calendar->findChild<QWidget*>(QStringLiteral("calMonthGrid")));
        QWidget* busyCell = dayWidget(*calendar, busy);
        QVERIFY(busyCell);
        QCOMPARE(chipTitles(busyCell), (QStringList{QStringLiteral("at 9"), QStringLiteral("at 11")}));
        auto* more = busyCell->findChild<QLabel*>(QStringLiteral("calMore"));
        QVERIFY(more);
        QCOMPARE(more->text(), QStringLiteral("+3"));
        QWidget* pairCell = dayWidget(*calendar, first.addDays(3));
        QCOMPARE(chipTitles(pairCell).size(), 2);
        // Two items fill the cell exactly, so the mark's label is not created at all.
        QVERIFY(!pairCell->findChild<QLabel*>(QStringLiteral("calMore")));
        QCOMPARE(calendar->findChild<ElidedLabel*>(QStringLiteral("calPeriod"))->fullText(), orvo::calendar::monthLabel(first, QStringLiteral("en")));
    }

    void chipsAndDaysOpenFromTheKeyboard()
    {
        const QDate today = QDate::currentDate();
        QList<CalEvent> tapped;
        const QList<CalEvent> events{item(localAt(today, 8), QStringLiteral("first"), true),
                                     item(localAt(today, 10), QStringLiteral("second"))};
        auto window = test::makeWindow({1000, 900});
        auto* calendar = new ScheduleCalendar(events, [&tapped](const CalEvent& e) { tapped.append(e); }, true, window.get());
        calendar->resize(900, 800);
        calendar->show();
        QTRY_VERIFY(!calendar->findChildren<CalEventChip*>().isEmpty());
        CalEventChip* chip = calendar->findChildren<CalEventChip*>().first();
        // focusPolicy() is a set of flags, so this tests the Tab bit and also accepts policies
        // that add focus by click.
        QVERIFY(chip->focusPolicy() & Qt::TabFocus);
        chip->setFocus();
        QTest::keyClick(chip, Qt::Key_Return);
        QCOMPARE(tapped.size(), 1);
        // The source is a std::any, and the cast throws unless it still holds the QString that
        // item() put in. This shows that the caller's payload comes back with the tap.
        QCOMPARE(std::any_cast<QString>(tapped.first().source), QStringLiteral("first"));

        calendar->state()->setMonthView(true);
        // There is no wait here, so the month grid must be in place when setMonthView() returns. A
        // week box left for this date would fail the cast and give null.
        auto* cell = qobject_cast<CalMonthCell*>(dayWidget(*calendar, today));
        QVERIFY(cell);
        cell->setFocus();
        QTest::keyClick(cell, Qt::Key_Return);
        ModalLayer* sheet = nullptr;
        // The assignment is part of the polled condition, so sheet holds the open layer once the
        // wait succeeds.
        QTRY_VERIFY((sheet = ModalLayer::topmost(window.get())) != nullptr);
        const QList<QWidget*> lines = sheet->findChildren<QWidget*>(QStringLiteral("calDaySheetLine"));
        QCOMPARE(lines.size(), 2);
        auto* subtitle = lines.at(1)->findChild<QLabel*>(QStringLiteral("calDaySheetSubtitle"));
        // The second item has no customer flag, so its subtitle gives the local time followed by
        // the text for an internal task.
        QCOMPARE(subtitle->text(), QStringLiteral("10:00 \u00b7 ") + i18n::tr(QStringLiteral("cal.internal")));
        lines.at(1)->setFocus();
        QTest::keyClick(lines.at(1), Qt::Key_Return);
        // Return on a line of the sheet must both hand the item to the same callback as a chip and
        // close the sheet. Both are polled, as they may come a few turns of the event loop later.
        QTRY_COMPARE(tapped.size(), 2);
        QCOMPARE(tapped.last().title, QStringLiteral("second"));
        QTRY_VERIFY(!ModalLayer::topmost(window.get()));
    }

    // The view and offsets live in the state object, so replacing the events must not reset them,
    // and the switch must go on showing Month, its index 1.
    void newItemsKeepTheViewAndOffsets()
    {
        auto window = test::makeWindow({1000, 900});
        auto* calendar = new ScheduleCalendar({}, {}, true, window.get());
        calendar->state()->setMonthView(true);
        calendar->state()->next();
        calendar->setEvents({item(QDateTime::currentDateTime(), QStringLiteral("x"))});
        QVERIFY(calendar->state()->monthView());
        QCOMPARE(calendar->state()->monthOffset(), 1);
        QCOMPARE(calendar->findChild<SegmentedSwitch*>(QStringLiteral("calViewSwitch"))->currentIndex(), 1);
    }
};

QTEST_MAIN(ScheduleCalendarTest)
#include "test_schedule_calendar.moc"
