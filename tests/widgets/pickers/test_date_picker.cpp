// The date, time and date-then-time pickers.

#include "app_fixture.h"
#include "task_runner.h"

#include "i18n/l10n.h"
#include "theme/theme.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/pickers/calendar_view.h"
#include "widgets/pickers/date_picker.h"
#include "widgets/pickers/time_picker_view.h"

#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

using namespace orvo;

namespace {

// Opens each picker as a coroutine task, acts on its dialog with simulated clicks and keys, and
// only then runs the task to its end to compare the result. The dialog is already the window's
// topmost modal layer when the pick call returns, so calendarOf and press can look there at once.
// calendarOf gives null when no layer is open or the layer holds no calendar. Range and weekday
// rules are checked on the free and static functions, without a window.
CalendarView* calendarOf(QWidget* window)
{
    ModalLayer* layer = ModalLayer::topmost(window);
    return layer ? layer->findChild<CalendarView*>() : nullptr;
}

// The name is a button's object name, searched in the topmost layer only. A layer with such a
// button must be open; in the date-then-time flow that means waiting for the second dialog first.
void press(QWidget* window, const char* name)
{
    QTest::mouseClick(ModalLayer::topmost(window)->findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
}

}  // namespace

class DatePickerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        test::resetApp();
        applyAppTheme(QStringLiteral("dark"), false);
    }

    // The column heads are short weekday names, Monday first, seven different texts in every
    // language (the narrow Armenian forms write Monday and Tuesday alike).
    void weekdayHeads_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QStringList>("heads");
        QTest::newRow("hy") << "hy" << QStringList{"երկ", "երք", "չրք", "հնգ", "ուր", "շբթ", "կիր"};
        QTest::newRow("ru") << "ru" << QStringList{"пн", "вт", "ср", "чт", "пт", "сб", "вс"};
        QTest::newRow("en") << "en" << QStringList{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    }
    void weekdayHeads()
    {
        QFETCH(QString, lang);
        QFETCH(QStringList, heads);
        // Switching the language is itself a task. It has to finish before the heads are read, or
        // they would come from the language before.
        test::runTask(i18n::L10n::instance().setLanguage(lang));
        QStringList shown;
        // Days are numbered as in QDate::dayOfWeek: 1 is Monday and 7 is Sunday.
        for (int day = 1; day <= 7; ++day)
            shown << CalendarView::weekdayHead(day);
        QCOMPARE(shown, heads);
    }

    void clampDay_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("inside") << QDate(2024, 6, 1) << QDate(2024, 6, 1);
        // 3 March 2010 lies before the range used below, 1 January 2020 to 1 January 2035, so the
        // first day comes back.
        QTest::newRow("before the first day") << QDate(2010, 3, 3) << QDate(2020, 1, 1);
        QTest::newRow("after the last day") << QDate(2040, 3, 3) << QDate(2035, 1, 1);
        // Both ends belong to the range: a day equal to the last one is left alone.
        QTest::newRow("the bounds themselves") << QDate(2035, 1, 1) << QDate(2035, 1, 1);
    }

    void clampDay()
    {
        QFETCH(QDate, day);
        QFETCH(QDate, expected);
        // The qualifier is needed: inside the class the plain name finds this test method, which
        // takes no arguments.
        QCOMPARE(orvo::clampDay(day, QDate(2020, 1, 1), QDate(2035, 1, 1)), expected);
    }

    void rangesAreNormalised()
    {
        DatePickerOptions swapped;
        // The bounds are given the wrong way round and are exchanged, not rejected. The initial
        // day, 2040, is then held to the later bound, 2030.
        swapped.firstDate = QDate(2030, 1, 1);
        swapped.lastDate = QDate(2020, 1, 1);
        swapped.initialDate = QDate(2040, 1, 1);
        const DatePickerOptions fixed = normalisedDateRange(swapped);
        QCOMPARE(fixed.firstDate, QDate(2020, 1, 1));
        QCOMPARE(fixed.lastDate, QDate(2030, 1, 1));
        QCOMPARE(fixed.initialDate, QDate(2030, 1, 1));

        // Without any dates the picker starts today, and the range is wide enough to reach from
        // before 1900 to after 2500.
        const DatePickerOptions open = normalisedDateRange({});
        QCOMPARE(open.initialDate, QDate::currentDate());
        QVERIFY(open.firstDate < QDate(1900, 1, 1) && open.lastDate > QDate(2500, 1, 1));
    }

    void anInitialDayOutsideTheRangeOpensClamped()
    {
        auto window = test::makeWindow({900, 800});
        DatePickerOptions options;
        options.firstDate = QDate(2020, 1, 1);
        options.lastDate = QDate(2035, 1, 1);
        options.initialDate = QDate(2012, 5, 17);
        auto task = pickDate(window.get(), options);
        CalendarView* calendar = calendarOf(window.get());
        QVERIFY(calendar);
        // 17 May 2012 is before the first day, so 1 January 2020 is selected and its month is
        // shown. No earlier month holds a day of the range, hence no way back.
        QCOMPARE(calendar->selectedDate(), QDate(2020, 1, 1));
        QCOMPARE(calendar->shownMonth(), QDate(2020, 1, 1));
        QVERIFY(!calendar->canShowPrevious());
        QVERIFY(!ModalLayer::topmost(window.get())->findChild<QToolButton*>(QStringLiteral("datePickerPrevious"))->isEnabled());
        // OK without touching the calendar gives the clamped day, not the one asked for.
        press(window.get(), "datePickerOk");
        QCOMPARE(test::runTask(std::move(task)), std::optional<QDate>(QDate(2020, 1, 1)));
    }

    void daysOutsideTheRangeCannotBeChosen()
    {
        auto window = test::makeWindow({900, 800});
        DatePickerOptions options;
        options.firstDate = QDate(2025, 3, 10);
        options.lastDate = QDate(2025, 3, 20);
        options.initialDate = QDate(2025, 3, 15);
        auto task = pickDate(window.get(), options);
        CalendarView* calendar = calendarOf(window.get());
        // The 5th is before the range of 10 to 20 March. It has a rectangle to click, but the
        // selection must stay on the 15th.
        QTest::mouseClick(calendar, Qt::LeftButton, Qt::NoModifier, calendar->dayRect(QDate(2025, 3, 5)).center());
        QCOMPARE(calendar->selectedDate(), QDate(2025, 3, 15));
        // The same kind of click on a day inside the range does select it, which shows that the
        // first one was refused and not merely lost.
        QTest::mouseClick(calendar, Qt::LeftButton, Qt::NoModifier, calendar->dayRect(QDate(2025, 3, 18)).center());
        QCOMPARE(calendar->selectedDate(), QDate(2025, 3, 18));
        // The whole range lies in March 2025, so neither neighbour month can be shown.
        QVERIFY(!calendar->canShowNext() && !calendar->canShowPrevious());
        press(window.get(), "datePickerOk");
        QCOMPARE(test::runTask(std::move(task)), std::optional<QDate>(QDate(2025, 3, 18)));
    }

    void monthsAndYearsCanBeBrowsed()
    {
        auto window = test::makeWindow({900, 800});
        DatePickerOptions options;
        options.firstDate = QDate(2020, 1, 1);
        options.lastDate = QDate(2035, 1, 1);
        options.initialDate = QDate(2025, 12, 31);
        auto task = pickDate(window.get(), options);
        CalendarView* calendar = calendarOf(window.get());
        QTest::mouseClick(ModalLayer::topmost(window.get())->findChild<QToolButton*>(QStringLiteral("datePickerNext")), Qt::LeftButton);
        // A month is named by its first day; going on from December 2025 also moves the year.
        QCOMPARE(calendar->shownMonth(), QDate(2026, 1, 1));
        QCOMPARE(calendar->selectedDate(), QDate(2025, 12, 31));  // browsing does not choose
        // The month title switches to the list of years. The days are brought back before the
        // arrow key is tried.
        press(window.get(), "datePickerMonth");
        QCOMPARE(calendar->mode(), CalendarView::Mode::years);
        calendar->setMode(CalendarView::Mode::days);
        // Right counts from the selected day, still 31 December 2025, and not from the month on
        // show, so it lands on 1 January 2026.
        QTest::keyClick(calendar, Qt::Key_Right);
        QCOMPARE(calendar->selectedDate(), QDate(2026, 1, 1));
        QTest::keyClick(calendar, Qt::Key_Return);  // Enter takes the selected day
        QCOMPARE(test::runTask(std::move(task)), std::optional<QDate>(QDate(2026, 1, 1)));
    }

    void cancellingGivesNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("cancel") << "cancel";
        QTest::newRow("outside") << "outside";
        QTest::newRow("escape") << "escape";
    }

    void cancellingGivesNothing()
    {
        QFETCH(QString, how);
        auto window = test::makeWindow();
        auto task = pickDate(window.get(), {});
        // Each way has its own target: a button, a corner of the layer beside the dialog, and for
        // Escape whichever widget has the focus, as with a real key.
        if (how == QLatin1String("cancel"))
            press(window.get(), "datePickerCancel");
        else if (how == QLatin1String("outside"))
            QTest::mouseClick(ModalLayer::topmost(window.get()), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(test::runTask(std::move(task)), std::nullopt);
    }

    void timePickerStartsAtTheInitialTimeAndWraps()
    {
        auto window = test::makeWindow();
        auto task = pickTime(window.get(), QTime(23, 59));
        auto* view = ModalLayer::topmost(window.get())->findChild<TimePickerView*>();
        QCOMPARE(view->time(), QTime(23, 59));
        // One step up from minute 59 wraps to 0 instead of stopping at the end.
        QTest::mouseClick(ModalLayer::topmost(window.get())->findChild<QToolButton*>(QStringLiteral("timePickerMinuteUp")), Qt::LeftButton);
        QCOMPARE(view->minuteField()->value(), 0);
        // The field pads to two digits: value 0 is shown as "00".
        QCOMPARE(view->minuteField()->text(), QStringLiteral("00"));
        // Only the hour is set, so the result of 9:00 also proves that the wrapped minute is the
        // one given back.
        view->hourField()->setValue(9);
        press(window.get(), "timePickerOk");
        QCOMPARE(test::runTask(std::move(task)), std::optional<QTime>(QTime(9, 0)));

        auto cancelled = pickTime(window.get(), QTime(10, 0));
        press(window.get(), "timePickerCancel");
        QCOMPARE(test::runTask(std::move(cancelled)), std::nullopt);
    }

    void dateThenTime_data()
    {
        QTest::addColumn<bool>("pickDay");
        QTest::addColumn<bool>("pickTime");
        QTest::newRow("both chosen") << true << true;
        // A cancelled day ends the flow before any time dialog, so pickTime has no effect here and
        // a fourth combination would add nothing.
        QTest::newRow("day cancelled") << false << false;
        QTest::newRow("time cancelled") << true << false;
    }

    void dateThenTime()
    {
        QFETCH(bool, pickDay);
        QFETCH(bool, pickTime);
        auto window = test::makeWindow({900, 800});
        DateTimePickerOptions options;
        options.firstDate = QDate(2020, 1, 1);
        options.lastDate = QDate(2035, 1, 1);
        options.initial = QDateTime(QDate(2026, 3, 14), QTime(9, 7));
        auto task = pickDateTime(window.get(), options);
        QCOMPARE(calendarOf(window.get())->selectedDate(), QDate(2026, 3, 14));
        press(window.get(), pickDay ? "datePickerOk" : "datePickerCancel");
        if (pickDay) {
            // The time dialog opens only after the day's answer has gone back through the
            // coroutine, which takes the event loop. Between the two dialogs there may be no
            // layer, so null is tested before the search.
            QTRY_VERIFY(ModalLayer::topmost(window.get()) && ModalLayer::topmost(window.get())->findChild<TimePickerView*>());
            auto* view = ModalLayer::topmost(window.get())->findChild<TimePickerView*>();
            // The time of the initial value has to survive the date step.
            QCOMPARE(view->time(), QTime(9, 7));
            press(window.get(), pickTime ? "timePickerOk" : "timePickerCancel");
        }
        const std::optional<QDateTime> result = test::runTask(std::move(task));
        // Both steps must be confirmed. Cancelling the time also drops the day already chosen; no
        // half answer is given.
        if (pickDay && pickTime)
            QCOMPARE(result, std::optional<QDateTime>(QDateTime(QDate(2026, 3, 14), QTime(9, 7))));
        else
            QCOMPARE(result, std::nullopt);
        // Polled, because the last layer may go away a little after the task has its result.
        QTRY_VERIFY(!ModalLayer::topmost(window.get()));
    }
};

QTEST_MAIN(DatePickerTest)
#include "test_date_picker.moc"
