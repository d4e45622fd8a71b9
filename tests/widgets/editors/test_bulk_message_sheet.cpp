// The bulk message sheet driven through its widgets, over a window, against the stand-in: the
// recipients box, the channel selector by keyboard, the SMS note and the Send button, the body's
// limit, placeholders at the caret, the formatting buttons and the plain-text preview, check
// messages in the snack bar, the result with its failures and the followed e-mail job, and Close.

#include "app_fixture.h"
#include "fake_clock.h"
#include "task_runner.h"

#include "i18n/l10n.h"
#include "theme/theme.h"
#include "widgets/editors/bulk_message_sheet.h"
#include "widgets/editors/bulk_message_state.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/views/segmented_switch.h"
#include "widgets/views/snack_bar.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace orvo;

namespace {

// The contact goes through Contact::fromJson, so the rows have the shape of parsed server data.
// The id also makes the first name: id 3 becomes "P3". Without the last argument the contact has
// no e-mail address.
Contact person(qint64 id, const QString& mobile, const QString& email = QString())
{
    return Contact::fromJson({{"id", id}, {"first_name", QStringLiteral("P%1").arg(id)}, {"mobile", mobile}, {"email", email}});
}

// The ids keep the order of the rows. No rows would give an empty "contact_ids" array, which is
// not the same filter as the QJsonObject() without the key that sendButtonWaitsForRecipients
// passes.
QJsonObject idsFilter(const QList<Contact>& rows)
{
    QJsonArray ids;
    for (const Contact& c : rows)
        ids.append(c.id);
    return {{"contact_ids", ids}};
}

// Searches the whole subtree by object name and type, and returns null when nothing matches both.
// The tests use that null as proof that a view is gone. Hidden widgets are found as well, so a
// test about what is on screen has to ask isVisible() too.
template <typename T>
T* child(QWidget* root, const char* name)
{
    return root->findChild<T*>(QLatin1String(name));
}

QString text(QWidget* root, const char* name)
{
    QLabel* label = child<QLabel>(root, name);
    return label ? label->text() : QStringLiteral("<none>");
}

// The figure of a funnel row or a statistic.
QString figure(QWidget* root, const char* rowName, const char* figureName = "count")
{
    // The row is looked up first because figure names such as "count" and "figure" repeat from row
    // to row; a search from the sheet would return whichever comes first.
    QWidget* row = child<QWidget>(root, rowName);
    return row ? text(row, figureName) : QStringLiteral("<none>");
}

// Types `text` into `widget` key by key, letters beyond ASCII included.
void type(QWidget* widget, const QString& text)
{
    // The key code is Key_unknown, so the editor takes the letter from the event's text. The loop
    // goes by QChar, that is by UTF-16 unit, so a character outside the basic plane would arrive
    // as two halves.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

}  // namespace

// One server serves the whole class, while each test gets its own clock and window from init(). A
// test opens the sheet through openSheet() and leaves the closing to cleanup(), which works
// whether or not the sheet has already closed itself.
class BulkMessageSheetTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    // The state of the sheet keeps using this clock through a raw pointer, so the clock has to
    // outlive the window. Declared before m_window, it is also destroyed after it.
    std::unique_ptr<test::FakeClock> m_clock;
    std::unique_ptr<QWidget> m_window;
    // The pending task of the dialog opened by openSheet(). It stays empty in a test that opens
    // the sheet another way, and finishDialog() then has nothing to wait for.
    std::optional<QCoro::Task<std::any>> m_shown;

    // Opens a sheet on a state of the fake clock over the test window.
    BulkMessageSheet* openSheet(const QJsonObject& filters, const QList<Contact>& rows)
    {
        // The state gets the fake clock in place of a real one, so a test decides when time passes
        // by calling advance(). The pointer is handed on to the sheet and is not deleted here.
        auto* state = new BulkMessageState(filters, rows, m_clock.get());
        // The tests count on the sheet having been built by the time this call returns: the next
        // line looks it up without waiting. The lambda copies the pointer, so it does not depend
        // on this function's locals.
        m_shown = showAppModalAny(m_window.get(), [state](ModalLayer&) { return new BulkMessageSheet(state); });
        return m_window->findChild<BulkMessageSheet*>();
    }

    // Both answers have to be in: the recipients preview and the templates. An empty template list
    // counts as not settled, so waiting on this works only for a channel for which the server has
    // at least one template.
    static bool settled(const BulkMessageState* state) { return !state->previewLoading() && !state->templates().isEmpty(); }

    // Waits for the end of the dialog, whatever closed it.
    void finishDialog()
    {
        // Only the topmost layer is closed. After a test that closed the sheet itself there is
        // none, and only the task remains to be collected.
        if (ModalLayer* layer = ModalLayer::topmost(m_window.get()))
            layer->closeWithoutValue();
        if (m_shown) {
            // The task is run to its end so that the dialog's coroutine is not left suspended over
            // a window about to be destroyed. The reset() below empties the optional, so a
            // moved-from task is never run a second time.
            test::runTask(std::move(*m_shown));
            m_shown.reset();
        }
    }

private Q_SLOTS:
    // A failure here makes Qt Test skip all the test functions, as none of them can work without
    // the server.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    void init()
    {
        QVERIFY(test::resetAndSignIn(m_server));
        // The language is set for every test because uniqueRowNamesTheChannel changes it and the
        // other tests compare English texts.
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));
        applyAppTheme(QStringLiteral("light"), false);
        test::controlOk(m_server, QStringLiteral("bulk"), {{"reset", true}});
        // This destroys the clock of the previous test. By now cleanup() has already destroyed the
        // window and the sheet that pointed to it.
        m_clock = std::make_unique<test::FakeClock>();
        m_window = test::makeWindow({1000, 900});
    }

    void cleanup()
    {
        // The dialog ends before the window goes: finishDialog() looks for the layer through
        // m_window and must find it alive.
        finishDialog();
        m_window.reset();
    }

    void opensOverTheListAndClosesWithoutAValue()
    {
        // Contacts 1 and 2 share a number and contact 4 has none, so each step of the funnel has
        // its own figure: 4 in total, 3 with an address, 2 unique. The difference 3 - 2 = 1 is the
        // duplicate in the hint, which also tests the singular wording.
        const QList<Contact> rows = {person(1, "+37491000001"), person(2, "+37491000001"), person(3, "+37491000002"),
                                     person(4, "")};
        // This test goes through the opener itself, not openSheet(), so it holds the task locally
        // and has to run it to the end before it returns.
        QCoro::Task<> opened = openBulkMessageSheet(m_window.get(), idsFilter(rows), rows);
        // A QPointer turns null when the sheet is deleted, which is how the end of the test sees
        // that the sheet is gone.
        QPointer<BulkMessageSheet> sheet = m_window->findChild<BulkMessageSheet*>();
        QVERIFY(sheet);
        QCOMPARE(text(sheet, "sheetTitle"), QStringLiteral("Bulk message"));
        QCOMPARE(child<QLabel>(sheet, "sheetTitle")->textFormat(), Qt::PlainText);
        // The box appears only after the preview has been answered, hence the wait. The figures
        // below are then read at once.
        QTRY_VERIFY(child<QWidget>(sheet, "recipientsBox"));
        QCOMPARE(figure(sheet, "funnelTotal"), QStringLiteral("4"));
        QCOMPARE(figure(sheet, "funnelWithAddress"), QStringLiteral("3"));
        QCOMPARE(figure(sheet, "funnelUnique"), QStringLiteral("2"));
        QCOMPARE(text(sheet, "duplicateHint"),
                 QStringLiteral("1 contact shares a duplicate address/number — it is messaged only once."));
        QVERIFY(!child<QWidget>(sheet, "senderCombo")->isVisible());  // SMS has no sender list

        // Escape dismisses it; the opener's task ends with the sheet gone.
        QTest::keyClick(ModalLayer::topmost(m_window.get()), Qt::Key_Escape);
        // The task may end before the sheet object is deleted, so the next line waits for the
        // deletion instead of checking it at once.
        test::runTask(std::move(opened));
        QTRY_VERIFY(!sheet);
    }

    // The primary row names the channel inside the sentence of the language, as the selector
    // writes it, never as an upper-cased code in front of it.
    void uniqueRowNamesTheChannel_data()
    {
        QTest::addColumn<QString>("lang");
        // How many times Right is pressed, starting from SMS: 0 stays on SMS, 1 reaches e-mail, 2
        // reaches Viber.
        QTest::addColumn<int>("presses");
        QTest::addColumn<QString>("label");
        QTest::newRow("hy sms") << "hy" << 0 << QStringLiteral("Ուղարկման ալիքը՝ SMS");
        QTest::newRow("hy email") << "hy" << 1 << QStringLiteral("Ուղարկման ալիքը՝ Էլ. փոստ");
        QTest::newRow("ru email") << "ru" << 1 << QStringLiteral("Канал отправки: Эл. почта");
        QTest::newRow("ru viber") << "ru" << 2 << QStringLiteral("Канал отправки: Viber");
        QTest::newRow("en sms") << "en" << 0 << QStringLiteral("Will be sent via SMS");
    }
    void uniqueRowNamesTheChannel()
    {
        QFETCH(QString, lang);
        QFETCH(int, presses);
        QFETCH(QString, label);
        // The language is switched before the sheet is built, replacing the English that init()
        // has set.
        test::runTask(i18n::L10n::instance().setLanguage(lang));
        // The contact has both a number and an e-mail address, so there is one recipient whichever
        // channel the row selects.
        const QList<Contact> rows = {person(1, "+37491000001", "a@b.am")};
        BulkMessageSheet* sheet = openSheet(idsFilter(rows), rows);
        QTRY_VERIFY(settled(sheet->state()));
        auto* channels = child<SegmentedSwitch>(sheet, "channelSwitch");
        channels->setFocus();
        for (int i = 0; i < presses; ++i)
            QTest::keyClick(channels, Qt::Key_Right);
        // The row is looked up again on every call because changing the channel reloads the
        // preview and the row may be replaced or absent for a while. Without a row the list is
        // empty and the wait below goes on.
        const auto shown = [sheet] {
            QStringList labels;
            if (auto* row = sheet->findChild<QWidget*>(QStringLiteral("funnelUnique"))) {
                for (QLabel* l : row->findChildren<QLabel*>())
                    labels << l->text();
            }
            return labels;
        };
        QTRY_VERIFY2(shown().contains(label), qPrintable(shown().join(QLatin1Char('|'))));
    }

    void channelByKeyboard()
    {
        const QList<Contact> rows = {person(1, "+37491000001", "a@b.am")};
        BulkMessageSheet* sheet = openSheet(idsFilter(rows), rows);
        QTRY_VERIFY(settled(sheet->state()));
        auto* channels = child<SegmentedSwitch>(sheet, "channelSwitch");
        channels->setFocus();
        QTest::keyClick(channels, Qt::Key_Right);
        QCOMPARE(sheet->state()->channel(), QStringLiteral("email"));
        // The new channel loads its own preview and templates, so the sheet has to settle again
        // before the funnel is read.
        QTRY_VERIFY(settled(sheet->state()));
        QVERIFY(text(child<QWidget>(sheet, "funnelUnique"), "count") == QStringLiteral("1"));
        QVERIFY(child<QWidget>(sheet, "funnelUnique")->findChildren<QLabel*>().size() >= 2);
        QStringList labels;
        for (QLabel* l : child<QWidget>(sheet, "funnelUnique")->findChildren<QLabel*>())
            labels << l->text();
        QVERIFY2(labels.contains(QStringLiteral("Will be sent via Email")), qPrintable(labels.join(QLatin1Char('|'))));
        QVERIFY(child<QWidget>(sheet, "subjectField")->isVisible());
        QVERIFY(child<QWidget>(sheet, "placeholder_email")->isVisible());
        auto* senders = child<QComboBox>(sheet, "senderCombo");
        QTRY_VERIFY(senders->isVisible() && senders->count() == 8);  // three headings, five accounts
        // No sender is chosen in advance; the user has to pick one.
        QCOMPARE(senders->currentIndex(), -1);
        // The keyboard skips the headings.
        senders->setFocus();
        // From index -1 one press of Down passes the heading at index 0 and lands on the first
        // account, whose id is 3. In the check below value_or(0) makes a missing choice fail the
        // comparison.
        QTest::keyClick(senders, Qt::Key_Down);
        QCOMPARE(sheet->state()->emailAccountId().value_or(0), qint64(3));
        // Leaving e-mail hides the subject and also drops the chosen account, so the sender picked
        // above is not carried over to Viber.
        QTest::keyClick(channels, Qt::Key_Right);
        QCOMPARE(sheet->state()->channel(), QStringLiteral("viber"));
        QVERIFY(!child<QWidget>(sheet, "subjectField")->isVisible());
        QVERIFY(!sheet->state()->emailAccountId());
    }

    void smsNoteAndSendButton_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("note");
        // An empty text counts as 0 segments, not 1. The last row holds a letter beyond ASCII,
        // which is why the test types with type() and not with QTest::keyClicks.
        QTest::newRow("empty") << QString() << "0 chars · 0 segments";
        QTest::newRow("GSM") << QStringLiteral("Hello world!") << "12 chars · 1 segment";
        QTest::newRow("e acute") << QStringLiteral("abcé") << "4 chars · 1 segment (UCS-2)";
    }

    void smsNoteAndSendButton()
    {
        QFETCH(QString, typed);
        QFETCH(QString, note);
        const QList<Contact> rows = {person(1, "+37491000001"), person(2, "+37491000003")};
        BulkMessageSheet* sheet = openSheet(idsFilter(rows), rows);
        QTRY_VERIFY(settled(sheet->state()));
        auto* body = child<QPlainTextEdit>(sheet, "bodyField");
        body->setFocus();
        type(body, typed);
        QCOMPARE(sheet->state()->text(BulkField::body), typed);
        QCOMPARE(text(sheet, "smsNote"), note);
        QCOMPARE(text(sheet, "bodyCounter"), QString::number(typed.size()) + QStringLiteral("/2000"));
        auto* send = child<QPushButton>(sheet, "sendButton");
        QCOMPARE(send->text(), QStringLiteral("Send (2)"));
        // This holds for the empty row too: the button depends on the recipients, not on the text.
        QVERIFY(send->isEnabled());
    }

    void sendButtonWaitsForRecipients()
    {
        // The delay has to be set before the sheet opens, because opening it sends the preview
        // request. The 400 ms keep the loading state on screen long enough for the checks that
        // follow.
        m_server.control(QStringLiteral("delay-next"), {{"path", "/contacts/bulk-sms-preview"}, {"ms", 400}});
        // With an empty filter and no rows the sheet cannot count recipients itself. The 185
        // expected below comes from the server's preview, so the button has no figure and stays
        // disabled until that answer arrives.
        BulkMessageSheet* sheet = openSheet(QJsonObject(), {});
        auto* send = child<QPushButton>(sheet, "sendButton");
        QVERIFY(child<QWidget>(sheet, "recipientsLoading"));
        QCOMPARE(send->text(), QStringLiteral("Send"));
        QVERIFY(!send->isEnabled());
        QTRY_VERIFY(send->isEnabled());
        QCOMPARE(send->text(), QStringLiteral("Send (185)"));
        QVERIFY(!child<QWidget>(sheet, "recipientsLoading"));
    }

    void viberBodyStopsAtItsLimit()
    {
        const QList<Contact> rows = {person(1, "+37491000001")};
        BulkMessageSheet* sheet = openSheet(idsFilter(rows), rows);
        sheet->state()->chooseChannel(QStringLiteral("viber"));
        auto* body = child<QPlainTextEdit>(sheet, "bodyField");
        body->setFocus();
        // The text goes in as one insertion, as a paste does. Of 1005 characters the last 5 are
        // cut, and the field, the state and the counter must agree on 1000.
        body->insertPlainText(QString(1005, QLatin1Char('a')));
        QCOMPARE(body->toPlainText().size(), 1000);
        QCOMPARE(sheet->state()->text(BulkField::body).size(), 1000);
        QCOMPARE(text(sheet, "bodyCounter"), QStringLiteral("1000/1000"));
        QVERIFY(!child<QLabel>(sheet, "smsNote")->isVisible());
        // Back on SMS the text is kept and may grow to 2000.
        sheet->state()->chooseChannel(QStringLiteral("sms"));
        // The caret is still at the end, so the two letters are appended: 1000 + 2 = 1002, which
        // is possible only if the limit has risen with the channel.
        QTest::keyClicks(body, QStringLiteral("bc"));
        QCOMPARE(sheet->state()->text(BulkField::body).size(), 1002);
    }

    void placeholderReplacesTheSelection()
    {
        const QList<Contact> rows = {person(1, "+37491000001")};
        BulkMessageSheet* sheet = openSheet(idsFilter(rows), rows);
        auto* body = child<QPlainTextEdit>(sheet, "bodyField");
        body->setFocus();
        QTest::keyClicks(body, QStringLiteral("Hi NAME!"));
        // Select "NAME" with the keyboard.
        QTest::keyClick(body, Qt::Key_Left);
        // After eight typed characters and one Left the caret stands at 7, before "!". Four steps
        // with Shift then select positions 3 to 7, which is "NAME".
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(body, Qt::Key_Left, Qt::ShiftModifier);
        QTest::mouseClick(child<QPushButton>(sheet, "placeholder_first_name"), Qt::LeftButton);
        QCOMPARE(body->toPlainText(), QStringLiteral("Hi {first_name}!"));
        // The insertion starts at 3 and "{first_name}" is 12 characters long, so the caret ends at
        // 15, right after it. The comma typed below shows that focus and caret allow typing to go
        // on without another click.
        QCOMPARE(body->textCursor().position(), 15);
        QVERIFY(body->hasFocus());
        QTest::keyClicks(body, QStringLiteral(","));
        QCOMPARE(sheet->state()->text(BulkField::body), QStringLiteral("Hi {first_name},!"));
    }

    void formattingButtonSwitchesToHtml()
    {
        const QList<Contact> rows = {person(1, "+37491000001", "a@b.am")};
        BulkMessageSheet* sheet = openSheet(idsFilter(rows), rows);
        sheet->state()->chooseChannel(QStringLiteral("email"));
        auto* body = child<QPlainTextEdit>(sheet, "bodyField");
        body->setFocus();
        QTest::keyClicks(body, QStringLiteral("one"));
        QTest::keyClick(body, Qt::Key_Return);
        QTest::keyClicks(body, QStringLiteral("two"));
        // The first formatting button pressed turns the plain text into HTML: the text is wrapped
        // in a paragraph and the line break becomes <br>. The link is then added at the end, where
        // the caret was.
        QTest::mouseClick(child<QToolButton>(sheet, "format_link"), Qt::LeftButton);
        auto* html = child<QPlainTextEdit>(sheet, "htmlField");
        QVERIFY(html->isVisible());
        QVERIFY(!body->isVisible());
        QCOMPARE(html->toPlainText(), QStringLiteral("<p>one<br>two</p><a href=\"https://\"></a>"));
        // The converted text takes 17 characters and the opening tag of the link 19, so 36 is the
        // place between the link's two tags.
        QCOMPARE(html->textCursor().position(), 36);
        QVERIFY(html->hasFocus());
        QCOMPARE(child<SegmentedSwitch>(sheet, "htmlSwitch")->currentIndex(), 1);
        // Typed between the tags; the preview is the text, drawn as text.
        QTest::keyClicks(html, QStringLiteral("<b>site</b> & more"));
        // The preview drops the tags, keeps the text inside them and turns both <br> and the end
        // of the paragraph into line breaks. Being plain text, the label would show any leftover
        // markup literally.
        QLabel* preview = child<QLabel>(sheet, "htmlPreviewText");
        QCOMPARE(preview->textFormat(), Qt::PlainText);
        QCOMPARE(preview->text(), QStringLiteral("one\ntwo\nsite & more"));
        // Bold around a selection: the caret after the closing tag.
        html->selectAll();
        QTest::mouseClick(child<QToolButton>(sheet, "format_format_bold"), Qt::LeftButton);
        QVERIFY(html->toPlainText().startsWith(QLatin1String("<b><p>one")));
        QCOMPARE(html->textCursor().position(), int(html->toPlainText().size()));
    }

    void checkMessageShowsInTheSnackBar()
    {
        const QList<Contact> rows = {person(1, "+37491000001", "a@b.am")};
        BulkMessageSheet* sheet = openSheet(idsFilter(rows), rows);
        sheet->state()->chooseChannel(QStringLiteral("email"));
        QTRY_VERIFY(settled(sheet->state()));
        QTest::keyClicks(child<QPlainTextEdit>(sheet, "bodyField"), QStringLiteral("Hi"));
        QTest::mouseClick(child<QPushButton>(sheet, "sendButton"), Qt::LeftButton);
        // No sender has been chosen, and this message is the one shown although the subject is
        // empty too. It is there right after the click, because the check needs no answer from the
        // server.
        QCOMPARE(SnackBarHost::of(m_window.get())->text(), QStringLiteral("Please select a sender account"));
        // A failed check leaves the sheet in the compose phase with the typed text untouched.
        QCOMPARE(sheet->state()->phase(), BulkPhase::compose);
        QCOMPARE(child<QPlainTextEdit>(sheet, "bodyField")->toPlainText(), QStringLiteral("Hi"));
    }

    void templateChosenByKeyboard()
    {
        const QList<Contact> rows = {person(1, "+37491000001")};
        BulkMessageSheet* sheet = openSheet(idsFilter(rows), rows);
        QTRY_VERIFY(settled(sheet->state()));
        // The list of templates exists from the start but stays hidden until the switch is moved
        // to its second position.
        QVERIFY(!child<QWidget>(sheet, "templateCombo")->isVisible());
        auto* mode = child<SegmentedSwitch>(sheet, "templateSwitch");
        mode->setFocus();
        QTest::keyClick(mode, Qt::Key_Right);
        auto* templates = child<QComboBox>(sheet, "templateCombo");
        QVERIFY(templates->isVisible());
        // Groups in code-unit order: "Orders", "Other", "Promotions", "greetings".
        QCOMPARE(templates->itemText(0), QStringLiteral("Orders"));
        templates->setFocus();
        // Down passes the heading at index 0 and takes the first template below it. Choosing it
        // fills the body at once, with the placeholder still unreplaced.
        QTest::keyClick(templates, Qt::Key_Down);
        QCOMPARE(child<QPlainTextEdit>(sheet, "bodyField")->toPlainText(),
                 QStringLiteral("Hello {first_name}, your order is ready for pickup at Ararat Trade."));
        QCOMPARE(templates->currentText(), QStringLiteral("Order ready"));
    }

    void resultListsFailuresAndCloses()
    {
        QList<Contact> rows;
        const QStringList mobiles = {"+37491729633", "+37495986724", "+37494868751", "+37455966984"};
        // The ids and the numbers are paired by position, so the order of one list cannot change
        // without the other.
        for (int i = 0; i < mobiles.size(); ++i)
            rows << person(QList<qint64>{1000, 1003, 1008, 1001}[i], mobiles[i]);
        QPointer<BulkMessageSheet> sheet = openSheet(idsFilter(rows), rows);
        QTRY_VERIFY(settled(sheet->state()));
        QTest::keyClicks(child<QPlainTextEdit>(sheet, "bodyField"), QStringLiteral("Spring sale"));
        QTest::mouseClick(child<QPushButton>(sheet, "sendButton"), Qt::LeftButton);
        QTRY_VERIFY(child<QWidget>(sheet, "bulkResult"));
        QWidget* result = child<QWidget>(sheet, "bulkResult");
        QCOMPARE(text(result, "headline"), QStringLiteral("Delivery partially completed"));
        QCOMPARE(figure(result, "statSent", "figure"), QStringLiteral("2"));
        QCOMPARE(figure(result, "statFailed", "figure"), QStringLiteral("2"));
        QCOMPARE(figure(result, "statTotal", "figure"), QStringLiteral("4"));
        QStringList errors;
        // Each failure has a label of the same name, so all of them are collected. The comparison
        // below also fixes their order.
        for (QLabel* l : result->findChildren<QLabel*>(QStringLiteral("failureError"))) {
            QCOMPARE(l->textFormat(), Qt::PlainText);
            errors << l->text();
        }
        QCOMPARE(errors, QStringList({"Number is not in service", "Blocked by the carrier"}));
        // An SMS send is answered with its final result, so there is no job to follow, unlike in
        // emailJobProgressIsShown.
        QVERIFY(!child<QWidget>(result, "jobProgress"));
        auto* close = child<QPushButton>(result, "closeButton");
        // Focus moves to Close once the result is shown, so Space alone is enough to finish. The
        // sheet then closes itself, and cleanup() finds only the task left.
        QTRY_VERIFY(close->hasFocus());
        QTest::keyClick(close, Qt::Key_Space);
        QTRY_VERIFY(!sheet);
        QVERIFY(!ModalLayer::topmost(m_window.get()));
    }

    void refusedSendGoesBackToTheMessage()
    {
        // The status is an error, but the body is the server's own JSON with a reason. That makes
        // it a definite refusal, in contrast to the raw HTML answer in
        // uncertainSendAsksBeforeEditing.
        m_server.control(QStringLiteral("fail-next"), {{"path", "/contacts/send-bulk-sms"}, {"status", 500},
                                                      {"body", QJsonObject{{"success", false}, {"error", "Queue is down"}}}});
        const QList<Contact> rows = {person(1000, "+37491729633")};
        BulkMessageSheet* sheet = openSheet(idsFilter(rows), rows);
        QTRY_VERIFY(settled(sheet->state()));
        QTest::keyClicks(child<QPlainTextEdit>(sheet, "bodyField"), QStringLiteral("Spring sale"));
        QTest::mouseClick(child<QPushButton>(sheet, "sendButton"), Qt::LeftButton);
        QTRY_VERIFY(child<QWidget>(sheet, "editButton"));
        QCOMPARE(text(sheet, "sendError"), QStringLiteral("Queue is down"));
        QTest::mouseClick(child<QPushButton>(sheet, "editButton"), Qt::LeftButton);
        QTRY_VERIFY(!child<QWidget>(sheet, "bulkResult"));
        QCOMPARE(child<QPlainTextEdit>(sheet, "bodyField")->toPlainText(), QStringLiteral("Spring sale"));
        QVERIFY(child<QPushButton>(sheet, "sendButton")->isEnabled());
        // Refused, nothing went out: no question, and the message is there to be corrected.
        QCOMPARE(ModalLayer::topmost(m_window.get()), ModalLayer::enclosing(sheet));
        TRY_FOCUS(child<QWidget>(sheet, "bodyField"));
    }

    // Send pressed from the keyboard with the answer held: the form gives way to the sending
    // view, and the keys typed on meanwhile never close the sheet (its outcome would be lost).
    void keysWhileSendingNeverCloseTheSheet()
    {
        // The answer is held until the "release" further down, so the sending view stays up for as
        // long as the test needs it.
        m_server.control(QStringLiteral("delay-next"), {{"path", "/contacts/send-bulk-sms"}, {"hold", true}});
        const QList<Contact> rows = {person(1000, "+37491729633")};
        QPointer<BulkMessageSheet> sheet = openSheet(idsFilter(rows), rows);
        ModalLayer* layer = ModalLayer::topmost(m_window.get());
        QTRY_VERIFY(settled(sheet->state()));
        QTest::keyClicks(child<QPlainTextEdit>(sheet, "bodyField"), QStringLiteral("Spring sale"));
        auto* send = child<QPushButton>(sheet, "sendButton");
        QVERIFY(test::giveFocus(send));
        QTest::keyClick(send, Qt::Key_Space);
        QTRY_VERIFY(child<QWidget>(sheet, "bulkSending"));
        // The keys go to whatever has the focus. Space and Return would press a button, so if the
        // focus fell on the layer's close button when Send disappeared, they would close the
        // sheet.
        QVERIFY(test::pressOnFocus({Qt::Key_Space, Qt::Key_Return, Qt::Key_A, Qt::Key_Space}));
        // Anything the keys have queued gets its turn before the checks; otherwise a close that
        // was only posted would go unnoticed.
        QCoreApplication::processEvents();
        QVERIFY(sheet);
        QVERIFY(!layer->isFinished());
        QVERIFY(!layer->findChild<QWidget*>(QStringLiteral("modalCloseButton"))->hasFocus());

        m_server.control(QStringLiteral("release"));
        QTRY_VERIFY(child<QWidget>(sheet, "bulkResult"));
        TRY_FOCUS(child<QWidget>(child<QWidget>(sheet, "bulkResult"), "closeButton"));
        // Exactly one request means that the further Space and Return did not send the message
        // again.
        QCOMPARE(test::requestsTo(m_server, QStringLiteral("/api/v1/contacts/send-bulk-sms")).size(), 1);
    }

    // A send whose outcome is unknown (an answer that is none of the server's): Edit asks first,
    // naming the history of sends; declined, the outcome stays; accepted, the message is back.
    void uncertainSendAsksBeforeEditing()
    {
        // The answer is HTML and not the server's JSON, so it does not tell whether the messages
        // went out. The error text therefore carries a second line with the warning.
        m_server.control(QStringLiteral("fail-next"),
                         {{"path", "/contacts/send-bulk-sms"}, {"status", 502}, {"raw", "<html>Bad gateway</html>"}});
        const QList<Contact> rows = {person(1000, "+37491729633")};
        BulkMessageSheet* sheet = openSheet(idsFilter(rows), rows);
        ModalLayer* layer = ModalLayer::topmost(m_window.get());
        QTRY_VERIFY(settled(sheet->state()));
        QTest::keyClicks(child<QPlainTextEdit>(sheet, "bodyField"), QStringLiteral("Spring sale"));
        QTest::mouseClick(child<QPushButton>(sheet, "sendButton"), Qt::LeftButton);
        QTRY_VERIFY(child<QWidget>(sheet, "editButton"));
        QCOMPARE(text(sheet, "sendError"), QStringLiteral("Unexpected server response (HTTP 502)\nThe messages may already have "
                                                          "gone out. Check the history of bulk sends before sending again."));

        // The order matters: declining keeps the result view and its Edit button for the second
        // round, while accepting removes both.
        for (const char* answer : {"cancelButton", "confirmButton"}) {
            QTest::mouseClick(child<QPushButton>(sheet, "editButton"), Qt::LeftButton);
            // The sheet's own layer was remembered above, so any other topmost layer is the
            // question.
            QTRY_VERIFY(ModalLayer::topmost(m_window.get()) != layer);
            ModalLayer* question = ModalLayer::topmost(m_window.get());
            QVERIFY(child<QWidget>(question, "confirmMessage")->accessibleName().contains(QStringLiteral("Check the history of bulk sends first.")));
            QTest::mouseClick(child<QPushButton>(question, answer), Qt::LeftButton);
            QTRY_COMPARE(ModalLayer::topmost(m_window.get()), layer);
            if (QByteArray(answer) == "cancelButton") {
                // After declining, pending events are run first, so that a return to the form that
                // was merely queued would be caught by the next check.
                QCoreApplication::processEvents();
                QVERIFY(child<QWidget>(sheet, "bulkResult"));
            }
        }
        QTRY_VERIFY(!child<QWidget>(sheet, "bulkResult"));
        auto* body = child<QPlainTextEdit>(sheet, "bodyField");
        QCOMPARE(body->toPlainText(), QStringLiteral("Spring sale"));
        TRY_FOCUS(static_cast<QWidget*>(body));
        // Going back to the message does not send anything by itself: the count is still the one
        // request that got the 502.
        QCOMPARE(test::requestsTo(m_server, QStringLiteral("/api/v1/contacts/send-bulk-sms")).size(), 1);
    }

    void emailJobProgressIsShown()
    {
        // Neither contact has a number, only an e-mail address, so both count as recipients only
        // after the switch to e-mail.
        const QList<Contact> rows = {person(1001, "", "grace.morgan58@yandex.ru"), person(1005, "", "aleksey.morozov86@outlook.com")};
        BulkMessageSheet* sheet = openSheet(idsFilter(rows), rows);
        BulkMessageState* state = sheet->state();
        state->chooseChannel(QStringLiteral("email"));
        QTRY_VERIFY(settled(state));
        state->chooseSender(QStringLiteral("12"));
        QTest::keyClicks(child<QLineEdit>(sheet, "subjectField"), QStringLiteral("News"));
        QTest::keyClicks(child<QPlainTextEdit>(sheet, "bodyField"), QStringLiteral("Hello"));
        QTest::mouseClick(child<QPushButton>(sheet, "sendButton"), Qt::LeftButton);
        QTRY_VERIFY(child<QWidget>(sheet, "bulkResult"));
        QCOMPARE(text(sheet, "headline"), QStringLiteral("Waiting to start"));
        // The job number is read from the state, since the server assigns it. The 0 / 2 matches
        // the value and the maximum of the progress bar below.
        QCOMPARE(text(sheet, "jobCaption"), QStringLiteral("Job #%1 · 0 / 2").arg(state->jobId().value_or(0)));
        auto* progress = child<QProgressBar>(sheet, "jobProgress");
        QVERIFY(progress);
        QCOMPARE(progress->value(), 0);
        QCOMPARE(progress->maximum(), 2);

        // Each 2000 ms step of the fake clock leads to one update of the job: the first to
        // "Sending…", the second to the final result. The headline is awaited because the server's
        // answer still takes real time.
        m_clock->advance(2000);
        QTRY_COMPARE(text(sheet, "headline"), QStringLiteral("Sending…"));
        m_clock->advance(2000);
        QTRY_COMPARE(text(sheet, "headline"), QStringLiteral("Delivery partially completed"));
        QVERIFY(!child<QWidget>(sheet, "jobProgress"));
        // One failure and one sent message account for both recipients. With the job finished, the
        // progress bar is gone and the view shows the same statistics and failures as an SMS
        // result.
        QTRY_COMPARE(sheet->findChildren<QLabel*>(QStringLiteral("failureError")).size(), 1);
        QCOMPARE(figure(sheet, "statSent", "figure"), QStringLiteral("1"));
    }
};

// Provides main() with a QApplication, which the widgets need. The .moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(BulkMessageSheetTest)
#include "test_bulk_message_sheet.moc"
