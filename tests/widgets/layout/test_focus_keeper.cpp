// Keys pressed while a request is under way: the control that had the keyboard is made busy,
// disabled, hidden behind a progress view or thrown away, and the user types on. Letters, Space
// and Enter must never reach the dialog's close button, a Cancel or a Delete, and the keyboard
// comes back where it was when the work ends.

#include "app_fixture.h"
#include "task_runner.h"

#include "widgets/dialogs/modal_layer.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/layout/focus_keeper.h"
#include "widgets/views/busy_button.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

using namespace orvo;

namespace {

// A small form: a name field, then Cancel and a busy Save, in a box of their own that a progress
// view can take the place of. Cancel closes the dialog.
struct Form {
    QWidget* root = nullptr;
    QWidget* box = nullptr;
    QLineEdit* name = nullptr;
    QPushButton* cancel = nullptr;
    BusyButton* save = nullptr;
};

Form makeForm()
{
    Form f;
    f.root = new QWidget;
    f.root->setObjectName(QStringLiteral("form"));
    auto* column = new QVBoxLayout(f.root);
    f.box = new QWidget(f.root);
    f.box->setObjectName(QStringLiteral("box"));
    auto* boxColumn = new QVBoxLayout(f.box);
    f.name = new QLineEdit(f.box);
    f.name->setObjectName(QStringLiteral("name"));
    boxColumn->addWidget(f.name);
    auto* buttons = new QHBoxLayout;
    f.cancel = new QPushButton(QStringLiteral("Cancel"), f.box);
    f.cancel->setObjectName(QStringLiteral("cancel"));
    f.save = new BusyButton(QStringLiteral("Save"), 16, f.box);
    f.save->setObjectName(QStringLiteral("save"));
    buttons->addWidget(f.cancel);
    buttons->addWidget(f.save);
    boxColumn->addLayout(buttons);
    column->addWidget(f.box);
    QObject::connect(f.cancel, &QPushButton::clicked, f.root, [root = f.root] { closeDialog(root); });
    return f;
}

// Every key a user who goes on typing presses: letters, a Space, Enter on both keyboards.
const QList<Qt::Key> kTypedOn = {Qt::Key_A, Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter, Qt::Key_B, Qt::Key_Space};

}  // namespace

class FocusKeeperTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        test::resetApp();
        // As the program's root view does.
        ui::installFocusKeeper();
    }

    // In a dialog with the round close button over its corner (the control after the form in the
    // reading order, where the toolkit would hand the keyboard on).
    void busyDialogKeepsTheKeys_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("focused");
        QTest::newRow("the focused button goes busy") << "busy" << "save";
        QTest::newRow("the focused field is disabled") << "disableField" << "name";
        QTest::newRow("the box around the focused field is disabled") << "disableBox" << "name";
        QTest::newRow("the form gives way to a progress view") << "hideBox" << "save";
        QTest::newRow("the form is thrown away") << "deleteBox" << "save";
    }

    void busyDialogKeepsTheKeys()
    {
        QFETCH(QString, change);
        QFETCH(QString, focused);
        auto window = test::makeWindow();
        QVERIFY(test::activate(window.get()));
        Form form = makeForm();
        ModalBuilder builder = [root = form.root](ModalLayer&) { return root; };
        auto task = showAppModalAny(window.get(), builder, ModalOptions{});
        ModalLayer* layer = ModalLayer::topmost(window.get());
        QVERIFY(layer);
        auto* close = layer->findChild<QAbstractButton*>(QStringLiteral("modalCloseButton"));
        QVERIFY(close);
        QSignalSpy cancelled(form.cancel, &QPushButton::clicked);
        QWidget* start = form.root->findChild<QWidget*>(focused);
        QVERIFY(test::giveFocus(start));

        if (change == QLatin1String("busy")) {
            form.save->setBusy(true);
        } else if (change == QLatin1String("disableField")) {
            form.name->setEnabled(false);
        } else if (change == QLatin1String("disableBox")) {
            form.box->setEnabled(false);
        } else {
            auto* progress = new QLabel(QStringLiteral("Saving…"), form.root);
            form.root->layout()->addWidget(progress);
            if (change == QLatin1String("hideBox"))
                form.box->hide();
            else
                delete form.box;
        }
        // Somewhere inside the dialog, on no button.
        QTRY_VERIFY(QApplication::focusWidget() && layer->isAncestorOf(QApplication::focusWidget()));
        QVERIFY2(!qobject_cast<QAbstractButton*>(QApplication::focusWidget()),
                 qPrintable(QApplication::focusWidget()->objectName()));
        QVERIFY(ui::isFocusShelter(QApplication::focusWidget()));

        QVERIFY(test::pressOnFocus(kTypedOn));
        QCoreApplication::processEvents();
        QVERIFY(!layer->isFinished());
        QCOMPARE(cancelled.size(), 0);
        QVERIFY(!close->hasFocus());

        if (change == QLatin1String("busy")) {
            // The work ends: the keyboard is back on the button, and keys act again.
            form.save->setBusy(false);
            TRY_FOCUS(static_cast<QWidget*>(form.save));
            QVERIFY(!ui::isFocusShelter(form.save));
        }
        // Escape still does what the close button does.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(layer->isFinished());
        test::runTask(std::move(task));
    }

    // On a page, where the next control in the chain after Save is a Delete.
    void busyPageKeepsTheKeys_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("a busy button") << "busy";
        QTest::newRow("a plain button disabled") << "disable";
        QTest::newRow("a button hidden") << "hide";
    }

    void busyPageKeepsTheKeys()
    {
        QFETCH(QString, change);
        auto window = test::makeWindow();
        auto* page = new QWidget(window.get());
        page->setObjectName(QStringLiteral("page"));
        auto* row = new QHBoxLayout(page);
        auto* busy = new BusyButton(QStringLiteral("Save"), 16, page);
        auto* plain = new QPushButton(QStringLiteral("Send"), page);
        auto* remove = new QPushButton(QStringLiteral("Delete"), page);
        row->addWidget(busy);
        row->addWidget(plain);
        row->addWidget(remove);
        auto* column = new QVBoxLayout(window.get());
        column->addWidget(page);
        QSignalSpy deleted(remove, &QPushButton::clicked);
        QWidget* start = change == QLatin1String("busy") ? static_cast<QWidget*>(busy) : plain;
        QVERIFY(test::giveFocus(start));

        if (change == QLatin1String("busy"))
            busy->setBusy(true);
        else if (change == QLatin1String("disable"))
            plain->setEnabled(false);
        else
            plain->hide();
        QCOMPARE(QApplication::focusWidget(), page);
        QVERIFY(test::pressOnFocus(kTypedOn));
        QCOMPARE(deleted.size(), 0);

        if (change == QLatin1String("busy")) {
            busy->setBusy(false);
            TRY_FOCUS(static_cast<QWidget*>(busy));
        }
        // Tab moves on from where the keyboard waits.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(qobject_cast<QAbstractButton*>(QApplication::focusWidget()));
    }

    // Only a lost keyboard is kept: one let go on purpose stays let go, and Tab from a button that
    // hides itself once the keyboard leaves it (shown only while in use) moves on as ever.
    void focusMovedOnIsLeftAlone()
    {
        auto window = test::makeWindow();
        auto* column = new QVBoxLayout(window.get());
        auto* field = new QLineEdit(window.get());
        auto* row = new QWidget(window.get());
        auto* inRow = new QHBoxLayout(row);
        auto* onlyInUse = new QPushButton(QStringLiteral("Delete"), row);
        inRow->addWidget(onlyInUse);
        auto* next = new QLineEdit(window.get());
        column->addWidget(field);
        column->addWidget(row);
        column->addWidget(next);
        QVERIFY(test::giveFocus(field));
        field->clearFocus();
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(nullptr));

        struct HideOnLeave : QObject {
            bool eventFilter(QObject* watched, QEvent* event) override
            {
                if (event->type() == QEvent::FocusOut)
                    static_cast<QWidget*>(watched)->hide();
                return false;
            }
        } hideOnLeave;
        onlyInUse->installEventFilter(&hideOnLeave);
        QVERIFY(test::giveFocus(onlyInUse));
        QTest::keyClick(onlyInUse, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(next));
        QVERIFY(onlyInUse->isHidden());
    }
};

QTEST_MAIN(FocusKeeperTest)
#include "test_focus_keeper.moc"
