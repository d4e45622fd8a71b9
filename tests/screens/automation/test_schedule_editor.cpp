// The schedule editor: the schedule label of a rule, the values a rule opens with and when they
// count as changed, what a save sends for each frequency (against the stand-in), a failed save,
// a reloaded rule re-seeding an unedited panel while keeping an unsaved edit, and the panel
// showing the controls of its frequency.

#include "automation_test_support.h"

#include "i18n/i18n.h"
#include "screens/automation/schedule_editor_state.h"
#include "screens/automation/schedule_editor_view.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/pickers/time_picker_view.h"

#include <QApplication>
#include <QComboBox>
#include <QJsonDocument>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

using namespace orvo;

namespace {

// The path under which the server logs a schedule write, used to pick those requests out of its
// log.
QString schedulePath(qint64 id) { return test::rulePathOf(id, QStringLiteral("schedule")); }

// Text that does not parse gives an empty object without an error, so a typo in a data row would
// quietly test a rule with no fields.
QJsonObject json(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }

using test::loadRule;

}  // namespace

// One server runs for the whole class, and each test has its own state. The panel tests declare
// the window before the state, so the state is destroyed first and the panel has to cope with
// that.
class ScheduleEditorTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;

private Q_SLOTS:
    // If this fails, QtTest runs none of the tests, so they can take a running server for granted.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    // QtTest calls this before each data row as well as each plain test, so rows do not build on
    // one another.
    void init() { QVERIFY(test::startAutomations(m_server)); }

    // A missing or unusable hour counts as 8 and a missing minute as 0. Frequencies and days
    // outside the known range are shown as stored, so a label is never empty for these rules.
    void label_data()
    {
        QTest::addColumn<QJsonObject>("rule");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no schedule fields") << QJsonObject{} << "Every day at 08:00";
        QTest::newRow("daily without time") << json(R"({"schedule_frequency":"daily"})") << "Every day at 08:00";
        QTest::newRow("padded") << json(R"({"schedule_frequency":"daily","schedule_hour":9,"schedule_minute":5})")
                                << "Every day at 09:05";
        QTest::newRow("hourly") << json(R"({"schedule_frequency":"hourly","schedule_minute":30})") << "Hourly";
        // Weekdays count from 0 for Sunday, so 1 is Monday and 5 is Friday in the tests below.
        QTest::newRow("sunday") << json(R"({"schedule_frequency":"weekly","schedule_day_of_week":0,"schedule_hour":10})")
                                << "Every Sunday at 10:00";
        // There is no text for weekday 9, so the translation key itself shows up in the label.
        QTest::newRow("weekday 9 shows its key")
            << json(R"({"schedule_frequency":"weekly","schedule_day_of_week":9})") << "Every a2.wd.9 at 08:00";
        QTest::newRow("monthly 31 as stored")
            << json(R"({"schedule_frequency":"monthly","schedule_day_of_month":31,"schedule_hour":7})") << "On the 31 at 07:00";
        QTest::newRow("unknown frequency as stored") << json(R"({"schedule_frequency":"fortnightly"})") << "fortnightly";
        // A string where a number belongs is treated like a missing hour, not as hour 0.
        QTest::newRow("mistyped hour") << json(R"({"schedule_frequency":"daily","schedule_hour":"x"})")
                                       << "Every day at 08:00";
    }

    void label()
    {
        QFETCH(QJsonObject, rule);
        QFETCH(QString, expected);
        QCOMPARE(autScheduleLabel(rule), expected);
    }

    // The editor's time reads as the lists' times in the same language; only a stored value no
    // clock has keeps the padded digits.
    void clockText_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<QString>("expected");
        // Armenian leaves the hour unpadded, Russian and English pad it. The last two rows lie
        // outside the clock and keep two digits in any case, as in 07:75.
        QTest::newRow("hy") << "hy" << 9 << 5 << "9:05";
        QTest::newRow("hy, afternoon") << "hy" << 14 << 30 << "14:30";
        QTest::newRow("ru") << "ru" << 9 << 5 << "09:05";
        QTest::newRow("en") << "en" << 8 << 0 << "08:00";
        QTest::newRow("no such hour") << "hy" << 25 << 0 << "25:00";
        QTest::newRow("no such minute") << "ru" << 7 << 75 << "07:75";
    }

    void clockText()
    {
        QFETCH(QString, lang);
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(QString, expected);
        // The language has to be set before the first formatting call, since the same minute reads
        // 9:05 in one language and 09:05 in another.
        test::runTask(i18n::L10n::instance().setLanguage(lang));
        QCOMPARE(autClockText(hour, minute), expected);
        // QTime refuses 25:00 and 07:75, so there is no list text to compare those rows with.
        if (QTime(hour, minute).isValid()) {
            const QString listed = i18n::fmtDateTime(QDateTime(QDate(2026, 3, 3), QTime(hour, minute)));
            // The space in front matters: "09:05" ends with "9:05" too, but not with " 9:05", so a
            // difference in padding is caught.
            QVERIFY2(listed.endsWith(QLatin1Char(' ') + expected), qPrintable(listed));
        }
        const QJsonObject rule{{"schedule_frequency", "daily"}, {"schedule_hour", hour}, {"schedule_minute", minute}};
        QVERIFY(autScheduleLabel(rule).contains(expected));
    }

    void opensWithStoredValues_data()
    {
        QTest::addColumn<QJsonObject>("rule");
        QTest::addColumn<QString>("frequency");
        QTest::addColumn<qint64>("hour");
        QTest::addColumn<qint64>("dayOfMonth");
        QTest::addColumn<bool>("changed");
        // Defaults filled in for missing fields do not count as a change, otherwise a rule without
        // a schedule would open with something to save.
        QTest::newRow("nothing stored: daily 08:00") << QJsonObject{{"id", 3}} << "daily" << qint64(8) << qint64(1) << false;
        // The editor cannot show this frequency and falls back to daily. That differs from what is
        // stored, so the rule opens as changed and can be saved.
        QTest::newRow("unknown frequency opens as daily, changed")
            << json(R"({"id":3,"schedule_frequency":"fortnightly"})") << "daily" << qint64(8) << qint64(1) << true;
        QTest::newRow("out-of-range values kept")
            << json(R"({"id":3,"schedule_frequency":"monthly","schedule_hour":27,"schedule_day_of_month":31})") << "monthly"
            << qint64(27) << qint64(31) << false;
    }

    void opensWithStoredValues()
    {
        QFETCH(QJsonObject, rule);
        AutScheduleEditorState state;
        state.setRule(rule);
        // QTEST reads the column of the current row by its name and with the type of the value
        // given, which is why the numeric columns are declared as qint64.
        QTEST(state.frequency(), "frequency");
        QTEST(state.hour(), "hour");
        QTEST(state.dayOfMonth(), "dayOfMonth");
        QTEST(state.isChanged(), "changed");
        QCOMPARE(state.canSave(), state.isChanged());
    }

    // Changed means different from the stored values, not touched: going back to the stored value
    // clears it. Only the fields that the current frequency uses are compared.
    void changedFollowsTheStoredValues()
    {
        AutScheduleEditorState state;
        state.setRule(json(R"({"id":3,"schedule_frequency":"weekly","schedule_hour":10,"schedule_day_of_week":1,
                               "schedule_day_of_month":4})"));
        state.setDayOfWeek(3);
        QVERIFY(state.isChanged());
        state.setDayOfWeek(1);
        QVERIFY2(!state.isChanged(), "the stored weekday chosen again");
        // The day of another frequency does not count.
        state.setDayOfMonth(9);
        QVERIFY(!state.isChanged());
        // The day of month set above, 9, starts to matter only under this frequency.
        state.setFrequency(QStringLiteral("monthly"));
        QVERIFY(state.isChanged());
        state.setFrequency(QString());  // an empty choice is daily
        QCOMPARE(state.frequency(), QStringLiteral("daily"));
        // Back on the stored frequency with weekday 1 and 10:00, nothing differs. The one minute
        // added next is therefore the whole change, and since no minute is stored, 0 counts as the
        // stored one.
        state.setFrequency(QStringLiteral("weekly"));
        state.setTime(10, 1);
        QVERIFY(state.isChanged());
        state.setTime(10, 0);
        QVERIFY(!state.isChanged());
        // A frequency that is not in the list is ignored and the current one stays; only an empty
        // one turns into daily.
        state.setFrequency(QStringLiteral("yearly"));
        QCOMPARE(state.frequency(), QStringLiteral("weekly"));
    }

    void saveSendsTheDayOfItsFrequencyOnly_data()
    {
        QTest::addColumn<QString>("frequency");
        QTest::addColumn<QJsonObject>("expected");
        // The time is sent even though an hourly label does not show it, so a later switch to
        // another frequency finds it again.
        QTest::newRow("hourly keeps hour and minute")
            << "hourly" << json(R"({"schedule_frequency":"hourly","schedule_hour":7,"schedule_minute":45})");
        QTest::newRow("daily") << "daily" << json(R"({"schedule_frequency":"daily","schedule_hour":7,"schedule_minute":45})");
        QTest::newRow("weekly") << "weekly"
                                << json(R"({"schedule_frequency":"weekly","schedule_hour":7,"schedule_minute":45,
                                            "schedule_day_of_week":0})");
        QTest::newRow("monthly") << "monthly"
                                 << json(R"({"schedule_frequency":"monthly","schedule_hour":7,"schedule_minute":45,
                                             "schedule_day_of_month":28})");
    }

    // Both days are set whatever the frequency is, so a body that carried the day of another
    // frequency would fail the exact comparison.
    void saveSendsTheDayOfItsFrequencyOnly()
    {
        QFETCH(QString, frequency);
        QFETCH(QJsonObject, expected);
        AutScheduleEditorState state;
        state.setRule(loadRule(3));  // weekly, Monday 10:00
        state.setFrequency(frequency);
        state.setTime(7, 45);
        state.setDayOfWeek(0);
        state.setDayOfMonth(28);
        QSignalSpy saved(&state, &AutScheduleEditorState::saved);
        QSignalSpy messages(&state, &AutScheduleEditorState::message);
        test::runTask(state.save());
        const QList<QJsonObject> sent = test::requestsTo(m_server, schedulePath(3));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().value(QStringLiteral("body")).toObject(), expected);
        QCOMPARE(saved.count(), 1);
        // The message is looked at after save() has returned, when the signals have been recorded
        // and saving has ended.
        QCOMPARE(messages.first().first().toString(), QStringLiteral("Schedule updated"));
        QVERIFY(!state.isSaving());
        // The reloaded rule holds the sent values: nothing is left to save.
        state.setRule(loadRule(3));
        QVERIFY(!state.isChanged());
    }

    void storedDayOutOfRangeIsSentAsStored()
    {
        // Writes day 31 straight into the stored rule, because the panel offers days up to 28
        // only.
        test::controlOk(m_server, QStringLiteral("automations"),
                        {{"rule", QJsonObject{{"id", 4}, {"schedule_day_of_month", 31}}}});
        AutScheduleEditorState state;
        state.setRule(loadRule(4));
        // Only the time is edited. The stored day must go out as 31 and not be cut to 28 as a side
        // effect.
        state.setTime(6, 0);
        test::runTask(state.save());
        const QList<QJsonObject> sent = test::requestsTo(m_server, schedulePath(4));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().value(QStringLiteral("body")).toObject().value(QStringLiteral("schedule_day_of_month")).toInt(), 31);
    }

    void failedSaveShowsItsTextAndAllowsARetry_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("hour");  // "bad": a value the server refuses
        QTest::addColumn<QString>("expected");
        QTest::newRow("refused without the right") << "manager@orvo.example" << "ok"
                                                   << "You do not have permission to do this";
        QTest::newRow("value out of range") << "demo@orvo.example" << "bad"
                                            << "schedule_hour must be a whole number from 0 to 23";
    }

    void failedSaveShowsItsTextAndAllowsARetry()
    {
        QFETCH(QString, email);
        QFETCH(QString, hour);
        QFETCH(QString, expected);
        // init() has already signed in, so only the row with another account needs a second start.
        if (email != test::kDemoEmail)
            QVERIFY(test::startAutomations(m_server, email, QStringLiteral("manager1234")));
        AutScheduleEditorState state;
        state.setRule(loadRule(1));
        // Hour 30 passes through the state unchecked, so the refusal and its text come from the
        // server.
        state.setTime(hour == QLatin1String("bad") ? 30 : 6, 0);
        QSignalSpy messages(&state, &AutScheduleEditorState::message);
        QSignalSpy saved(&state, &AutScheduleEditorState::saved);
        test::runTask(state.save());
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.first().first().toString(), expected);
        QCOMPARE(saved.count(), 0);
        // The edit is still there after the failure, so save() can be called again with the same
        // values.
        QVERIFY(state.canSave());
        QCOMPARE(state.hour(), qint64(hour == QLatin1String("bad") ? 30 : 6));
    }

    void lostConnectionShowsItsText()
    {
        AutScheduleEditorState state;
        state.setRule(loadRule(1));
        state.setTime(6, 0);
        // Cut only after the rule has been loaded, since loadRule() needs the connection.
        QVERIFY(test::cutConnection());
        QSignalSpy messages(&state, &AutScheduleEditorState::message);
        test::runTask(state.save());
        QCOMPARE(messages.count(), 1);
        // Only the start is compared, because the rest of the text depends on the network error.
        QVERIFY2(messages.first().first().toString().startsWith(QStringLiteral("Cannot reach server")),
                 qPrintable(messages.first().first().toString()));
        QVERIFY(state.canSave());
    }

    // Two states receive the same rule and the same reload; the only difference between them is
    // one unsaved weekday.
    void reloadReseedsOnlyAnUneditedPanel()
    {
        AutScheduleEditorState untouched;
        AutScheduleEditorState edited;
        untouched.setRule(loadRule(3));
        edited.setRule(loadRule(3));
        edited.setDayOfWeek(4);
        // The AI moves the rule to Fridays at 18:30.
        test::controlOk(m_server, QStringLiteral("automations"),
                        {{"rule", QJsonObject{{"id", 3}, {"schedule_day_of_week", 5}, {"schedule_hour", 18},
                                               {"schedule_minute", 30}}}});
        const QJsonObject reloaded = loadRule(3);
        untouched.setRule(reloaded);
        edited.setRule(reloaded);
        QCOMPARE(untouched.dayOfWeek(), qint64(5));
        QCOMPARE(untouched.hour(), qint64(18));
        QVERIFY2(!untouched.isChanged(), "a save would no longer undo the AI's change");
        // An edited panel keeps all its values, not just the edited one: the hour stays at 10
        // although the reload brought 18. The result is still changed against the new rule.
        QCOMPARE(edited.dayOfWeek(), qint64(4));
        QCOMPARE(edited.hour(), qint64(10));
        QVERIFY(edited.isChanged());
        // A reload that changes nothing keeps the edit too.
        edited.setRule(reloaded);
        QCOMPARE(edited.dayOfWeek(), qint64(4));
    }

    // A stored time outside the clock opens the picker at the nearest valid time; a cancelled
    // picker keeps the stored values (still what a save sends), a picked time replaces them.
    void timePickerOpensWithinTheClock()
    {
        auto window = test::makeWindow({760, 600});
        auto* layout = new QVBoxLayout(window.get());
        AutScheduleEditorState state;
        state.setRule(json(R"({"id":1,"schedule_frequency":"daily","schedule_hour":27,"schedule_minute":75})"));
        auto* panel = new AutScheduleEditor(&state, window.get());
        layout->addWidget(panel);
        QTRY_VERIFY(panel->isVisible());
        QCOMPARE(panel->findChild<QPushButton*>(QStringLiteral("scheduleTime"))->text(), QStringLiteral("Time: 27:75"));
        // Returns null if no dialog opens in time. QVERIFY cannot be used inside, since it returns
        // without a value, so the callers check the result.
        const auto openPicker = [&]() -> TimePickerView* {
            QTest::mouseClick(panel->findChild<QPushButton*>(QStringLiteral("scheduleTime")), Qt::LeftButton);
            if (!QTest::qWaitFor([&] { return ModalLayer::topmost(window.get()) != nullptr; }))
                return nullptr;
            return ModalLayer::topmost(window.get())->findChild<TimePickerView*>();
        };
        TimePickerView* picker = openPicker();
        QVERIFY(picker);
        // Hour and minute are limited separately: 27 becomes 23 and 75 becomes 59.
        QCOMPARE(picker->time(), QTime(23, 59));
        QTest::mouseClick(ModalLayer::topmost(window.get())->findChild<QPushButton*>(QStringLiteral("timePickerCancel")),
                          Qt::LeftButton);
        QTRY_VERIFY(!ModalLayer::topmost(window.get()));
        QCOMPARE(state.hour(), qint64(27));
        QCOMPARE(state.minute(), qint64(75));
        QVERIFY(openPicker());
        QTest::mouseClick(ModalLayer::topmost(window.get())->findChild<QPushButton*>(QStringLiteral("timePickerOk")),
                          Qt::LeftButton);
        // The picked time reaches the state through the event loop, hence the wait. Hour and
        // minute are set together, so the minute can be checked at once.
        QTRY_COMPARE(state.hour(), qint64(23));
        QCOMPARE(state.minute(), qint64(59));
        QTRY_COMPARE(panel->findChild<QPushButton*>(QStringLiteral("scheduleTime"))->text(), QStringLiteral("Time: 23:59"));
        QVERIFY(state.canSave());
    }

    void panelShowsTheControlsOfItsFrequency()
    {
        auto window = test::makeWindow({760, 400});
        auto* layout = new QVBoxLayout(window.get());
        AutScheduleEditorState state;
        state.setRule(json(R"({"id":4,"schedule_frequency":"monthly","schedule_hour":9,"schedule_minute":5,
                               "schedule_day_of_month":31})"));
        auto* panel = new AutScheduleEditor(&state, window.get());
        layout->addWidget(panel);
        QTRY_VERIFY(panel->findChild<QComboBox*>(QStringLiteral("scheduleDayOfMonth")));
        QComboBox* day = panel->findChild<QComboBox*>(QStringLiteral("scheduleDayOfMonth"));
        // The stored day 31 has no entry of its own and the box shows the last one, 28. This is
        // display only: the save button below stays disabled, because the state still holds 31.
        QCOMPARE(day->count(), 28);
        QCOMPARE(day->currentText(), QStringLiteral("28"));
        auto* time = panel->findChild<QPushButton*>(QStringLiteral("scheduleTime"));
        QVERIFY(time);
        QCOMPARE(time->text(), QStringLiteral("Time: 09:05"));
        QVERIFY(!panel->findChild<QPushButton*>(QStringLiteral("scheduleSave"))->isEnabled());

        // The choice is made on the frequency box itself: it stays, with the keyboard on it, and
        // the controls of the other frequencies hide.
        const QPointer<QComboBox> frequency = panel->findChild<QComboBox*>(QStringLiteral("scheduleFrequency"));
        frequency->setFocus();
        // Index 0 is hourly. setCurrentIndex() does not emit activated(), so the signal that
        // stands for the user's choice is sent by hand.
        frequency->setCurrentIndex(0);
        Q_EMIT frequency->activated(0);
        QCOMPARE(state.frequency(), QStringLiteral("hourly"));
        // isVisibleTo() asks whether the control would show inside the panel, whatever the state
        // of the window. A control that does not exist counts as not shown.
        const auto shown = [panel](const char* name) {
            const QWidget* control = panel->findChild<QWidget*>(QLatin1String(name));
            return control && control->isVisibleTo(panel);
        };
        QTRY_VERIFY(!shown("scheduleTime"));
        QVERIFY(!shown("scheduleDayOfMonth"));
        QVERIFY(!shown("scheduleDayOfWeek"));
        QVERIFY(panel->findChild<QPushButton*>(QStringLiteral("scheduleSave"))->isEnabled());
        QVERIFY(frequency);
        QCOMPARE(panel->findChild<QComboBox*>(QStringLiteral("scheduleFrequency")), frequency.data());
        TRY_FOCUS(frequency.data());
        frequency->setCurrentIndex(2);
        Q_EMIT frequency->activated(2);
        // The expected value is read from the same list by index, so the box must offer the
        // frequencies in the order of that list.
        QCOMPARE(state.frequency(), autScheduleFrequencies().at(2));
        QTRY_VERIFY(shown("scheduleTime"));
        TRY_FOCUS(frequency.data());
    }
};

QTEST_MAIN(ScheduleEditorTest)
#include "test_schedule_editor.moc"
