// Form dialogs from the keyboard: Enter in a single-line field and Ctrl+Enter anywhere run the
// main button, Tab never types into a multi-line field, Escape closes as the close button does,
// a confirmation leaves Enter on Cancel, and the focus goes back where it was.

#include "app_fixture.h"
#include "task_runner.h"

#include "widgets/dialogs/app_dialog.h"
#include "widgets/dialogs/dialog_shell.h"
#include "widgets/dialogs/modal_routes.h"
#include "utils/flow_guard.h"
#include "widgets/pickers/date_picker.h"
#include "widgets/views/flow_trigger.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QtTest>

#include <QCoroTimer>

#include <chrono>

using namespace orvo;

namespace {

// A form in a dialog shell: a name field, a notes field, and a main button that closes the dialog
// with the name (disabled when `mainEnabled` is false).
QWidget* makeForm(bool mainEnabled)
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    auto* name = new QLineEdit(body);
    name->setObjectName(QStringLiteral("name"));
    auto* notes = new QPlainTextEdit(body);
    notes->setObjectName(QStringLiteral("notes"));
    auto* after = new QLineEdit(body);
    after->setObjectName(QStringLiteral("after"));
    column->addWidget(name);
    column->addWidget(notes);
    column->addWidget(after);
    auto* save = new QPushButton(QStringLiteral("Save"));
    save->setObjectName(QStringLiteral("save"));
    save->setEnabled(mainEnabled);
    markMainButton(save);
    auto* shell = new DialogShell(QStringLiteral("Edit"), body, {}, save);
    QObject::connect(save, &QPushButton::clicked, shell, [shell, name] { closeDialogWith(shell, name->text()); });
    return shell;
}

using Keys = QList<QKeyCombination>;

// A page's "Add": a flow that waits for the server before its form opens (disabled meanwhile,
// so the keyboard leaves it) and, with `reloadAfter`, once more after the form closed.
class AddFlow : public QObject {
public:
    AddFlow(QWidget* window, QPushButton* add, bool reloadAfter) : m_window(window), m_reloadAfter(reloadAfter)
    {
        bindToFlow(&m_flows, QStringLiteral("form"), add);
        connect(add, &QPushButton::clicked, this, [this] { m_run = run(); });
    }
    QCoro::Task<> m_run;

private:
    QCoro::Task<> run()
    {
        const FlowTicket flow = m_flows.begin(QStringLiteral("form"));
        if (!flow)
            co_return;
        co_await QCoro::sleepFor(std::chrono::milliseconds(30));
        auto shown = openFormRoute<QString>(m_window, [](QWidget* host) {
            QWidget* form = makeForm(true);
            form->setParent(host);
            return form;
        });
        co_await std::move(shown);
        if (m_reloadAfter)
            co_await QCoro::sleepFor(std::chrono::milliseconds(30));
    }

    QWidget* m_window;
    bool m_reloadAfter;
    FlowGuard m_flows;
};

}  // namespace

class DialogKeysTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { test::resetApp(); }

    // Keys pressed in one field of a form dialog (not dismissible by a click outside): whether
    // the dialog ends, with what, and what the notes hold then.
    void formKeys_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<Keys>("keys");
        QTest::addColumn<bool>("mainEnabled");
        QTest::addColumn<bool>("ends");
        QTest::addColumn<QString>("value");  // what the dialog ended with ("-": nothing)
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("focusAfter");  // the field holding the focus when it stays open
        const QKeyCombination enter(Qt::Key_Return);
        const QKeyCombination ctrlEnter(Qt::ControlModifier | Qt::Key_Return);
        QTest::newRow("enter in a line runs the main button") << "name" << Keys{enter} << true << true << "Ann" << "" << "";
        QTest::newRow("keypad enter too") << "name" << Keys{QKeyCombination(Qt::KeypadModifier | Qt::Key_Enter)} << true << true
                                          << "Ann" << "" << "";
        QTest::newRow("enter in notes is a new line") << "notes" << Keys{enter} << true << false << "-" << "\n" << "notes";
        QTest::newRow("ctrl+enter in notes runs it") << "notes" << Keys{ctrlEnter} << true << true << "Ann" << "" << "";
        QTest::newRow("ctrl+enter in a line runs it") << "after" << Keys{ctrlEnter} << true << true << "Ann" << "" << "";
        QTest::newRow("a disabled main button is not run") << "name" << Keys{enter, ctrlEnter} << false << false << "-" << ""
                                                           << "name";
        QTest::newRow("tab in notes moves on, no tab typed") << "notes" << Keys{QKeyCombination(Qt::Key_Tab)} << true << false
                                                             << "-" << "" << "after";
        QTest::newRow("backtab in notes moves back") << "notes" << Keys{QKeyCombination(Qt::ShiftModifier | Qt::Key_Backtab)}
                                                     << true << false << "-" << "" << "name";
        QTest::newRow("escape closes as the close button does") << "notes" << Keys{QKeyCombination(Qt::Key_Escape)} << true
                                                                << true << "-" << "" << "";
    }

    void formKeys()
    {
        QFETCH(QString, field);
        QFETCH(Keys, keys);
        QFETCH(bool, mainEnabled);
        QFETCH(bool, ends);
        QFETCH(QString, value);
        QFETCH(QString, notes);
        QFETCH(QString, focusAfter);
        auto window = test::makeWindow();
        auto* opener = new QPushButton(QStringLiteral("Open"), window.get());
        opener->show();
        opener->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        FormRouteOptions options;
        options.isDismissible = false;
        auto task = openFormRoute<QString>(window.get(), [mainEnabled](QWidget* host) {
            QWidget* form = makeForm(mainEnabled);
            form->setParent(host);
            return form;
        }, options);
        ModalLayer* layer = ModalLayer::topmost(window.get());
        QVERIFY(layer);
        QTest::keyClicks(layer->findChild<QLineEdit*>(QStringLiteral("name")), QStringLiteral("Ann"));
        auto* target = layer->findChild<QWidget*>(field);
        target->setFocus(Qt::TabFocusReason);
        for (const QKeyCombination& key : keys)
            QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
        QCoreApplication::processEvents();
        if (!ends) {
            QVERIFY(!layer->isFinished());
            QCOMPARE(layer->findChild<QPlainTextEdit*>(QStringLiteral("notes"))->toPlainText(), notes);
            QCOMPARE(QApplication::focusWidget()->objectName(), focusAfter);
            layer->closeWithoutValue();
            QCOMPARE(test::runTask(std::move(task)), std::nullopt);
            TRY_FOCUS(static_cast<QWidget*>(opener));
            return;
        }
        const std::optional<QString> result = test::runTask(std::move(task));
        QCOMPARE(result.value_or(QStringLiteral("-")), value);
        // The focus is back where it was before the dialog.
        TRY_FOCUS(static_cast<QWidget*>(opener));
    }

    // Escape on a form gives the keyboard back to the button that opened it, also when that button
    // was disabled by its flow while the form was on its way (the keyboard then moved to the next
    // control) and when the flow goes on a moment after the form closed.
    void escapeGivesTheKeyboardBackToTheOpener_data()
    {
        QTest::addColumn<bool>("reloadAfter");
        QTest::newRow("the flow ends with the form") << false;
        QTest::newRow("the flow ends a moment later") << true;
    }

    void escapeGivesTheKeyboardBackToTheOpener()
    {
        QFETCH(bool, reloadAfter);
        auto window = test::makeWindow();
        auto* column = new QVBoxLayout(window.get());
        auto* filter = new QLineEdit(window.get());
        auto* add = new QPushButton(QStringLiteral("Add"), window.get());
        auto* next = new QPushButton(QStringLiteral("Next"), window.get());
        column->addWidget(filter);
        column->addWidget(add);
        column->addWidget(next);
        AddFlow flow(window.get(), add, reloadAfter);
        QVERIFY(test::giveFocus(add));
        QTest::keyClick(add, Qt::Key_Space);
        QVERIFY(!add->isEnabled());
        QTRY_VERIFY(ModalLayer::topmost(window.get()));
        ModalLayer* layer = ModalLayer::topmost(window.get());
        TRY_FOCUS(layer->findChild<QWidget*>(QStringLiteral("name")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        test::runTask(std::move(flow.m_run));
        QVERIFY(add->isEnabled());
        TRY_FOCUS(static_cast<QWidget*>(add));
    }

    // A confirmation starts on Cancel: Enter answers no, never yes by surprise.
    void confirmationEnterIsCancel()
    {
        auto window = test::makeWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        auto task = showAppConfirm(window.get(), QStringLiteral("Delete?"), QStringLiteral("Delete"), QStringLiteral("Cancel"));
        QTRY_VERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("cancelButton"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(test::runTask(std::move(task)), false);
    }

    // The time picker: arrows step the value, Enter in a field chooses.
    void timePickerFromTheKeyboard()
    {
        auto window = test::makeWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        auto task = pickTime(window.get(), QTime(9, 30));
        ModalLayer* layer = ModalLayer::topmost(window.get());
        QVERIFY(layer);
        auto* hour = layer->findChild<QSpinBox*>(QStringLiteral("timePickerHour"));
        TRY_FOCUS(static_cast<QWidget*>(hour));
        QTest::keyClick(hour, Qt::Key_Up);
        QTest::keyClick(hour, Qt::Key_Up);
        QTest::keyClick(hour, Qt::Key_Tab);
        auto* minute = layer->findChild<QSpinBox*>(QStringLiteral("timePickerMinute"));
        TRY_FOCUS(static_cast<QWidget*>(minute));
        QTest::keyClick(minute, Qt::Key_Down);
        QTest::keyClick(minute, Qt::Key_Return);
        QCOMPARE(test::runTask(std::move(task)), std::optional<QTime>(QTime(11, 29)));
    }

    // A page rebuilt while its window is in the background gives the keyboard back to the widget
    // that had it; the focus in another page of the window is not pulled over.
    void focusKeptWithTheWindowInTheBackground()
    {
        auto window = test::makeWindow();
        auto* page = new QWidget(window.get());
        auto* other = new QWidget(window.get());
        auto* column = new QVBoxLayout(window.get());
        column->addWidget(page);
        column->addWidget(other);
        auto* first = new QLineEdit(page);
        auto* second = new QLineEdit(page);
        auto* elsewhere = new QLineEdit(other);
        auto* inPage = new QVBoxLayout(page);
        inPage->addWidget(first);
        inPage->addWidget(second);
        new QVBoxLayout(other);
        other->layout()->addWidget(elsewhere);
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        second->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(second));
        QCOMPARE(focusToKeep(page), static_cast<QWidget*>(second));

        QWidget front;
        front.show();
        front.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&front));
        QVERIFY(!window->isActiveWindow());
        QCOMPARE(focusToKeep(page), static_cast<QWidget*>(second));
        QCOMPARE(focusToKeep(other), static_cast<QWidget*>(nullptr));
    }

    // A page that rebuilds its focused row while a dialog is open over it (a live update, the
    // answer to a read the dialog's opening sent) leaves the keyboard in the dialog, and the
    // dialog hands it back to the new row when it closes, not to the one thrown away. The same
    // holds for a dialog's own content rebuilt under a second dialog.
    void focusAfterARebuildUnderADialog()
    {
        auto window = test::makeWindow();
        auto* page = new QWidget(window.get());
        auto* column = new QVBoxLayout(page);
        new QVBoxLayout(window.get());
        window->layout()->addWidget(page);
        auto* row = new QPushButton(QStringLiteral("Row"), page);
        column->addWidget(row);
        QVERIFY(test::giveFocus(row));

        auto task = pickTime(window.get(), QTime(9, 30));
        ModalLayer* layer = ModalLayer::topmost(window.get());
        QVERIFY(layer);
        auto* hour = layer->findChild<QSpinBox*>(QStringLiteral("timePickerHour"));
        TRY_FOCUS(static_cast<QWidget*>(hour));

        QCOMPARE(focusToKeep(page), static_cast<QWidget*>(row));
        delete row;
        auto* again = new QPushButton(QStringLiteral("Row"), page);
        column->addWidget(again);
        again->show();
        ModalLayer::focusAfterRebuild(page, again);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(hour));  // still typing in the dialog

        // The dialog's content rebuilt under a second dialog: the second one gives it back there.
        auto inner = pickTime(window.get(), QTime(7, 0));
        ModalLayer* second = ModalLayer::topmost(window.get());
        QVERIFY(second && second != layer);
        auto* secondHour = second->findChild<QSpinBox*>(QStringLiteral("timePickerHour"));
        TRY_FOCUS(static_cast<QWidget*>(secondHour));
        auto* minute = layer->findChild<QSpinBox*>(QStringLiteral("timePickerMinute"));
        ModalLayer::focusAfterRebuild(layer, minute);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(secondHour));
        second->closeWithoutValue();
        QCOMPARE(test::runTask(std::move(inner)), std::nullopt);
        TRY_FOCUS(static_cast<QWidget*>(minute));

        layer->closeWithoutValue();
        QCOMPARE(test::runTask(std::move(task)), std::nullopt);
        TRY_FOCUS(static_cast<QWidget*>(again));

        // The page rebuilt by what awaited the dialog, while the dialog closes.
        auto closing = pickTime(window.get(), QTime(8, 0));
        ModalLayer* last = ModalLayer::topmost(window.get());
        QVERIFY(last);
        TRY_FOCUS(last->findChild<QWidget*>(QStringLiteral("timePickerHour")));
        QPointer<QPushButton> rebuilt;
        connect(last, &QDialog::finished, page, [&] {
            QCOMPARE(focusToKeep(page), static_cast<QWidget*>(again));
            delete again;
            rebuilt = new QPushButton(QStringLiteral("Row"), page);
            column->addWidget(rebuilt);
            rebuilt->show();
            ModalLayer::focusAfterRebuild(page, rebuilt);
        });
        last->closeWithoutValue();
        QCOMPARE(test::runTask(std::move(closing)), std::nullopt);
        QVERIFY(rebuilt);
        TRY_FOCUS(static_cast<QWidget*>(rebuilt));

        // With no dialog open the new widget takes the keyboard at once.
        auto* third = new QPushButton(QStringLiteral("Row"), page);
        column->addWidget(third);
        third->show();
        ModalLayer::focusAfterRebuild(page, third);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(third));
    }
};

QTEST_MAIN(DialogKeysTest)
#include "test_dialog_keys.moc"
