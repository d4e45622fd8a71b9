// The AI create sheet: template chips and variation lists, the prompt, and the create button
// with a callback that answers true, false or throws.

#include "app_fixture.h"
#include "task_runner.h"

#include "i18n/automation_table.h"
#include "i18n/tables.h"
#include "theme/theme.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/views/ai_create_sheet.h"

#include <QCoroSignal>

#include <QAbstractButton>
#include <QtTest>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <stdexcept>

using namespace orvo;

namespace {

// Holds the sheet's callback until the test opens it, with the answer to give.
class Gate : public QObject {
    Q_OBJECT
public:
    // The three ways the callback can end: an answer of true, an answer of false, or an exception
    // that leaves the coroutine.
    enum class Answer { created, notCreated, throws };
    Answer answer = Answer::notCreated;
    // One entry for each run of the callback, added before it waits, so a test can check the text
    // and the number of calls while the creation is still in flight.
    QStringList prompts;

    // Resumes a callback that is waiting on the signal. Set the answer first, because gated()
    // reads it as soon as it resumes. An emission with nobody waiting is not remembered.
    void open() { Q_EMIT opened(); }

Q_SIGNALS:
    void opened();
};

// The parameters are taken by value so that they live in the coroutine's own frame and still exist
// after the wait. The gate must still be alive when the wait ends, since its answer is read then.
QCoro::Task<bool> gated(QPointer<Gate> gate, QString prompt)
{
    gate->prompts << prompt;
    co_await qCoro(gate.data(), &Gate::opened);
    // The answer is read after the wait, not when the sheet calls, so a test can choose it while
    // the sheet is already busy.
    if (gate->answer == Gate::Answer::throws)
        throw std::runtime_error("disk full");
    co_return gate->answer == Gate::Answer::created;
}

// One group for each case: a single variation, several variations, and a key without a
// translation. The tests address chips and rows by index, so the order here matters: SMS is chip 1
// and promo_sms is its row 1.
QList<AiTemplateGroup> groups()
{
    return {{QStringLiteral("email"), QStringLiteral("mail"), QColor(0x3B82F6), {QStringLiteral("welcome_email")}},
            {QStringLiteral("sms"), QStringLiteral("sms"), QColor(0x10B981),
             {QStringLiteral("weekly_sms"), QStringLiteral("promo_sms"), QStringLiteral("birthday_sms")}},
            {QStringLiteral("nokey"), QStringLiteral("help"), QColor(0xEC4899), {QStringLiteral("a"), QStringLiteral("b")}}};
}

QList<QAbstractButton*> chipsOf(QWidget* sheet)
{
    return sheet->findChildren<QAbstractButton*>(QStringLiteral("templateChip"));
}

// Matches the whole visible text, so it depends on init() having applied English. It gives nullptr
// when no chip fits, as happens while a variation list stands in place of the chips.
QAbstractButton* chipNamed(QWidget* sheet, const QString& label)
{
    for (QAbstractButton* chip : chipsOf(sheet)) {
        if (chip->text() == label)
            return chip;
    }
    return nullptr;
}

}  // namespace

class AiCreateSheetTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> m_window;
    // Owned by the test class: made in init() and deleted in cleanup(), so each test starts with
    // no prompts and the answer notCreated.
    Gate* m_gate = nullptr;
    // The sheet's pending result, empty until open() runs. Moving the task out leaves the optional
    // engaged, so a test that runs the task itself must also reset this, or cleanup() would run
    // the moved-from task again.
    std::optional<QCoro::Task<std::optional<QString>>> m_shown;

    // Opens the sheet over the window; the callback waits for the gate.
    AiCreateSheet* open()
    {
        QPointer<Gate> gate = m_gate;
        // A QCoro task starts running at once, which is why the layer can be looked up straight
        // after this without turning the event loop. Emplacing also replaces a task left from an
        // earlier open().
        m_shown.emplace(showAiCreateSheet(m_window.get(), groups(), QStringLiteral("att"),
                                          [gate](QString prompt) { return gated(gate, std::move(prompt)); },
                                          QStringLiteral("Add Automation")));
        ModalLayer* layer = ModalLayer::topmost(m_window.get());
        return layer ? qobject_cast<AiCreateSheet*>(layer->content()) : nullptr;
    }

    static QPlainTextEdit* field(AiCreateSheet* sheet) { return sheet->findChild<QPlainTextEdit*>(QStringLiteral("promptField")); }
    static QPushButton* createButton(AiCreateSheet* sheet) { return sheet->findChild<QPushButton*>(QStringLiteral("createButton")); }
    static QToolButton* closeButton(AiCreateSheet* sheet) { return sheet->findChild<QToolButton*>(QStringLiteral("closeButton")); }

private Q_SLOTS:
    // Theme and language are set before the window is made. The tests compare English labels such
    // as "Create", so they rely on the language chosen here.
    void init()
    {
        test::resetApp();
        applyAppTheme(QStringLiteral("light"), false);
        i18n::detail::applyLanguage(QStringLiteral("en"));
        m_window = test::makeWindow();
        m_gate = new Gate;
    }

    // The order matters. Closing the layer lets a sheet that is still open finish, running the
    // task then collects its result, and only after that do the window and the gate go.
    void cleanup()
    {
        if (ModalLayer* layer = ModalLayer::topmost(m_window.get()))
            layer->closeWithoutValue();
        // Empty when the test has already taken the result and reset the task.
        if (m_shown) {
            test::runTask(std::move(*m_shown));
            m_shown.reset();
        }
        m_window.reset();
        delete m_gate;
    }

    void chipsShowTheirLabelAndVariationCount()
    {
        AiCreateSheet* sheet = open();
        QVERIFY(sheet);
        // Compared by position below, so this also checks that the chips keep the order of
        // groups().
        const QList<QAbstractButton*> chips = chipsOf(sheet);
        QCOMPARE(chips.size(), 3);
        QCOMPARE(chips.at(0)->text(), QStringLiteral("Email"));
        QCOMPARE(chips.at(0)->accessibleDescription(), QString());  // one variation: no count
        QCOMPARE(chips.at(1)->text(), QStringLiteral("SMS"));
        QCOMPARE(chips.at(1)->accessibleDescription(), QStringLiteral("3 »"));
        // A key no table holds shows as itself.
        QCOMPARE(chips.at(2)->text(), QStringLiteral("att.nokey"));
        QCOMPARE(sheet->findChild<QLabel*>(QStringLiteral("sheetTitle"))->text(), QStringLiteral("Add Automation"));
        QCOMPARE(field(sheet)->placeholderText(), QStringLiteral("Describe the automation…"));
        QCOMPARE(createButton(sheet)->text(), QStringLiteral("Create"));
        // Not closed by a click outside, and the frame has no close button of its own.
        QVERIFY(!ModalLayer::topmost(m_window.get())->isDismissible());
        // The layer's search also finds the sheet's buttons, which lie inside it. Equal totals
        // therefore mean that the layer adds none.
        QCOMPARE(ModalLayer::topmost(m_window.get())->findChildren<QAbstractButton*>().size(),
                 sheet->findChildren<QAbstractButton*>().size());
    }

    void aChipOfOneVariationAppliesItAtOnce()
    {
        AiCreateSheet* sheet = open();
        QTest::mouseClick(chipNamed(sheet, QStringLiteral("Email")), Qt::LeftButton);
        // The text's key is built from the sheet's prefix, the group, the variation and ".t":
        // "att", "email" and "welcome_email" give "att.email.welcome_email.t".
        const QString expected = i18n::auto2::tr2(QStringLiteral("att.email.welcome_email.t"));
        // Keeps the next comparison meaningful: if the lookup only handed back the key, the field
        // could match it while showing no real text.
        QVERIFY(expected != QStringLiteral("att.email.welcome_email.t"));
        QCOMPARE(field(sheet)->toPlainText(), expected);
        // The state holds the key of the group, not that of the variation.
        QCOMPARE(sheet->state()->selectedKey(), std::optional<QString>(QStringLiteral("email")));
        QVERIFY(!sheet->findChild<QWidget*>(QStringLiteral("variationList")));
        QCOMPARE(chipsOf(sheet).size(), 3);
    }

    void aGroupOfSeveralOpensItsListAndAVariationReplacesTypedText()
    {
        AiCreateSheet* sheet = open();
        QTest::keyClicks(field(sheet), QStringLiteral("my own words"));
        QTest::mouseClick(chipNamed(sheet, QStringLiteral("SMS")), Qt::LeftButton);
        // The list takes the place of the chips, so chips are looked up again after every switch
        // instead of being held in a variable.
        QVERIFY(chipsOf(sheet).isEmpty());
        const QList<QWidget*> rows = sheet->findChildren<QWidget*>(QStringLiteral("variationRow"));
        QCOMPARE(rows.size(), 3);
        // A variation's title stands under its bare key, its description under ".d" and the text
        // it applies under ".t".
        QCOMPARE(rows.at(1)->findChild<QLabel*>(QStringLiteral("variationTitle"))->text(),
                 i18n::auto2::tr2(QStringLiteral("att.sms.promo_sms")));
        QCOMPARE(rows.at(1)->findChild<QLabel*>(QStringLiteral("variationDescription"))->text(),
                 i18n::auto2::tr2(QStringLiteral("att.sms.promo_sms.d")));
        // Opened from the keyboard's point of view: the first row has the focus.
        QTRY_VERIFY(rows.at(0)->hasFocus());
        QCOMPARE(field(sheet)->toPlainText(), QStringLiteral("my own words"));  // nothing applied yet

        // Back to the chips, and the group's chip has the focus again.
        QTest::mouseClick(sheet->findChild<QToolButton*>(QStringLiteral("backButton")), Qt::LeftButton);
        QCOMPARE(chipsOf(sheet).size(), 3);
        QTRY_VERIFY(chipNamed(sheet, QStringLiteral("SMS"))->hasFocus());
        // Opening a group and going back chooses nothing; only applying a variation sets the key.
        QVERIFY(!sheet->state()->selectedKey());

        // Enter on the chip opens the list again; Enter on a row applies it.
        QTest::keyClick(chipNamed(sheet, QStringLiteral("SMS")), Qt::Key_Return);
        // Looked up afresh because the list has been opened a second time, and the earlier rows
        // belong to the first opening.
        QWidget* promo = sheet->findChildren<QWidget*>(QStringLiteral("variationRow")).at(1);
        QTest::keyClick(promo, Qt::Key_Return);
        // An exact match, so the typed "my own words" were replaced and not added to.
        QCOMPARE(field(sheet)->toPlainText(), i18n::auto2::tr2(QStringLiteral("att.sms.promo_sms.t")));
        QCOMPARE(sheet->state()->selectedKey(), std::optional<QString>(QStringLiteral("sms")));
        QCOMPARE(chipsOf(sheet).size(), 3);
        QTRY_VERIFY(field(sheet)->hasFocus());
    }

    void blanksSendNothing()
    {
        AiCreateSheet* sheet = open();
        QTest::keyClicks(field(sheet), QStringLiteral("  \t "));
        QTest::mouseClick(createButton(sheet), Qt::LeftButton);
        // The callback records its prompt before it waits, so an empty list proves that it was
        // never entered.
        QVERIFY(m_gate->prompts.isEmpty());
        QVERIFY(!sheet->state()->busy());
        // The button stays enabled for blank text, so the refusal happens when it is pressed.
        QVERIFY(createButton(sheet)->isEnabled());
    }

    // Both failures keep the sheet open. They differ in the alert: an answer of false stays
    // silent, while an exception puts an error dialog on top.
    void aFailedCreationKeepsTheSheetOpenWithThePrompt_data()
    {
        QTest::addColumn<Gate::Answer>("answer");
        QTest::addColumn<bool>("alert");
        QTest::newRow("the callback answers false") << Gate::Answer::notCreated << false;
        QTest::newRow("the callback throws") << Gate::Answer::throws << true;
    }

    void aFailedCreationKeepsTheSheetOpenWithThePrompt()
    {
        QFETCH(Gate::Answer, answer);
        QFETCH(bool, alert);
        AiCreateSheet* sheet = open();
        // Kept so that the topmost layer can be compared with it later, which tells whether an
        // alert was stacked over the sheet.
        ModalLayer* layer = ModalLayer::topmost(m_window.get());
        QTest::keyClicks(field(sheet), QStringLiteral("  Weekly report to the manager  "));
        QTest::mouseClick(createButton(sheet), Qt::LeftButton);
        // Only the copy handed to the callback is trimmed; the field is checked further down to
        // still hold the spaces as typed.
        QCOMPARE(m_gate->prompts, QStringList{QStringLiteral("Weekly report to the manager")});
        // In flight: both buttons disabled, the button says so.
        QVERIFY(sheet->state()->busy());
        QVERIFY(!createButton(sheet)->isEnabled());
        QVERIFY(!closeButton(sheet)->isEnabled());
        QCOMPARE(createButton(sheet)->text(), QStringLiteral("Creating…"));
        QTest::mouseClick(createButton(sheet), Qt::LeftButton);
        QCOMPARE(m_gate->prompts.size(), 1);  // one creation at a time

        // Must come before open(), since the resumed callback reads it immediately.
        m_gate->answer = answer;
        m_gate->open();
        QTRY_VERIFY(!sheet->state()->busy());
        QVERIFY(createButton(sheet)->isEnabled());
        QVERIFY(closeButton(sheet)->isEnabled());
        QCOMPARE(createButton(sheet)->text(), QStringLiteral("Create"));
        QCOMPARE(field(sheet)->toPlainText(), QStringLiteral("  Weekly report to the manager  "));
        QVERIFY(!layer->isFinished());
        ModalLayer* top = ModalLayer::topmost(m_window.get());
        QCOMPARE(top != layer, alert);
        if (alert) {
            QCOMPARE(top->findChild<QLabel*>(QStringLiteral("confirmTitle"))->text(), QStringLiteral("Error"));
            QVERIFY(top->findChild<QWidget*>(QStringLiteral("confirmMessage")));
            // cleanup() closes just the topmost layer. With the alert left open it would close
            // that one, and the sheet's task would go on waiting.
            top->closeWithoutValue();
        }
    }

    void aCreationClosesTheSheetWithTheTrimmedPrompt()
    {
        AiCreateSheet* sheet = open();
        QTRY_VERIFY(field(sheet)->hasFocus());  // typing starts in the prompt
        // Return on the still blank field sends nothing, and a line break it leaves there would be
        // trimmed from the front along with the spaces.
        QTest::keyClick(field(sheet), Qt::Key_Return);
        QTest::keyClicks(field(sheet), QStringLiteral("  Birthday SMS at 10:00 "));
        // Ctrl+Return sends the prompt from the keyboard, with the same trimming as the button.
        QTest::keyClick(field(sheet), Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(m_gate->prompts, QStringList{QStringLiteral("Birthday SMS at 10:00")});
        m_gate->answer = Gate::Answer::created;
        m_gate->open();
        QCOMPARE(test::runTask(std::move(*m_shown)), std::optional<QString>(QStringLiteral("Birthday SMS at 10:00")));
        // The result has been taken, so cleanup() must not find the task again.
        m_shown.reset();
        QTRY_VERIFY(!ModalLayer::topmost(m_window.get()));
    }

    void closingAnswersNothingAndALateAnswerIsDropped()
    {
        AiCreateSheet* sheet = open();
        QTest::keyClicks(field(sheet), QStringLiteral("Score decay"));
        QTest::mouseClick(createButton(sheet), Qt::LeftButton);
        // Closed while the callback runs (the frame's own way out): the answer changes nothing.
        ModalLayer::topmost(m_window.get())->closeWithoutValue();
        // The task ends although the callback still waits at the gate: closing the sheet does not
        // wait for the creation.
        QCOMPARE(test::runTask(std::move(*m_shown)), std::nullopt);
        m_shown.reset();
        m_gate->answer = Gate::Answer::created;
        // Lets the abandoned callback run on to its answer of true, now that the sheet has closed
        // with none.
        m_gate->open();
        QVERIFY(!ModalLayer::topmost(m_window.get()));

        // Without a request in flight the close button closes it with no answer.
        sheet = open();
        QTest::mouseClick(closeButton(sheet), Qt::LeftButton);
        QCOMPARE(test::runTask(std::move(*m_shown)), std::nullopt);
        m_shown.reset();
    }
};

// Supplies main() with an application object. The moc include after it is needed because the
// Q_OBJECT classes are declared in this .cpp.
QTEST_MAIN(AiCreateSheetTest)
#include "test_ai_create_sheet.moc"
