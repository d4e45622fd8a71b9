// The saving dialog form over a save call the test holds open: while a save runs every way of
// closing is refused and Save sends nothing more; a refusal keeps what was typed and shows the
// server's text (on the form's line or in the snack bar); the dialog closes once, with the
// answer's envelope, only after an accepted save; a check that fails sends nothing; the buttons
// come after the fields in Tab order; while a save runs the fields take no input, the focus
// staying where it was, so what closes the dialog is what the user saw.

#include "app_fixture.h"
#include "task_runner.h"

#include "api/api_exception.h"
#include "theme/theme.h"
#include "widgets/dialogs/dialog_header.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/saving_form_state.h"
#include "widgets/views/saving_form_view.h"
#include "widgets/views/snack_bar.h"

#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCoroSignal>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>
#include <optional>

using namespace orvo;

namespace {

// Holds a save's answer back until the test releases it; then answers with the envelope, or
// refuses with `refusal`.
class Gate : public QObject {
    Q_OBJECT
public:
    int calls = 0;
    QJsonObject lastBody;
    std::optional<QString> refusal;
    void release() { Q_EMIT released(); }

Q_SIGNALS:
    void released();
};

[[nodiscard]] QCoro::Task<QJsonObject> gatedAnswer(QPointer<Gate> gate, QJsonObject body)
{
    ++gate->calls;
    gate->lastBody = body;
    auto opened = qCoro(gate.data(), &Gate::released);
    co_await std::move(opened);
    if (gate && gate->refusal)
        throw ApiException(*gate->refusal, 409);
    co_return QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("data"), QJsonObject{{QStringLiteral("id"), 7}}}};
}

// A form of two fields; a blank name is refused at its field and nothing is sent.
class SampleForm : public SavingFormView {
public:
    SampleForm(Gate* gate, RefusalPlace place) : SavingFormView(new SavingFormState, options(place))
    {
        name = new QLineEdit(this);
        name->setObjectName(QStringLiteral("name"));
        fields()->addWidget(name);
        note = new QLineEdit(this);
        note->setObjectName(QStringLiteral("note"));
        fields()->addWidget(note);
        saveState()->setCheck([this] {
            return saveState()->checkFields(name->text().trimmed().isEmpty() ? QStringList{QStringLiteral("name")} : QStringList{});
        });
        QPointer<Gate> held(gate);
        saveState()->setSaveCall([this, held] { return gatedAnswer(held, QJsonObject{{QStringLiteral("name"), name->text()}}); });
    }

    QLineEdit* name;
    QLineEdit* note;

private:
    static SavingFormOptions options(RefusalPlace place)
    {
        SavingFormOptions look;
        look.title = QStringLiteral("Location");
        look.refusal = place;
        return look;
    }
};

enum class Route { cancel, headerClose, escape, outsideClick, requestClose };

// Tries to close `layer` the way `route` does.
void tryToClose(ModalLayer* layer, Route route)
{
    switch (route) {
    case Route::cancel:
        QTest::mouseClick(layer->findChild<QPushButton*>(QStringLiteral("cancel")), Qt::LeftButton);
        break;
    case Route::headerClose:
        QTest::mouseClick(layer->findChild<DialogHeader*>()->closeButton(), Qt::LeftButton);
        break;
    case Route::escape:
        QTest::keyClick(layer->findChild<QLineEdit*>(QStringLiteral("name")), Qt::Key_Escape);
        break;
    case Route::outsideClick:
        QTest::mouseClick(layer, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        break;
    case Route::requestClose:
        layer->requestClose();
        break;
    }
    QCoreApplication::processEvents();  // whatever the route queued has run
}

struct Opened {
    QCoro::Task<std::optional<QJsonObject>> task;
    ModalLayer* layer = nullptr;
    SampleForm* form = nullptr;
};

Opened openForm(QWidget* window, Gate* gate, RefusalPlace place = RefusalPlace::line)
{
    SampleForm* made = nullptr;
    ModalBuilder builder = [gate, place, &made](ModalLayer&) -> QWidget* { return made = new SampleForm(gate, place); };
    auto task = showSavingForm(window, std::move(builder));
    return {std::move(task), ModalLayer::topmost(window), made};
}

}  // namespace

// How the save was started, and so where the keyboard is when the user types on.
enum class Press { enterInField, ctrlEnterInField, clickSave };

Q_DECLARE_METATYPE(Route)
Q_DECLARE_METATYPE(Press)
Q_DECLARE_METATYPE(orvo::RefusalPlace)

class SavingFormTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        test::resetApp();
        applyAppTheme(QStringLiteral("light"), false);
    }

    void closeRoutesAreRefusedWhileSaving_data()
    {
        QTest::addColumn<Route>("route");
        QTest::newRow("Cancel") << Route::cancel;
        QTest::newRow("header ×") << Route::headerClose;
        QTest::newRow("Escape") << Route::escape;
        QTest::newRow("click outside") << Route::outsideClick;
        QTest::newRow("requestClose") << Route::requestClose;
    }
    // The route is refused while the save runs, a second Save sends nothing, and after the
    // refusal the same route closes the dialog without a value.
    void closeRoutesAreRefusedWhileSaving()
    {
        QFETCH(Route, route);
        auto window = test::makeWindow();
        Gate gate;
        Opened opened = openForm(window.get(), &gate);
        QVERIFY(opened.layer && opened.form);
        QTest::keyClicks(opened.form->name, QStringLiteral("Kept"));
        QTest::mouseClick(opened.form->mainButton(), Qt::LeftButton);
        QVERIFY(opened.form->saveState()->busy());
        QVERIFY(opened.form->mainButton()->isBusy());
        QVERIFY(!opened.form->cancelButton()->isEnabled());

        tryToClose(opened.layer, route);
        QVERIFY(!opened.layer->isFinished());
        QVERIFY(opened.layer->isVisible());
        if (route == Route::requestClose)
            QVERIFY(!opened.layer->requestClose());
        QTest::keyClick(opened.form->name, Qt::Key_Return);  // Enter presses Save
        opened.form->submit();
        QCOMPARE(gate.calls, 1);

        gate.refusal = QStringLiteral("Name is taken");
        gate.release();
        QTRY_VERIFY(!opened.form->saveState()->busy());
        QVERIFY(!opened.layer->isFinished());
        QCOMPARE(opened.form->name->text(), QStringLiteral("Kept"));
        QVERIFY(opened.form->refusalLine()->isVisible());
        QCOMPARE(opened.form->refusalLine()->text(), QStringLiteral("Name is taken"));
        QVERIFY(opened.form->cancelButton()->isEnabled());
        QVERIFY(opened.form->mainButton()->isEnabled());

        tryToClose(opened.layer, route);
        QCOMPARE(test::runTask(std::move(opened.task)), std::nullopt);
        QCOMPARE(gate.calls, 1);
    }

    void acceptedSaveClosesOnceWithTheEnvelope()
    {
        auto window = test::makeWindow();
        Gate gate;
        Opened opened = openForm(window.get(), &gate);
        QSignalSpy finished(opened.layer, &QDialog::finished);
        QSignalSpy saved(opened.form->saveState(), &SavingFormState::saved);
        QTest::keyClicks(opened.form->name, QStringLiteral("Depot"));
        QTest::mouseClick(opened.form->mainButton(), Qt::LeftButton);
        QTest::mouseClick(opened.form->mainButton(), Qt::LeftButton);
        gate.release();
        const std::optional<QJsonObject> answer = test::runTask(std::move(opened.task));
        QVERIFY(answer);
        QCOMPARE(answer->value(QStringLiteral("data")).toObject().value(QStringLiteral("id")).toInt(), 7);
        QCOMPARE(gate.calls, 1);
        QCOMPARE(gate.lastBody.value(QStringLiteral("name")).toString(), QStringLiteral("Depot"));
        QCOMPARE(saved.size(), 1);
        QCOMPARE(finished.size(), 1);
        QTRY_VERIFY(!ModalLayer::topmost(window.get()));
    }

    void afterSaveRunsOnlyOnceTheFormSaved_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("saved") << true;
        QTest::newRow("closed without saving") << false;
    }
    void afterSaveRunsOnlyOnceTheFormSaved()
    {
        QFETCH(bool, save);
        auto window = test::makeWindow();
        Gate gate;
        SampleForm* form = nullptr;
        ModalBuilder builder = [&gate, &form](ModalLayer&) -> QWidget* { return form = new SampleForm(&gate, RefusalPlace::line); };
        auto reloads = std::make_shared<int>(0);
        auto task = showSavingFormThen(window.get(), std::move(builder), {}, [reloads]() -> QCoro::Task<> {
            ++*reloads;
            return []() -> QCoro::Task<> { co_return; }();
        });
        QVERIFY(form);
        if (save) {
            QTest::keyClicks(form->name, QStringLiteral("Depot"));
            QTest::mouseClick(form->mainButton(), Qt::LeftButton);
            gate.release();
        } else {
            QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
        }
        test::runTask(std::move(task));
        QCOMPARE(*reloads, save ? 1 : 0);
    }

    void refusalKeepsTheInputAndShowsTheText_data()
    {
        QTest::addColumn<RefusalPlace>("place");
        QTest::newRow("on the form's line") << RefusalPlace::line;
        QTest::newRow("in the snack bar") << RefusalPlace::snackBar;
    }
    void refusalKeepsTheInputAndShowsTheText()
    {
        QFETCH(RefusalPlace, place);
        auto window = test::makeWindow();
        Gate gate;
        Opened opened = openForm(window.get(), &gate, place);
        QTest::keyClicks(opened.form->name, QStringLiteral("Gyumri"));
        QTest::keyClicks(opened.form->note, QStringLiteral("second floor"));
        gate.refusal = QStringLiteral("Location exists");
        QTest::mouseClick(opened.form->mainButton(), Qt::LeftButton);
        gate.release();
        QTRY_VERIFY(!opened.form->saveState()->busy());
        QCOMPARE(opened.form->saveState()->error(), QStringLiteral("Location exists"));
        if (place == RefusalPlace::line) {
            QCOMPARE(opened.form->refusalLine()->text(), QStringLiteral("Location exists"));
            QVERIFY(opened.form->refusalLine()->isVisible());
            QVERIFY(!SnackBarHost::of(window.get())->isShowing());
        } else {
            QVERIFY(!opened.form->refusalLine());
            QVERIFY(SnackBarHost::of(window.get())->isShowing());
            QCOMPARE(SnackBarHost::of(window.get())->text(), QStringLiteral("Location exists"));
        }
        QCOMPARE(ModalLayer::topmost(window.get()), opened.layer);
        QCOMPARE(opened.form->name->text(), QStringLiteral("Gyumri"));
        QCOMPARE(opened.form->note->text(), QStringLiteral("second floor"));

        // The next try starts clean and, accepted, closes the dialog.
        gate.refusal.reset();
        QTest::mouseClick(opened.form->mainButton(), Qt::LeftButton);
        QVERIFY(opened.form->saveState()->error().isEmpty());
        if (place == RefusalPlace::line)
            QVERIFY(!opened.form->refusalLine()->isVisible());
        gate.release();
        QVERIFY(test::runTask(std::move(opened.task)));
        QCOMPARE(gate.calls, 2);
    }

    void typingDuringTheSaveIsRefused_data()
    {
        QTest::addColumn<Press>("press");
        QTest::newRow("Enter in the field") << Press::enterInField;
        QTest::newRow("Ctrl+Enter in the field") << Press::ctrlEnterInField;
        QTest::newRow("Save clicked") << Press::clickSave;
    }
    // Typed on, clicked into, toggled or chosen while the save runs: the fields refuse it all
    // (they show as read-only), the focus stays put, and the dialog closes with what was sent,
    // which is what the fields show. Once a save was refused, they take input again.
    void typingDuringTheSaveIsRefused()
    {
        QFETCH(Press, press);
        auto window = test::makeWindow();
        Gate gate;
        Opened opened = openForm(window.get(), &gate);
        SampleForm* form = opened.form;
        auto* box = new QCheckBox(QStringLiteral("Main office"), form);
        form->fields()->addWidget(box);
        auto* kind = new QComboBox(form);
        kind->addItems({QStringLiteral("Shop"), QStringLiteral("Depot")});
        form->fields()->addWidget(kind);
        QTRY_VERIFY(box->isVisible() && kind->isVisible());
        form->name->setFocus();
        TRY_FOCUS(form->name);
        QTest::keyClicks(form->name, QStringLiteral("Abovyan"));
        switch (press) {
        case Press::enterInField:
            QTest::keyClick(form->name, Qt::Key_Return);
            break;
        case Press::ctrlEnterInField:
            QTest::keyClick(form->name, Qt::Key_Return, Qt::ControlModifier);
            break;
        case Press::clickSave:
            QTest::mouseClick(form->mainButton(), Qt::LeftButton);
            break;
        }
        QVERIFY(form->saveState()->busy());
        QCOMPARE(gate.calls, 1);
        QCOMPARE(gate.lastBody.value(QStringLiteral("name")).toString(), QStringLiteral("Abovyan"));
        if (press != Press::clickSave)
            QCOMPARE(QApplication::focusWidget(), form->name);
        QVERIFY(form->name->isReadOnly());
        QVERIFY(form->note->isReadOnly());

        // The user goes back into the field and types on, then into the other one.
        QTest::mouseClick(form->name, Qt::LeftButton);
        QTest::keyClick(form->name, Qt::Key_End);
        QTest::keyClicks(form->name, QStringLiteral(" centre"));
        QTest::keyClick(form->name, Qt::Key_Backspace);
        QTest::mouseClick(form->note, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), form->note);
        QTest::keyClicks(form->note, QStringLiteral("second floor"));
        // A check box and a list refuse the keyboard and the mouse, and keep the focus.
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Space);
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), box);
        kind->setFocus();
        QTest::keyClick(kind, Qt::Key_Down);
        QTest::mouseClick(kind, Qt::LeftButton);
        QVERIFY(!kind->view()->isVisible());
        QCOMPARE(QApplication::focusWidget(), kind);
        // Tab still moves along the form.
        QTest::keyClick(kind, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != kind);
        QCOMPARE(form->name->text(), QStringLiteral("Abovyan"));
        QCOMPARE(form->note->text(), QString());
        QVERIFY(!box->isChecked());
        QCOMPARE(kind->currentIndex(), 0);
        QVERIFY(!opened.layer->isFinished());

        // Refused: the fields take input again, and the next save sends it.
        gate.refusal = QStringLiteral("Name is taken");
        gate.release();
        QTRY_VERIFY(!form->saveState()->busy());
        QVERIFY(!form->name->isReadOnly());
        QVERIFY(!form->note->isReadOnly());
        form->name->setFocus();
        QTest::keyClick(form->name, Qt::Key_End);
        QTest::keyClicks(form->name, QStringLiteral(" 2"));
        QTest::keyClick(box, Qt::Key_Space);
        QVERIFY(box->isChecked());
        gate.refusal.reset();
        QTest::mouseClick(form->mainButton(), Qt::LeftButton);
        gate.release();
        QVERIFY(test::runTask(std::move(opened.task)));
        QCOMPARE(gate.calls, 2);
        QCOMPARE(gate.lastBody.value(QStringLiteral("name")).toString(), QStringLiteral("Abovyan 2"));
    }

    void failedCheckSendsNothing()
    {
        auto window = test::makeWindow();
        Gate gate;
        Opened opened = openForm(window.get(), &gate);
        QSignalSpy changed(opened.form->saveState(), &SavingFormState::changed);
        QTest::keyClicks(opened.form->name, QStringLiteral("   "));
        QTest::keyClick(opened.form->name, Qt::Key_Return);
        QCOMPARE(gate.calls, 0);
        QVERIFY(!opened.form->saveState()->busy());
        QCOMPARE(opened.form->saveState()->refusedFields(), QStringList{QStringLiteral("name")});
        QCOMPARE(changed.size(), 1);
        QVERIFY(!opened.layer->isFinished());
        // Without a running save the form closes as any dialog does.
        QTest::keyClick(opened.form->name, Qt::Key_Escape);
        QCOMPARE(test::runTask(std::move(opened.task)), std::nullopt);
    }

    // The frame makes its buttons before a derived form makes its fields: the form still opens
    // in its first field and Tab reaches the buttons after the last one.
    void fieldsComeBeforeTheButtons()
    {
        auto window = test::makeWindow();
        Gate gate;
        Opened opened = openForm(window.get(), &gate);
        TRY_FOCUS(opened.form->name);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        TRY_FOCUS(opened.form->note);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        TRY_FOCUS(opened.form->cancelButton());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        TRY_FOCUS(opened.form->mainButton());
        opened.layer->closeWithoutValue();
        test::runTask(std::move(opened.task));
    }

    // A fault that is no server failure still ends the save, so the dialog can be closed again.
    void unexpectedFaultEndsTheSave()
    {
        auto window = test::makeWindow();
        auto* state = new SavingFormState;
        state->setSaveCall([]() -> QCoro::Task<QJsonObject> { return []() -> QCoro::Task<QJsonObject> {
            throw std::runtime_error("broken reader");
            co_return QJsonObject();
        }(); });
        auto* form = new SavingFormView(state, {});
        auto task = showAppModal<QJsonObject>(window.get(), [form](ModalLayer&) { return form; });
        QTest::ignoreMessage(QtWarningMsg, "orvo: background task failed: broken reader");
        form->submit();
        QTRY_VERIFY(!state->busy());
        QVERIFY(!state->isSaved());
        QVERIFY(ModalLayer::topmost(window.get())->requestClose());
        QCOMPARE(test::runTask(std::move(task)), std::nullopt);
    }
};

QTEST_MAIN(SavingFormTest)
#include "test_saving_form.moc"
