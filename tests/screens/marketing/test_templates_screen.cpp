// The message template pages against the stand-in: the counts and the local filters over the
// seeded templates, the debounced search (an e-mail body is not searched), what each right shows,
// the view dialog, the editor's saves (key order, the HTML kept or rebuilt, a blank name and a
// refusal keeping the dialog), the placeholder chips, a stale load dropped, and delete.

#include "app_fixture.h"
#include "dialog_probe.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "models/json_readers.h"
#include "screens/marketing/template_form_dialog.h"
#include "screens/marketing/template_view_sheet.h"
#include "screens/marketing/templates_rules.h"
#include "screens/marketing/templates_screen.h"
#include "screens/marketing/templates_state.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/views/card_grid.h"
#include "widgets/views/load_state_view.h"
#include "widgets/views/segmented_switch.h"
#include "widgets/views/snack_bar.h"
#include "widgets/views/stat_cards_row.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace orvo;

namespace {

const QString kViewerEmail = QStringLiteral("templateview@orvo.example");
const QString kViewerPassword = QStringLiteral("templateview1234");

QStringList idsOf(const QList<QJsonObject>& rows)
{
    QStringList ids;
    for (const QJsonObject& row : rows)
        ids.append(asString(row.value("id")));
    return ids;
}

QStringList itemsOf(QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items.append(box->itemText(i));
    return items;
}

void choose(QComboBox* box, int index)
{
    box->setCurrentIndex(index);
    Q_EMIT box->activated(index);
}

}  // namespace

class TemplatesScreenTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    std::unique_ptr<QWidget> m_window;

    TemplatesScreen* shown(const QString& channel, QSize size = {1200, 800})
    {
        m_window = test::makeWindow(size);
        auto* screen = new TemplatesScreen(channel, m_window.get());
        screen->resize(m_window->size());
        screen->show();
        (void)QTest::qWaitFor([screen] { return !screen->state()->loading(); }, 5000);
        return screen;
    }

    // The editor of `row` (nothing: a new template), open.
    TemplateFormDialog* openEditor(TemplatesScreen* screen, std::optional<QJsonObject> row)
    {
        spawn(screen->edit(std::move(row)));
        ModalLayer* layer = test::awaitDialog(m_window.get());
        return layer ? layer->findChild<TemplateFormDialog*>() : nullptr;
    }

    template <typename W>
    static W* child(QWidget* parent, const char* name)
    {
        return parent->findChild<W*>(QString::fromLatin1(name));
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    void init()
    {
        test::controlOk(m_server, "templates-reset");
        QVERIFY(test::resetInEnglish(m_server));
    }
    void cleanup()
    {
        if (m_window) {
            while (ModalLayer* layer = ModalLayer::topmost(m_window.get()))
                layer->closeWithoutValue();
        }
        m_window.reset();
    }

    // One request for the whole list; the counts over all of it; the category selector lists the
    // trimmed categories with their case, and a category matches only as stored.
    void countsAndFilters()
    {
        TemplatesScreen* screen = shown("sms");
        QCOMPARE(test::sent(m_server, "GET", "/sms-templates").size(), 1);
        QVERIFY(test::sent(m_server, "GET", "/sms-templates").first().value("query").toObject().isEmpty());
        QStringList values;
        for (const StatCard& card : child<StatCardsRow>(screen, "templateStats")->cards())
            values.append(card.value);
        // 9 templates; 4 active ("1" and 1 count, a missing flag does not); Promo, promo and
        // " Promo " are one category beside Orders, Promotions and greetings.
        QCOMPARE(values.mid(0, 3), (QStringList{"9", "4", "4"}));

        auto* category = child<QComboBox>(screen, "categoryFilter");
        QCOMPARE(itemsOf(category), (QStringList{"All Categories", "Orders", "Promo", "Promotions", "greetings", "promo"}));
        choose(category, 2);
        QCOMPARE(idsOf(screen->state()->visible()), QStringList{"7"});
        QCOMPARE(screen->grid()->count(), 1);

        choose(category, 0);
        auto* status = child<QComboBox>(screen, "statusFilter");
        choose(status, 1);
        QCOMPARE(idsOf(screen->state()->visible()), (QStringList{"1", "2", "5", "6"}));
        choose(status, 2);
        QCOMPARE(idsOf(screen->state()->visible()), (QStringList{"3", "4", "7", "8", "9"}));
        QCOMPARE(test::sent(m_server, "GET", "/sms-templates").size(), 1);  // filtering asks nothing
    }

    void search_data()
    {
        QTest::addColumn<QString>("channel");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("e-mail body is not searched") << "email" << "gyumri" << QStringList{};
        QTest::newRow("e-mail subject") << "email" << " MARCH " << QStringList{"52"};
        QTest::newRow("category") << "email" << "onboard" << QStringList{"51"};
        QTest::newRow("sms content") << "sms" << "till" << QStringList{"2"};
    }
    // The search applies 300 ms after the last keystroke, trimmed and in any case.
    void search()
    {
        QFETCH(QString, channel);
        QFETCH(QString, typed);
        QFETCH(QStringList, ids);
        TemplatesScreen* screen = shown(channel);
        const int all = int(screen->state()->visible().size());
        QTest::keyClicks(child<QLineEdit>(screen, "templateSearch"), typed);
        QVERIFY(screen->state()->searchPending());
        QCOMPARE(screen->state()->visible().size(), all);
        QTRY_VERIFY(!screen->state()->searchPending());
        QCOMPARE(idsOf(screen->state()->visible()), ids);
        if (ids.isEmpty())
            QCOMPARE(screen->findChild<LoadStateView*>()->state(), LoadState::empty);
    }

    void rights_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("may");
        QTest::newRow("every right") << test::kDemoEmail << test::kDemoPassword << true;
        QTest::newRow("view only") << kViewerEmail << kViewerPassword << false;
    }
    // Without the channel's rights there is no AI or Add button, no pencil or bin on the cards,
    // and no Edit in the view.
    void rights()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(bool, may);
        QVERIFY(test::resetInEnglish(m_server, email, password));
        TemplatesScreen* screen = shown("viber");
        QCOMPARE(child<QPushButton>(screen, "aiTemplate")->isVisibleTo(screen), may);
        QCOMPARE(child<QPushButton>(screen, "addTemplate")->isVisibleTo(screen), may);
        QTRY_VERIFY(screen->grid()->cardView(0));
        QWidget* card = screen->grid()->cardView(0);
        QVERIFY(child<QToolButton>(card, "cardView"));
        QCOMPARE(child<QToolButton>(card, "cardEdit") != nullptr, may);
        QCOMPARE(child<QToolButton>(card, "cardDelete") != nullptr, may);
        spawn(screen->view(screen->state()->all().first()));
        ModalLayer* layer = test::awaitDialog(m_window.get());
        QVERIFY(layer);
        QCOMPARE(layer->findChild<QPushButton*>("editTemplate") != nullptr, may);
    }

    // The view loads the template first; its HTML shows as text, then as source; its variables
    // indented; Edit opens the editor on the loaded template.
    // View and Edit read the template before their dialog opens: pressed again meanwhile, the
    // card reads nothing more and opens no second dialog.
    void aSecondPressWhileTheReadRunsOpensOneDialog_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::newRow("view") << false;
        QTest::newRow("edit") << true;
    }
    void aSecondPressWhileTheReadRunsOpensOneDialog()
    {
        QFETCH(bool, edit);
        TemplatesScreen* screen = shown("email");
        const QJsonObject row = test::rowWithId(screen->state()->all(), 51);
        test::controlOk(m_server, "clear-requests");
        QCOMPARE(test::dialogsAfterPressingTwice(m_window.get(), [&] { spawn(edit ? screen->edit(row) : screen->view(row)); }), 1);
        QCOMPARE(test::sent(m_server, "GET", "/email-templates/51").size(), 1);
    }

    void viewDialog()
    {
        TemplatesScreen* screen = shown("email");
        test::controlOk(m_server, "clear-requests");
        spawn(screen->view(test::rowWithId(screen->state()->all(), 51)));
        ModalLayer* layer = test::awaitDialog(m_window.get());
        QVERIFY(layer);
        QCOMPARE(test::sent(m_server, "GET", "/email-templates/51").size(), 1);
        auto* html = layer->findChild<QLabel*>("htmlText");
        QCOMPARE(html->textFormat(), Qt::PlainText);
        QCOMPARE(html->text(), QStringLiteral("Dear {first_name},\nThank you for choosing Ararat Trade. Your personal "
                                              "manager will contact you shortly."));
        QCOMPARE(layer->findChild<QLabel*>("htmlHeading")->text(), QStringLiteral("Preview"));
        QTest::mouseClick(layer->findChild<QPushButton*>("htmlSwitch"), Qt::LeftButton);
        QVERIFY(html->text().startsWith(QStringLiteral("<p>Dear {first_name},</p>")));
        QCOMPARE(layer->findChild<QLabel*>("htmlHeading")->text(), QStringLiteral("HTML source"));
        QCOMPARE(layer->findChild<QLabel*>("viewVariables")->text(), QStringLiteral("{\n  \"first_name\": \"Customer\"\n}"));
        layer->findChild<QPushButton*>("editTemplate")->click();
        const auto editor = [this] {
            ModalLayer* top = ModalLayer::topmost(m_window.get());
            return top ? top->findChild<TemplateFormDialog*>() : nullptr;
        };
        QTRY_VERIFY(editor());
        QCOMPARE(editor()->findChild<QLineEdit*>("templateName")->text(), QStringLiteral("Welcome"));
    }

    // A blank name and a refusal keep the dialog with what was typed; a save sends the channel's
    // keys in order and reloads the list.
    void newTemplateSaves()
    {
        TemplatesScreen* screen = shown("sms");
        test::controlOk(m_server, "clear-requests");
        TemplateFormDialog* form = openEditor(screen, std::nullopt);
        QVERIFY(form);
        TRY_FOCUS(child<QLineEdit>(form, "templateName"));
        auto* content = child<QPlainTextEdit>(form, "templateContent");
        auto* counter = child<QLabel>(form, "segmentCounter");
        QCOMPARE(counter->text(), QStringLiteral("0 chars · 0 segments"));
        content->setPlainText(QString(160, 'a'));
        QCOMPARE(counter->text(), QStringLiteral("160 chars · 1 segment"));
        content->setPlainText(QString(161, 'a'));
        QCOMPARE(counter->text(), QStringLiteral("161 chars · 2 segments"));
        content->setPlainText(QStringLiteral(" Hi there "));

        form->submit();
        QTRY_VERIFY(child<QLabel>(form, "templateNameError")->isVisibleTo(form));
        QCOMPARE(child<QLabel>(form, "templateNameError")->text(), QStringLiteral("Required field"));

        QTest::keyClicks(child<QLineEdit>(form, "templateName"), " Reminder ");
        QTest::keyClicks(child<QLineEdit>(form, "templateCategory"), "Orders");
        child<QPlainTextEdit>(form, "templateVariables")->setPlainText(QStringLiteral("{\"a\":"));
        form->submit();
        QTRY_VERIFY(child<QLabel>(form, "varsError")->isVisibleTo(form));
        QCOMPARE(child<QLabel>(form, "varsError")->text(), QStringLiteral("Invalid JSON format for variables"));
        child<QPlainTextEdit>(form, "templateVariables")->setPlainText(QStringLiteral("5"));
        QVERIFY(!child<QLabel>(form, "varsError")->isVisibleTo(form));
        QCOMPARE(test::sent(m_server, "POST", "/sms-templates").size(), 0);

        test::plantAnswer(m_server, "/api/v1/sms-templates", {{"success", false}, {"error", "Name already used"}}, 409);
        form->submit();
        QTRY_COMPARE(child<QLabel>(form, "error")->text(), QStringLiteral("Name already used"));
        QVERIFY(ModalLayer::topmost(m_window.get()));
        QCOMPARE(child<QLineEdit>(form, "templateName")->text(), QStringLiteral(" Reminder "));
        QCOMPARE(content->toPlainText(), QStringLiteral(" Hi there "));

        form->submit();
        QTRY_VERIFY(!ModalLayer::topmost(m_window.get()));
        const QList<QJsonObject> posts = test::sent(m_server, "POST", "/sms-templates");
        QCOMPARE(posts.size(), 2);
        QCOMPARE(posts.last().value("body_text").toString(),
                 QStringLiteral(R"({"template_name":"Reminder","content":" Hi there ","category":"Orders","variables":5,"is_active":true})"));
        QTRY_COMPARE(screen->state()->all().size(), 10);
    }

    void emailHtmlBody_data()
    {
        QTest::addColumn<bool>("typeInVisual");
        QTest::newRow("untouched html sent as stored") << false;
        QTest::newRow("typed in visual: rebuilt") << true;
    }
    // Changing only the subject keeps the styled HTML byte for byte; one letter typed in the
    // visual text rebuilds it from that text.
    void emailHtmlBody()
    {
        QFETCH(bool, typeInVisual);
        TemplatesScreen* screen = shown("email");
        const QJsonObject row = test::rowWithId(screen->state()->all(), 51);
        const QString stored = row.value("body_html").toString();
        TemplateFormDialog* form = openEditor(screen, row);
        QVERIFY(form);
        auto* modes = child<SegmentedSwitch>(form, "htmlModeSwitch");
        // Through the other presentations and back without typing: nothing converted.
        modes->setCurrentIndex(1);
        QCOMPARE(child<QPlainTextEdit>(form, "htmlSource")->toPlainText(), stored);
        modes->setCurrentIndex(2);
        QCOMPARE(child<QLabel>(form, "htmlPreview")->text(), templates::stripHtml(stored));
        modes->setCurrentIndex(0);
        auto* subject = child<QLineEdit>(form, "templateSubject");
        subject->setText(QStringLiteral("Welcome, {first_name}"));
        auto* visual = child<QPlainTextEdit>(form, "htmlVisual");
        if (typeInVisual) {
            visual->setFocus();
            visual->moveCursor(QTextCursor::End);
            QTest::keyClicks(visual, "!");
        }
        form->submit();
        QTRY_VERIFY(!ModalLayer::topmost(m_window.get()));
        const QList<QJsonObject> puts = test::sent(m_server, "PUT", "/email-templates/51");
        QCOMPARE(puts.size(), 1);
        const QJsonObject body = puts.first().value("body").toObject();
        QCOMPARE(body.value("subject").toString(), QStringLiteral("Welcome, {first_name}"));
        const QString expected = typeInVisual ? templates::plainToHtml(templates::stripHtml(stored) + "!") : stored;
        QCOMPARE(body.value("body_html").toString(), expected);
        QVERIFY(puts.first().value("body_text").toString().startsWith(R"({"template_name":"Welcome","subject":)"));
    }

    // A source edit shows in the visual text.
    void sourceEditShowsInVisual()
    {
        TemplatesScreen* screen = shown("email");
        TemplateFormDialog* form = openEditor(screen, test::rowWithId(screen->state()->all(), 52));
        QVERIFY(form);
        auto* modes = child<SegmentedSwitch>(form, "htmlModeSwitch");
        modes->setCurrentIndex(1);
        auto* source = child<QPlainTextEdit>(form, "htmlSource");
        source->setPlainText(QStringLiteral("<p>New</p><p>lines</p>"));
        modes->setCurrentIndex(0);
        QCOMPARE(child<QPlainTextEdit>(form, "htmlVisual")->toPlainText(), QStringLiteral("New\nlines"));
        QVERIFY(child<QPlainTextEdit>(form, "htmlVisual")->isVisibleTo(form));
    }

    // The chips insert at the caret, over a selection, at the end of a field that never had the
    // caret, and into the subject once it had the caret last, even after it lost it.
    void placeholderChips()
    {
        TemplatesScreen* screen = shown("email");
        TemplateFormDialog* form = openEditor(screen, std::nullopt);
        QVERIFY(form);
        auto* content = child<QPlainTextEdit>(form, "templateContent");
        auto* subject = child<QLineEdit>(form, "templateSubject");
        content->setPlainText(QStringLiteral("Hello "));
        const QList<QPushButton*> chips = form->findChildren<QPushButton*>("placeholderChip");
        QCOMPARE(chips.size(), 6);
        QCOMPARE(chips.first()->text(), QStringLiteral("{first_name}"));
        chips.first()->click();  // the content never had the caret: at its end
        QCOMPARE(content->toPlainText(), QStringLiteral("Hello {first_name}"));

        subject->setFocus();
        QTRY_VERIFY(subject->hasFocus());
        subject->setText(QStringLiteral("Dear friend"));
        subject->setSelection(5, 6);
        chips.at(2)->click();  // a click on a chip leaves the caret (and the selection) where it is
        QCOMPARE(subject->text(), QStringLiteral("Dear {full_name}"));
        QCOMPARE(subject->cursorPosition(), 16);
        child<QLineEdit>(form, "templateName")->setFocus();  // the subject had the caret last
        QTRY_VERIFY(!subject->hasFocus());
        chips.at(0)->click();
        QCOMPARE(subject->text(), QStringLiteral("Dear {full_name}{first_name}"));
        QCOMPARE(content->toPlainText(), QStringLiteral("Hello {first_name}"));

        content->setFocus();
        QTRY_VERIFY(content->hasFocus());
        QTextCursor caret = content->textCursor();
        caret.setPosition(5);
        content->setTextCursor(caret);
        chips.at(3)->click();
        QCOMPARE(content->toPlainText(), QStringLiteral("Hello{company} {first_name}"));
        QCOMPARE(content->textCursor().position(), 14);
    }

    // A chip is one edit of its field: Undo takes back the chip alone, then the typing before it.
    void chipUndoesAlone_data()
    {
        QTest::addColumn<bool>("inSubject");
        QTest::newRow("body") << false;
        QTest::newRow("subject") << true;
    }
    void chipUndoesAlone()
    {
        QFETCH(bool, inSubject);
        TemplatesScreen* screen = shown("email");
        TemplateFormDialog* form = openEditor(screen, std::nullopt);
        QVERIFY(form);
        QWidget* field = inSubject ? static_cast<QWidget*>(child<QLineEdit>(form, "templateSubject"))
                                   : static_cast<QWidget*>(child<QPlainTextEdit>(form, "templateContent"));
        const auto text = [field] {
            if (auto* line = qobject_cast<QLineEdit*>(field))
                return line->text();
            return static_cast<QPlainTextEdit*>(field)->toPlainText();
        };
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClicks(field, QStringLiteral("Dear "));
        form->findChildren<QPushButton*>("placeholderChip").first()->click();
        QCOMPARE(text(), QStringLiteral("Dear {first_name}"));
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(text(), QStringLiteral("Dear "));
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(text().size() < 5);
    }

    // Only the latest load's answer is applied: an earlier one that ends later is dropped.
    void staleLoadDropped()
    {
        TemplatesScreen* screen = shown("sms");
        test::controlOk(m_server, "clear-requests");
        test::controlOk(m_server, "delay-next", {{"ms", 800}, {"path", "/sms-templates"}});
        QCoro::Task<> first = screen->state()->load();
        QTRY_COMPARE(test::sent(m_server, "GET", "/sms-templates").size(), 1);  // it took the delay
        test::controlOk(m_server, "fail-next", {{"status", 500}, {"path", "/sms-templates"},
                                                 {"body", QJsonObject{{"success", false}, {"error", "Second failed"}}}});
        test::runTask(screen->state()->load());
        QCOMPARE(screen->state()->error(), std::optional<QString>(QStringLiteral("Second failed")));
        test::runTask(std::move(first));
        QCOMPARE(screen->state()->error(), std::optional<QString>(QStringLiteral("Second failed")));
        QVERIFY(!screen->state()->loading());
        QCOMPARE(screen->findChild<LoadStateView*>()->state(), LoadState::error);
    }

    // Delete asks first; a refusal shows in the snack bar and reloads nothing; a delete reloads.
    void deleteAsksThenReloads()
    {
        TemplatesScreen* screen = shown("viber");
        const QJsonObject row = test::rowWithId(screen->state()->all(), 33);
        test::controlOk(m_server, "clear-requests");
        test::plantAnswer(m_server, "/api/v1/viber-templates/33", {{"success", false}, {"error", "Template in use"}}, 409);
        spawn(screen->remove(row));
        QVERIFY(test::awaitDialog(m_window.get()));
        test::dialogButton(m_window.get(), QStringLiteral("Delete"))->click();
        QTRY_COMPARE(SnackBarHost::of(m_window.get())->text(), QStringLiteral("Template in use"));
        QCOMPARE(test::sent(m_server, "GET", "/viber-templates").size(), 0);

        spawn(screen->remove(row));
        QTRY_VERIFY(test::dialogButton(m_window.get(), QStringLiteral("Delete")));
        test::dialogButton(m_window.get(), QStringLiteral("Delete"))->click();
        QTRY_COMPARE(screen->state()->all().size(), 2);
        QCOMPARE(test::sent(m_server, "DELETE", "/viber-templates/33").size(), 2);
    }

    // A generation shows its snack bar and reloads; the server stored the new template.
    void aiGenerationReloads()
    {
        TemplatesScreen* screen = shown("sms");
        test::controlOk(m_server, "clear-requests");
        spawn(screen->aiGenerate());
        ModalLayer* layer = test::awaitDialog(m_window.get());
        QVERIFY(layer);
        auto* tile = layer->findChild<QAbstractButton*>("aiTile_reminder");
        QVERIFY(tile);
        tile->click();
        layer->findChild<QPushButton*>("aiGenerate")->click();
        QTRY_COMPARE(SnackBarHost::of(m_window.get())->text(), QStringLiteral("Generated successfully"));
        QTRY_COMPARE(screen->state()->all().size(), 10);
        const QList<QJsonObject> posts = test::sent(m_server, "POST", "/sms-templates/generate-ai");
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().value("body_text").toString(), QStringLiteral(R"({"templateType":"reminder","additionalInfo":""})"));
    }

    // Wide, the search stands in the selectors' row as tall as they are; narrow, on its own line,
    // as tall all the same. Measured in the application's own look (last: it stays installed).
    void searchAsTallAsTheSelectors_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("wide") << 1200;
        QTest::newRow("narrow") << 360;
    }
    void searchAsTallAsTheSelectors()
    {
        QFETCH(int, width);
        applyAppTheme(QStringLiteral("light"), false);
        TemplatesScreen* screen = shown("sms", {width, 800});
        auto* search = child<QLineEdit>(screen, "templateSearch");
        auto* category = child<QComboBox>(screen, "categoryFilter");
        auto* status = child<QComboBox>(screen, "statusFilter");
        QTRY_COMPARE(search->height(), category->height());
        QCOMPARE(status->height(), category->height());
        QCOMPARE(search->geometry().top() == category->geometry().top(), width >= 1200);
    }
};

QTEST_MAIN(TemplatesScreenTest)
#include "test_templates_screen.moc"
