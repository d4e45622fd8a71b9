// The contact form on screen: its dialog, the fields the type shows, the input filters and checks
// wired to their fields, the duplicate question as a real dialog, and the close with true.

#include "contact_fixture.h"

#include "i18n/l10n.h"
#include "screens/contacts/contact_form_screen.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/views/segmented_switch.h"

#include "close_while_saving.h"
#include "dialog_probe.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace orvo;

namespace {

// The tests open the real form in a window, work it with key presses and mouse clicks, and look at
// the widgets and at the server's request log. openContactForm returns a task that ends when the
// form closes, so it is kept in a variable while the form is in use and awaited only where the
// result matters. Widgets are found by object name or through editorOf(), which ties the tests to
// those names.
QLineEdit* lineOf(ContactFormScreen* form, ContactField field)
{
    return qobject_cast<QLineEdit*>(form->editorOf(field));
}

// Visibility is asked relative to the window, so the answer depends on whether the form hid the
// widget or one of its parents, not on the window being on screen. Null counts as not shown.
bool shown(QWidget* widget)
{
    return widget && widget->isVisibleTo(widget->window());
}

}  // namespace

class ContactFormViewTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    void init() { QVERIFY(test::resetInEnglish(m_server)); }

    void filtersAndChecksAreWiredToTheirFields_data()
    {
        // The field travels as an int, which Qt Test can store without registering the enum, and
        // is cast back in the test.
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("error");
        // From "+374ab99+123" the letters and the second plus are dropped, leaving "+37499123".
        // That has five digits after +374 instead of eight, so the check on save complains as
        // well.
        QTest::newRow("mobile: letters and a late + dropped") << int(ContactField::mobile) << QStringLiteral("+374ab99+123")
                                                              << QStringLiteral("+37499123") << QStringLiteral("Mobile: +374XXXXXXXX format");
        // "0x10-12345" keeps its eight digits, "01012345". The format wants nine, so the error
        // appears.
        QTest::newRow("phone: digits only") << int(ContactField::phone) << QStringLiteral("0x10-12345")
                                           << QStringLiteral("01012345") << QStringLiteral("Phone: 0XXXXXXXX format");
        QTest::newRow("email") << int(ContactField::email) << QStringLiteral("a@b") << QStringLiteral("a@b")
                               << QStringLiteral("Invalid email");
    }

    void filtersAndChecksAreWiredToTheirFields()
    {
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(QString, error);
        auto window = test::makeWindow({1100, 900});
        auto task = openContactForm(window.get(), std::nullopt);
        ContactFormScreen* form = test::openedScreen<ContactFormScreen>(window.get());
        QVERIFY(form);
        QLineEdit* edit = lineOf(form, ContactField(field));
        edit->setFocus();
        // Real key events are needed: setText() would not go through the filtering that typed
        // input gets.
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), kept);
        // Opening the form may already have made requests; from here on the log shows only what
        // the click on save causes.
        test::controlOk(m_server, QStringLiteral("clear-requests"));
        QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("mainSave")), Qt::LeftButton);
        // The labels are collected once, before the wait. The retry then watches these same labels
        // for the error text to become visible, so the label has to exist beside the field
        // beforehand.
        const QList<QLabel*> labels = edit->parentWidget()->findChildren<QLabel*>();
        QTRY_VERIFY(std::any_of(labels.begin(), labels.end(), [&](QLabel* l) { return shown(l) && l->text() == error; }));
        QVERIFY(test::sent(m_server, QStringLiteral("POST"), QStringLiteral("/contacts")).isEmpty());
        QVERIFY(test::sent(m_server, QStringLiteral("GET"), QStringLiteral("/contacts/check-duplicate")).isEmpty());
        QCOMPARE(edit->text(), kept);
    }

    void theTypeDecidesTheRows()
    {
        auto window = test::makeWindow({1100, 900});
        auto task = openContactForm(window.get(), std::nullopt);
        ContactFormScreen* form = test::openedScreen<ContactFormScreen>(window.get());
        QVERIFY(form);
        QCOMPARE(form->findChild<QPushButton*>(QStringLiteral("mainSave"))->text(), QStringLiteral("Create contact"));
        QVERIFY(shown(form->editorOf(ContactField::jobTitle)));
        QVERIFY(!shown(form->editorOf(ContactField::city)));
        for (const char* box : {"emailConsent", "smsConsent", "phoneConsent"})
            QVERIFY(form->findChild<QCheckBox*>(QLatin1String(box))->isChecked());
        auto* typeSwitch = form->findChild<SegmentedSwitch*>(QStringLiteral("typeSwitch"));
        typeSwitch->setFocus();
        // The arrow key moves the switch from lead to customer and needs the focus set just
        // before.
        QTest::keyClick(typeSwitch, Qt::Key_Right);
        QTRY_COMPARE(form->state()->contactType(), QStringLiteral("customer"));
        QVERIFY(!shown(form->editorOf(ContactField::jobTitle)));
        QVERIFY(shown(form->editorOf(ContactField::city)));
        // shown() is also false for a missing widget, so this line accepts a box that is hidden as
        // well as one that is gone.
        QVERIFY(!shown(form->findChild<QCheckBox*>(QStringLiteral("smsConsent"))));
        QVERIFY(shown(form->findChild<QWidget*>(QStringLiteral("dateOfBirth"))));
    }

    void aConfirmedWarningSavesAndCloses()
    {
        // The match has no last name, and its place in the warning list makes the form ask instead
        // of refusing.
        const QJsonObject warning{{QStringLiteral("first_name"), QStringLiteral("Gor")}, {QStringLiteral("contact_type"), QStringLiteral("lead")}};
        test::plantAnswer(m_server, QStringLiteral("/contacts/check-duplicate"),
                          {{QStringLiteral("success"), true}, {QStringLiteral("blocking"), QJsonArray()},
                           {QStringLiteral("warning"), QJsonArray{warning}}});
        const Contact lead = test::firstContact(QStringLiteral("contact_type=lead&limit=1"));
        auto window = test::makeWindow({1100, 900});
        auto task = openContactForm(window.get(), lead);
        ContactFormScreen* form = test::openedScreen<ContactFormScreen>(window.get());
        QVERIFY(form);
        QCOMPARE(form->findChild<QPushButton*>(QStringLiteral("saveAction"))->text(), QStringLiteral("Save"));
        QLineEdit* email = lineOf(form, ContactField::email);
        email->setFocus();
        // Selecting all lets the typed text replace the lead's stored e-mail instead of being
        // added to it.
        email->selectAll();
        QTest::keyClicks(email, QStringLiteral("gor@example.com"));
        QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("saveAction")), Qt::LeftButton);
        QPushButton* yes = nullptr;
        // The dialog appears only after the check is answered, so the search is repeated until the
        // button exists. The inner parentheses mark the assignment as intended.
        QTRY_VERIFY((yes = test::dialogButton(window.get(), QStringLiteral("Yes, continue"))));
        QTest::mouseClick(yes, Qt::LeftButton);
        // The task ends when the form has closed, and true tells the opener that the contact was
        // saved.
        QVERIFY(test::runTask(std::move(task)));
        const QList<QJsonObject> puts = test::sent(m_server, QStringLiteral("PUT"), QStringLiteral("/contacts/%1").arg(lead.id));
        QCOMPARE(puts.size(), 1);
        QCOMPARE(puts.first().value(QStringLiteral("body")).toObject().value(QStringLiteral("email")).toString(),
                 QStringLiteral("gor@example.com"));
    }

    void noCloseWhileSaving()
    {
        const Contact lead = test::firstContact(QStringLiteral("contact_type=lead&limit=1"));
        auto window = test::makeWindow({1100, 900});
        auto task = openContactForm(window.get(), lead);
        ContactFormScreen* form = test::openedScreen<ContactFormScreen>(window.get());
        QVERIFY(form);
        // The helper takes over the task by move, so the test must not use it afterwards. The
        // method and path tell it which save request to deal with.
        test::checkNoCloseWhileSaving(m_server, window.get(), form, form->findChild<QPushButton*>(QStringLiteral("saveAction")),
                                      QStringLiteral("PUT"), QStringLiteral("/contacts/%1").arg(lead.id), std::move(task));
    }
};

QTEST_MAIN(ContactFormViewTest)
#include "test_contact_form_view.moc"
