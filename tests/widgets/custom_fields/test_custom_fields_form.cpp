// The custom-field form and read-only view driven as a user would: typing, the date and time
// pickers, chips, the location boxes, and read-only fields that do not react.

#include "app_fixture.h"

#include "i18n/i18n.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/custom_fields/custom_fields_controller.h"
#include "widgets/custom_fields/custom_fields_form.h"
#include "widgets/custom_fields/custom_fields_view.h"
#include "widgets/pickers/calendar_view.h"
#include "widgets/pickers/time_picker_view.h"
#include "widgets/views/chip.h"
#include "widgets/views/field_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace orvo;

// Drives the custom-field form and its read-only view as real widgets and checks what ends up in
// the controller behind them. open() builds the window, the controller and the form from
// definitions and a record. A test then fetches a field's editor by name, sends it keys or clicks
// and reads the value back from the controller. Date and time fields open dialogs on the window's
// modal layer, which the tests wait for before pressing buttons. CfType is registered here because
// a data table uses it as a column type.
Q_DECLARE_METATYPE(CfType)

namespace {

// The label is derived from the name, "c" giving "Label c", which the checkbox test relies on.
CustomFieldDef def(const char* name, CfType type, QStringList options = {}, bool readonly = false)
{
    CustomFieldDef d;
    d.fieldName = QString::fromLatin1(name);
    d.fieldLabel = QStringLiteral("Label ") + d.fieldName;
    d.fieldType = type;
    d.options = std::move(options);
    d.isReadonly = readonly;
    return d;
}

// Text that does not parse gives an empty object and no error, so a typo in a literal shows up
// just as a failed comparison.
QJsonObject object(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Looks for the button in the topmost dialog alone. Both the dialog and the button must exist
// already, so callers wait for the dialog first.
void press(QWidget* window, const char* name)
{
    QTest::mouseClick(ModalLayer::topmost(window)->findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
}

}  // namespace

class CustomFieldsFormTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<CustomFieldsController> m_controller;

    // The form belongs to the window, while the controller stays with the test and is passed to
    // the form as a plain pointer. Call it once in a test, since a second call replaces both.
    CustomFieldsForm* open(QList<CustomFieldDef> defs, QJsonObject record)
    {
        m_window = test::makeWindow({700, 900});
        m_controller = std::make_unique<CustomFieldsController>(std::move(defs), std::move(record));
        auto* form = new CustomFieldsForm(m_controller.get(), m_window.get());
        auto* column = new QVBoxLayout(m_window.get());
        column->addWidget(form);
        // The stretch takes up the spare height. Without it the layout could spread the form over
        // the window, and its height would say nothing about its content.
        column->addStretch(1);
        m_window->show();
        // Keyboard focus goes to widgets of the active window, so setFocus() in the tests depends
        // on this.
        QApplication::setActiveWindow(m_window.get());
        return form;
    }

private Q_SLOTS:
    void init() { test::resetApp(); }
    void cleanup()
    {
        // The window goes first, and the form with it, so the form never outlives the controller
        // it points to.
        m_window.reset();
        m_controller.reset();
    }

    void withoutDefinitionsNothingShows()
    {
        CustomFieldsForm* form = open({}, object(R"({"x": 1})"));
        QCOMPARE(form->height(), 0);
        QVERIFY(!form->findChild<QLabel*>(QStringLiteral("cfSectionTitle")));
        // Record keys without a definition must come back from collect() untouched, or saving
        // would lose them.
        QCOMPARE(m_controller->collect(), object(R"({"x": 1})"));
    }

    void typedNumbersAreFiltered_data()
    {
        QTest::addColumn<CfType>("type");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // The filter looks at single characters, so a minus in the middle stays although "12-3" is
        // not a number.
        QTest::newRow("number") << CfType::number << "12a-3" << "12-3";
        // The comma is dropped and not read as a decimal point, so "-1,5" continues as "-15".
        QTest::newRow("decimal") << CfType::decimal << "-1,5x.25" << "-15.25";
        QTest::newRow("text unfiltered") << CfType::text << "12a-3 " << "12a-3 ";
    }

    void typedNumbersAreFiltered()
    {
        QFETCH(CfType, type);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        CustomFieldsForm* form = open({def("n", type)}, {});
        auto* edit = qobject_cast<QLineEdit*>(form->editorOf(QStringLiteral("n")));
        QVERIFY(edit);
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), kept);
        // The controller holds the typed text as a string, not as a JSON number.
        QCOMPARE(m_controller->value(QStringLiteral("n")), QJsonValue(kept));
    }

    void dateTimeChain_data()
    {
        QTest::addColumn<bool>("withTime");
        QTest::addColumn<bool>("timeChosen");
        QTest::addColumn<bool>("byKey");
        QTest::newRow("date by click") << false << false << false;
        QTest::newRow("date by Space") << false << false << true;
        QTest::newRow("date and time") << true << true << false;
        // Cancelling the time dialog does not undo the date chosen before it. The day is stored
        // with 00:00:00.
        QTest::newRow("time dismissed keeps midnight") << true << false << true;
    }

    void dateTimeChain()
    {
        QFETCH(bool, withTime);
        QFETCH(bool, timeChosen);
        QFETCH(bool, byKey);
        CustomFieldsForm* form = open({def("d", withTime ? CfType::datetime : CfType::date)}, object(R"({"d": "2024-05-01 14:30:00"})"));
        auto* box = qobject_cast<FieldBox*>(form->editorOf(QStringLiteral("d")));
        QVERIFY(box);
        // The stored text is shown as it is, so even a plain date field shows the time part until
        // a new day is picked.
        QCOMPARE(box->findChild<QLabel*>(QStringLiteral("cfDateText"))->text(), QStringLiteral("2024-05-01 14:30:00"));
        if (byKey) {
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Space);
        } else {
            QTest::mouseClick(box, Qt::LeftButton);
        }
        // The dialog need not be up when the key or click returns, so the test polls for it.
        QTRY_VERIFY(ModalLayer::topmost(m_window.get()));
        auto* calendar = ModalLayer::topmost(m_window.get())->findChild<CalendarView*>();
        // A stored day more than ten years back is still where the picker opens (clamped into range
        // only when outside it); 2024 is inside.
        QCOMPARE(calendar->selectedDate(), QDate(2024, 5, 1));
        // A day in the current year stays near today whenever the test runs. The one-digit month
        // and day also check the zero padding, "03-05".
        const QDate day(QDate::currentDate().year(), 3, 5);
        calendar->setSelectedDate(day);
        press(m_window.get(), "datePickerOk");
        QString expected = day.toString(QStringLiteral("yyyy-MM-dd"));
        if (withTime) {
            // The date dialog may still be the topmost one for a moment, so the wait is for a
            // layer that holds a time picker.
            QTRY_VERIFY(ModalLayer::topmost(m_window.get()) && ModalLayer::topmost(m_window.get())->findChild<TimePickerView*>());
            auto* time = ModalLayer::topmost(m_window.get())->findChild<TimePickerView*>();
            // The time picker opens at the stored 14:30, although the day has just been changed.
            QCOMPARE(time->time(), QTime(14, 30));
            time->hourField()->setValue(9);
            time->minuteField()->setValue(7);
            press(m_window.get(), timeChosen ? "timePickerOk" : "timePickerCancel");
            // With OK, 9 and 7 become "09:07:00". Cancel discards them and the stored 14:30 as
            // well, leaving midnight.
            expected += timeChosen ? QStringLiteral(" 09:07:00") : QStringLiteral(" 00:00:00");
        }
        // The value is written after the last dialog has closed, so it is polled. The label is
        // compared once the value is there.
        QTRY_COMPARE(m_controller->value(QStringLiteral("d")), QJsonValue(expected));
        QCOMPARE(box->findChild<QLabel*>(QStringLiteral("cfDateText"))->text(), expected);
    }

    void dismissedDateChangesNothing()
    {
        CustomFieldsForm* form = open({def("d", CfType::date)}, {});
        auto* box = qobject_cast<FieldBox*>(form->editorOf(QStringLiteral("d")));
        QCOMPARE(box->findChild<QLabel*>(QStringLiteral("cfDateText"))->text(), QStringLiteral("—"));
        QTest::mouseClick(box, Qt::LeftButton);
        QTRY_VERIFY(ModalLayer::topmost(m_window.get()));
        press(m_window.get(), "datePickerCancel");
        // Waits until the dialog is gone, so the check below does not run before the cancelled
        // choice has been dealt with.
        QTRY_VERIFY(!ModalLayer::topmost(m_window.get()));
        // The key must be absent altogether: a null or an empty string written on cancel would
        // count as a change.
        QVERIFY(!m_controller->values().contains(QStringLiteral("d")));
    }

    void gpsBoxes()
    {
        CustomFieldsForm* form = open({def("g", CfType::gps)}, object(R"({"g": "40.18, 44.51"})"));
        auto* lat = form->editorOf(QStringLiteral("g"))->findChild<QLineEdit*>(QStringLiteral("cfGpsLat"));
        auto* lng = form->editorOf(QStringLiteral("g"))->findChild<QLineEdit*>(QStringLiteral("cfGpsLng"));
        QCOMPARE(lat->text(), QStringLiteral("40.18"));
        QCOMPARE(lng->text(), QStringLiteral("44.51"));
        lat->selectAll();
        QTest::keyClick(lat, Qt::Key_Delete);
        // An emptied box is stored as null beside the other coordinate. The first edit also turns
        // the stored text "40.18, 44.51" into an object with numbers.
        QCOMPARE(m_controller->value(QStringLiteral("g")), QJsonValue(object(R"({"lat": null, "lng": 44.51})")));
        QTest::keyClicks(lat, QStringLiteral("1.5"));
        QCOMPARE(m_controller->value(QStringLiteral("g")), QJsonValue(object(R"({"lat": 1.5, "lng": 44.51})")));
    }

    void multiSelectChips()
    {
        CustomFieldsForm* form = open({def("m", CfType::multiselect, {"a", "b", "c"})}, object(R"({"m": "zz, b, a"})"));
        QList<Chip*> chips = form->editorOf(QStringLiteral("m"))->findChildren<Chip*>();
        // Chips come from the options, so the stored "zz", which is not among them, gets none.
        QCOMPARE(chips.size(), 3);
        QCOMPARE(chips.at(0)->isChecked(), true);
        QCOMPARE(chips.at(1)->isChecked(), true);
        QCOMPARE(chips.at(2)->isChecked(), false);
        QTest::mouseClick(chips.at(2), Qt::LeftButton);
        // The first click turns the comma-separated text into an array. The unknown "zz" survives,
        // the stored order is kept and the new choice goes to the end.
        QCOMPARE(m_controller->value(QStringLiteral("m")), QJsonValue(QJsonArray{"zz", "b", "a", "c"}));
        QTest::mouseClick(chips.at(1), Qt::LeftButton);
        QCOMPARE(m_controller->value(QStringLiteral("m")), QJsonValue(QJsonArray{"zz", "a", "c"}));
    }

    void selectAndCheckbox()
    {
        CustomFieldsForm* form = open({def("s", CfType::select, {"Gold", "Silver"}), def("c", CfType::checkbox)},
                                      object(R"({"s": "Platinum", "c": "TRUE"})"));
        auto* combo = qobject_cast<QComboBox*>(form->editorOf(QStringLiteral("s")));
        // A stored value that is not among the options selects nothing, and the line below shows
        // that it is not overwritten just by opening the form.
        QCOMPARE(combo->currentIndex(), -1);
        QCOMPARE(m_controller->value(QStringLiteral("s")), QJsonValue(QStringLiteral("Platinum")));
        combo->setFocus();
        // With nothing selected, Down goes to the first entry, "Gold".
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(m_controller->value(QStringLiteral("s")), QJsonValue(QStringLiteral("Gold")));
        auto* check = qobject_cast<QCheckBox*>(form->editorOf(QStringLiteral("c")));
        // The text "TRUE" in capitals does not count as checked. After the click a real JSON true
        // takes its place.
        QVERIFY(!check->isChecked());
        QCOMPARE(check->text(), QStringLiteral("Label c"));
        // The click is aimed at the box near the left edge. The centre of a wide checkbox can lie
        // beyond its text, where a click does nothing.
        QTest::mouseClick(check, Qt::LeftButton, Qt::NoModifier, QPoint(8, check->height() / 2));
        QCOMPARE(m_controller->value(QStringLiteral("c")), QJsonValue(true));
    }

    void readOnlyFieldsDoNotReact()
    {
        CustomFieldsForm* form = open({def("s", CfType::select, {"A", "B"}, true), def("d", CfType::date, {}, true),
                                       def("t", CfType::text, {}, true), def("m", CfType::multiselect, {"x"}, true),
                                       def("c", CfType::checkbox, {}, true)},
                                      object(R"({"s": "B", "d": "2024-01-02", "t": "keep"})"));
        // Taken before any input, so the final comparison covers all five fields at once.
        const QJsonObject before = m_controller->values();
        auto* combo = qobject_cast<QComboBox*>(form->editorOf(QStringLiteral("s")));
        QCOMPARE(combo->currentText(), QStringLiteral("B"));
        // Up would move an editable combo from "B" to "A", so this key has something to change.
        QTest::keyClick(combo, Qt::Key_Up);
        QTest::mouseClick(form->editorOf(QStringLiteral("d")), Qt::LeftButton);
        QTest::keyClick(form->editorOf(QStringLiteral("d")), Qt::Key_Return);
        QTest::keyClicks(form->editorOf(QStringLiteral("t")), QStringLiteral("more"));
        QTest::mouseClick(form->editorOf(QStringLiteral("m"))->findChild<Chip*>(), Qt::LeftButton);
        QTest::mouseClick(form->editorOf(QStringLiteral("c")), Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
        // That no dialog opens cannot be waited for. Handling the pending events gives one the
        // chance to appear before the check.
        QCoreApplication::processEvents();
        QVERIFY(!ModalLayer::topmost(m_window.get()));
        QCOMPARE(m_controller->values(), before);
        // The edit is read as well, since it could show the typed letters without passing them to
        // the controller.
        QCOMPARE(qobject_cast<QLineEdit*>(form->editorOf(QStringLiteral("t")))->text(), QStringLiteral("keep"));
    }

    void fileBoxStartsEmptyAndKeepsTheStoredValue()
    {
        CustomFieldsForm* form = open({def("f", CfType::file)}, object("{\"f\": \"https://x/y.pdf\"}"));
        auto* edit = qobject_cast<QLineEdit*>(form->editorOf(QStringLiteral("f")));
        // The box stays empty although a link is stored, so the form must not take an untouched
        // empty box for a deleted value: collect() still returns the link.
        QCOMPARE(edit->text(), QString());
        QCOMPARE(edit->placeholderText(), QStringLiteral("URL"));
        QCOMPARE(m_controller->collect().value(QStringLiteral("f")), QJsonValue(QStringLiteral("https://x/y.pdf")));
    }

    void viewShowsOnlyFilledValues()
    {
        const QList<CustomFieldDef> defs{def("empty", CfType::text), def("flag", CfType::checkbox), def("missing", CfType::text),
                                         def("g", CfType::gps)};
        const QJsonObject values = object(R"({"empty": "", "flag": false, "g": {"lat": 40.18}})");
        // "flag" and "g" remain. An empty string and a missing key count as unfilled, while false
        // is a real answer and is shown as "no".
        QCOMPARE(CustomFieldsView::shownDefs(defs, values).size(), 2);
        CustomFieldsView view(defs, values);
        QVERIFY(!view.findChild<QLabel*>(QStringLiteral("cfValue_empty")));
        QCOMPARE(view.findChild<QLabel*>(QStringLiteral("cfValue_flag"))->text(), i18n::tr(QStringLiteral("common.no")));
        // A location with one coordinate is still shown, with a question mark for the missing one.
        QCOMPARE(view.findChild<QLabel*>(QStringLiteral("cfValue_g"))->text(), QStringLiteral("40.18, ?"));
        CustomFieldsView none(defs, object(R"({"empty": ""})"));
        // With no value to show, the view takes up no height.
        QCOMPARE(none.height(), 0);
    }
};

QTEST_MAIN(CustomFieldsFormTest)
#include "test_custom_fields_form.moc"
