// The company settings page: how the typed settings are read and sent, which keys are custom and
// in what order, the custom settings' dialogs against the stand-in, and the custom-field sections
// for a user who may not edit them.

#include "app_fixture.h"
#include "screen_window.h"
#include "task_runner.h"

#include "screens/admin/company_settings_screen.h"
#include "screens/admin/company_settings_state.h"
#include "widgets/custom_fields/custom_fields_inline.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/views/clickable_row.h"
#include "widgets/views/snack_bar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace orvo;

// QStringLiteral builds its string at compile time and takes a literal only, so a name made at run
// time is joined on, as in L("customSetting_") + key.
#define L QStringLiteral

namespace {

// The request log helper test::sent is given this short path, while plantAnswer below is given the
// full one with "/api/v1" in front.
const QString kSettings = L("/company/settings");

// Text that does not parse gives an empty object, so a typing slip in a row's JSON would act like
// a record without the key.
QJsonObject object(const char* json) { return QJsonDocument::fromJson(json).object(); }

}  // namespace

// Checks the settings page at two levels. The data-driven tests call the parsing and body-building
// code directly, with no window; the others open the screen against the local server, work its
// widgets by object name, then compare the widgets, the screen's state and the server's request
// log. A page test calls open() first, because child() searches the window that open() fills in.
// Waiting is done on the load count, the snack bar or the dialog, since saves and reloads finish
// later in the event loop.
class CompanySettingsTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    std::unique_ptr<QWidget> m_window;

    // Shows the page and waits up to five seconds for its first load to succeed or fail. The
    // outcome of the wait is dropped, so a test that cares checks error() or the loaded values
    // itself.
    CompanySettingsScreen* open(QSize size = {1100, 900})
    {
        auto* screen = test::showInWindow<CompanySettingsScreen>(m_window, size);
        (void)QTest::qWaitFor([screen] { return screen->state()->loadCount() > 0 || screen->state()->error(); }, 5000);
        // Drops the requests of the first load from the log, so that a GET counted later is a
        // reload. The screen's own loadCount() is not reset: after one reload the log holds one
        // GET while loadCount() is 2.
        test::controlOk(m_server, "clear-requests");
        return screen;
    }

    // Searches the whole window afresh on each call and gives null when no widget of that type has
    // the name.
    template <typename W>
    W* child(const QString& name) const
    {
        return m_window->findChild<W*>(name);
    }

    // Opens a custom setting's dialog (the add button, or the row of `key`), fills it and saves.
    void writeSetting(const QString& key, const QString& typedKey, const QString& value)
    {
        // An empty `key` means adding, and only then is `typedKey` used; when editing, the key is
        // fixed by the row.
        if (key.isEmpty())
            QTest::mouseClick(child<QPushButton>(L("settingsAdd")), Qt::LeftButton);
        else
            Q_EMIT child<ClickableRow>(L("customSetting_") + key)->activated();
        // A failed check in here leaves this helper only; the calling test carries on with its
        // next line.
        QTRY_VERIFY(ModalLayer::topmost(m_window.get()));
        ModalLayer* dialog = ModalLayer::topmost(m_window.get());
        if (key.isEmpty()) {
            auto* keyEdit = dialog->findChild<QLineEdit*>(L("settingKey"));
            // Nothing here sets the focus, so this also proves that the dialog puts it in the key
            // field by itself.
            QTRY_VERIFY(keyEdit->hasFocus());
            QTest::keyClicks(keyEdit, typedKey);
        }
        auto* valueEdit = dialog->findChild<QLineEdit*>(L("settingValue"));
        // Typing must replace the value already there; without the selection it would be added to
        // the old text.
        valueEdit->selectAll();
        QTest::keyClicks(valueEdit, value);
        // Returns without waiting for the server, so callers wait for loadCount() to rise or for
        // the dialog to go.
        QTest::mouseClick(dialog->findChild<QPushButton*>(L("settingSave")), Qt::LeftButton);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    // Runs before each test and each data row, so settings written by one do not reach the next.
    // The log is cleared last, to leave out whatever the resets themselves asked for.
    void init()
    {
        QVERIFY(test::resetInEnglish(m_server));
        test::controlOk(m_server, "company-reset");
        test::controlOk(m_server, "clear-requests");
    }

    void cleanup() { m_window.reset(); }

    // The fallback passed is true throughout. A missing or null value takes it, but "yes" gives
    // false: a text that is present and not "true" in some letter case means off, not the
    // fallback.
    void boolOr_data()
    {
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<bool>("on");
        QTest::newRow("missing") << QJsonObject() << true;
        QTest::newRow("null") << object("{\"v\":null}") << true;
        QTest::newRow("TRUE") << object("{\"v\":\"TRUE\"}") << true;
        QTest::newRow("yes") << object("{\"v\":\"yes\"}") << false;
        QTest::newRow("1") << object("{\"v\":1}") << true;
        QTest::newRow("0") << object("{\"v\":0}") << false;
    }

    void boolOr()
    {
        QFETCH(QJsonObject, record);
        QTEST(CompanySettingsState::boolOr(record.value(L("v")), true), "on");
    }

    // The choice is held as text for the drop-down, even when the record has a number. A 30 is not
    // among the choices and becomes "25", while the text "50" is accepted as it is.
    void itemsPerPage_data()
    {
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<QString>("shown");
        QTest::newRow("outside the choices") << object("{\"items_per_page\":30}") << L("25");
        QTest::newRow("text") << object("{\"items_per_page\":\"50\"}") << L("50");
        QTest::newRow("missing") << QJsonObject() << L("25");
    }

    void itemsPerPage()
    {
        QFETCH(QJsonObject, record);
        CompanyTypedSettings typed;
        typed.read(record);
        QTEST(typed.itemsPerPage, "shown");
    }

    // The field is free text read as a decimal whole number. Blanks around it are dropped, and
    // what cannot be read becomes 0, so "0x10" gives 0 and not 16. A negative number is passed on
    // without being clamped.
    void frequencyCap_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("sent");
        QTest::newRow("padded") << L(" 12 ") << qint64(12);
        QTest::newRow("letters") << L("abc") << qint64(0);
        QTest::newRow("negative") << L("-3") << qint64(-3);
        QTest::newRow("empty") << QString() << qint64(0);
        QTest::newRow("hexadecimal") << L("0x10") << qint64(0);
    }

    void frequencyCap()
    {
        QFETCH(QString, typed);
        CompanyTypedSettings settings;
        settings.frequencyCap = typed;
        QTEST(settings.body().toObject().value(L("frequency_cap_days")).toInteger(), "sent");
    }

    // The ends are trimmed, letters lowered and each inner run of blanks or tabs becomes one
    // underscore: "  My  Key " gives "my_key". Blanks alone give an empty key, which addSetting()
    // relies on to see nothing sent.
    void normaliseKey_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("key");
        QTest::newRow("blanks around and between") << L("  My  Key ") << L("my_key");
        QTest::newRow("tabs") << L("a\t\tb") << L("a_b");
        QTest::newRow("blank") << L("   ") << QString();
    }

    void normaliseKey()
    {
        QFETCH(QString, typed);
        QTEST(CompanySettingsState::normaliseKey(typed), "key");
    }

    // The seeded record: the controls as read, the custom keys without the reserved ones in
    // code order, the object and the list shown as "{…}" and not editable; "Save changes" sends
    // the seven values in order with their types and reloads.
    void loadedPageAndTypedSave()
    {
        auto* screen = open();
        QCOMPARE(child<QComboBox>(L("settingsCurrency"))->currentText(), L("GBP"));
        // Four choices of its own plus the stored GBP, which the list lacks. addSetting() finds
        // four again once USD is stored.
        QCOMPARE(child<QComboBox>(L("settingsCurrency"))->count(), 5);
        QCOMPARE(child<QComboBox>(L("settingsItemsPerPage"))->currentText(), L("25"));
        QCOMPARE(child<QLineEdit>(L("settingsFrequencyCap"))->text(), L("7"));
        QVERIFY(child<QCheckBox>(L("settingsEmailNotifications"))->isChecked());
        QVERIFY(!child<QCheckBox>(L("settingsTaskReminders"))->isChecked());
        QVERIFY(child<QCheckBox>(L("settingsMarketingAlerts"))->isChecked());
        QVERIFY(!child<QCheckBox>(L("settingsCompactMode"))->isChecked());
        // Capitals come before small letters in code order, so "Zeta_mode" is first; an
        // alphabetical sort that ignores case would put it last.
        QCOMPARE(screen->state()->customKeys(),
                 QStringList({L("Zeta_mode"), L("allowed_ips"), L("alpha_limit"), L("branding"), L("legacy_flag"), L("welcome_text")}));
        auto* branding = child<ClickableRow>(L("customSetting_branding"));
        QVERIFY(!branding->isActive());
        QVERIFY(!branding->findChild<QLabel*>(L("customSettingEdit")));
        QCOMPARE(child<ClickableRow>(L("customSetting_allowed_ips"))->findChild<QLabel*>(L("customSettingValue"))->text(), L("{…}"));
        QCOMPARE(child<ClickableRow>(L("customSetting_legacy_flag"))->findChild<QLabel*>(L("customSettingValue"))->text(), L("—"));
        QVERIFY(child<ClickableRow>(L("customSetting_alpha_limit"))->isActive());

        child<QCheckBox>(L("settingsCompactMode"))->click();
        child<QLineEdit>(L("settingsFrequencyCap"))->clear();
        QTest::keyClicks(child<QLineEdit>(L("settingsFrequencyCap")), L(" 12 "));
        QTest::mouseClick(child<QPushButton>(L("settingsSave")), Qt::LeftButton);
        QTRY_COMPARE(SnackBarHost::of(screen)->text(), L("Settings saved successfully"));
        const QList<QJsonObject> puts = test::sent(m_server, "PUT", kSettings);
        QCOMPARE(puts.size(), 1);
        // Compared as raw text because a parsed QJsonObject sorts its keys and would hide the
        // order sent. The cap typed as " 12 " goes out as the number 12, and the page size held as
        // text goes out as 25.
        QCOMPARE(puts.first().value("body_text").toString(),
                 L("{\"currency\":\"GBP\",\"email_notifications\":true,\"task_reminders\":false,\"marketing_alerts\":true,"
                   "\"items_per_page\":25,\"compact_mode\":true,\"frequency_cap_days\":12}"));
        QTRY_COMPARE(test::sent(m_server, "GET", kSettings).size(), 1);
        QTRY_COMPARE(screen->state()->loadCount(), 2);
        QVERIFY(child<QCheckBox>(L("settingsCompactMode"))->isChecked());
    }

    // A choice changed while the save was on its way stays on show, to be saved next: the
    // page does not reload over it.
    void changedDuringTheSaveStays()
    {
        auto* screen = open();
        // Holds the answer back for 300 ms so that the typing below happens while the save is
        // still under way.
        test::controlOk(m_server, "delay-next", {{"ms", 300}, {"path", "/company/settings"}});
        QTest::mouseClick(child<QPushButton>(L("settingsSave")), Qt::LeftButton);
        QVERIFY(screen->state()->saving());
        child<QLineEdit>(L("settingsFrequencyCap"))->clear();
        QTest::keyClicks(child<QLineEdit>(L("settingsFrequencyCap")), L("30"));
        QTRY_COMPARE(SnackBarHost::of(screen)->text(), L("Settings saved successfully"));
        QVERIFY(!screen->state()->saving());
        test::controlOk(m_server, "queued");  // marks the end: a reload would be logged by now
        QCOMPARE(test::sent(m_server, "GET", kSettings).size(), 0);
        QCOMPARE(screen->state()->loadCount(), 1);
        QCOMPARE(child<QLineEdit>(L("settingsFrequencyCap"))->text(), L("30"));
        QCOMPARE(screen->state()->typed.frequencyCap, L("30"));
    }

    void failedSaveKeepsChoices()
    {
        auto* screen = open();
        // Planted only after open(), because the first load asks for the same path and would
        // otherwise meet the refusal.
        test::plantAnswer(m_server, L("/api/v1/company/settings"), {{"success", false}, {"error", "Settings are locked"}}, 409);
        child<QComboBox>(L("settingsCurrency"))->setCurrentIndex(1);
        QTest::mouseClick(child<QPushButton>(L("settingsSave")), Qt::LeftButton);
        QTRY_COMPARE(SnackBarHost::of(screen)->text(), L("Settings are locked"));
        QTRY_VERIFY(!screen->state()->saving());
        QCOMPARE(child<QComboBox>(L("settingsCurrency"))->currentText(), L("USD"));
        // A reload here would put the stored GBP back over the USD just chosen.
        QCOMPARE(test::sent(m_server, "GET", kSettings).size(), 0);
    }

    // A number edited without change goes back as text; the page reloads after the write.
    void editValueSendsText()
    {
        auto* screen = open();
        writeSetting(L("alpha_limit"), QString(), L("12"));
        QTRY_COMPARE(screen->state()->loadCount(), 2);
        const QList<QJsonObject> puts = test::sent(m_server, "PUT", kSettings);
        QCOMPARE(puts.size(), 1);
        // The body holds the edited key alone, not the whole record.
        QCOMPARE(puts.first().value("body_text").toString(), L("{\"alpha_limit\":\"12\"}"));
    }

    // The added key is normalised; a reserved one lands in its own control and not in the list;
    // a key blank once normalised sends nothing.
    void addSetting()
    {
        auto* screen = open();
        writeSetting(QString(), L("  My  Key "), L(" v "));
        QTRY_COMPARE(screen->state()->loadCount(), 2);
        // Only the key is normalised; the value keeps its blanks.
        QCOMPARE(test::sent(m_server, "PUT", kSettings).first().value("body_text").toString(), L("{\"my_key\":\" v \"}"));
        QVERIFY(child<ClickableRow>(L("customSetting_my_key")));

        writeSetting(QString(), L("currency"), L("USD"));
        QTRY_COMPARE(screen->state()->loadCount(), 3);
        QCOMPARE(child<QComboBox>(L("settingsCurrency"))->currentText(), L("USD"));
        QCOMPARE(child<QComboBox>(L("settingsCurrency"))->count(), 4);
        QVERIFY(!screen->state()->customKeys().contains(L("currency")));

        // Clears the two earlier writes and their reloads, so the zero counts below speak for the
        // blank key alone.
        test::controlOk(m_server, "clear-requests");
        writeSetting(QString(), L("   "), L("x"));
        QTRY_VERIFY(!ModalLayer::topmost(m_window.get()));
        QCOMPARE(test::sent(m_server, "PUT", kSettings).size(), 0);
        QCOMPARE(test::sent(m_server, "GET", kSettings).size(), 0);
    }

    void emptyRecord()
    {
        // With no stored values each control shows its own default, and these differ: task
        // reminders start on, compact mode off.
        test::controlOk(m_server, "company-reset", {{"settings", "empty"}});
        open();
        QCOMPARE(child<QComboBox>(L("settingsCurrency"))->currentText(), L("AMD"));
        QCOMPARE(child<QComboBox>(L("settingsItemsPerPage"))->currentText(), L("25"));
        QCOMPARE(child<QLineEdit>(L("settingsFrequencyCap"))->text(), L("0"));
        QVERIFY(child<QCheckBox>(L("settingsTaskReminders"))->isChecked());
        QVERIFY(!child<QCheckBox>(L("settingsCompactMode"))->isChecked());
        QCOMPARE(child<QLabel>(L("settingsNoCustom"))->text(), L("No custom settings"));
    }

    // The sections take the right to edit definitions from "company.edit", which this page's
    // own right does not carry.
    void sectionsFollowTheEditRight_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("canEdit");
        QTest::newRow("editor") << test::kDemoEmail << test::kDemoPassword << true;
        QTest::newRow("reader") << L("companyview@orvo.example") << L("companyview1234") << false;
    }

    void sectionsFollowTheEditRight()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(bool, canEdit);
        // Signs in again over the user set by init(), and has to come before open() so that the
        // page is built with this user's rights.
        QVERIFY(test::resetInEnglish(m_server, email, password));
        auto* screen = open();
        QVERIFY(!screen->state()->error());
        for (CustomFieldsInlineSection* section : {screen->customerFields(), screen->productFields()}) {
            QVERIFY(section);
            QCOMPARE(section->options().canEdit, canEdit);
            auto* add = section->findChild<QPushButton*>(L("cfAddField"));
            // Without the right the button may be missing or merely hidden; both pass.
            QCOMPARE(add != nullptr && add->isVisible(), canEdit);
        }
        QCOMPARE(screen->customerFields()->options().entityType, L("customer"));
        QCOMPARE(screen->productFields()->options().entityType, L("product"));
    }
};

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(CompanySettingsTest)
#include "test_company_settings.moc"
