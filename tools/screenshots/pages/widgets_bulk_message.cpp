// The bulk message sheet over a contact list, with the stand-in's data: the SMS composer for a
// selection (a shared number, two segments, a campaign), an e-mail in HTML mode for the list's
// filters, an SMS send that partly failed, one whose outcome is unknown (and the question its Edit
// asks), and an e-mail send job while it runs and once it ended.

#include "screens.h"

#include "dev_server.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "models/contacts.h"
#include "widgets/editors/bulk_message_sheet.h"
#include "widgets/editors/bulk_message_state.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/ui_helpers.h"

#include <QJsonArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cstdio>
#include <functional>
#include <memory>

using namespace orvo;

namespace {

// Contacts of the stand-in by id, as the contact list holds them.
QList<Contact> contactsFromServer(const QList<qint64>& ids)
{
    QList<Contact> rows;
    try {
        const std::optional<QueryMap> query = QueryMap{{QStringLiteral("page"), QStringLiteral("1")},
                                                       {QStringLiteral("limit"), QStringLiteral("40")}};
        const QJsonObject answer = test::runTask(ApiClient::instance().get(QStringLiteral("/contacts"), query));
        for (const QJsonValue& row : answer.value(QLatin1String("data")).toArray()) {
            const Contact contact = Contact::fromJson(row.toObject());
            if (ids.contains(contact.id))
                rows.append(contact);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "contacts: %s\n", e.what());
    }
    return rows;
}

QJsonObject idsFilter(const QList<Contact>& rows)
{
    QJsonArray ids;
    for (const Contact& c : rows)
        ids.append(c.id);
    return {{QStringLiteral("contact_ids"), ids}};
}

std::unique_ptr<QWidget> listBehind()
{
    auto page = std::make_unique<QWidget>();
    page->setProperty("surface", QStringLiteral("page"));
    page->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(page.get());
    column->setContentsMargins(28, 24, 28, 24);
    auto* title = ui::plainLabel(i18n::tr(QStringLiteral("nav.contacts")), page.get());
    title->setProperty("textStyle", QStringLiteral("appBarTitle"));
    column->addWidget(title);
    column->addStretch(1);
    return page;
}

// Opens the sheet over a page, lets `prepare` work on it, waits `waitMs` and saves the picture.
bool shoot(const QString& dir, const QString& file, const QJsonObject& filters, const QList<Contact>& rows,
           const std::function<void(BulkMessageSheet*)>& prepare, int waitMs = 700, QSize size = screens::kWindowSize)
{
    if (!screens::signIn())
        return false;
    std::unique_ptr<QWidget> page = listBehind();
    page->resize(size);
    page->show();
    screens::settle(100);
    auto task = openBulkMessageSheet(page.get(), filters, rows);
    auto* sheet = page->findChild<BulkMessageSheet*>();
    screens::settle(500);
    if (sheet && prepare)
        prepare(sheet);
    screens::settle(waitMs);
    const bool ok = sheet && screens::save(page.get(), dir, file, size);
    screens::closeDialog(page.get(), std::move(task));
    return ok;
}

void typeInto(BulkMessageSheet* sheet, const char* name, const QString& text)
{
    if (auto* edit = sheet->findChild<QPlainTextEdit*>(QLatin1String(name))) {
        screens::focusForPicture(edit);  // where a user typing the text has it
        edit->insertPlainText(text);
    }
}

// Chooses `channel` as a user does, on the channel switch, which then holds the focus.
void chooseChannel(BulkMessageSheet* sheet, const QString& channel)
{
    sheet->state()->chooseChannel(channel);
    if (auto* channels = sheet->findChild<QWidget*>(QStringLiteral("channelSwitch")))
        screens::focusForPicture(channels);
}

// Scrolls the dialog so that the sheet's child `name` is in view.
void scrollTo(BulkMessageSheet* sheet, const char* name)
{
    screens::settle(300);  // the form has its final size
    QWidget* target = sheet->findChild<QWidget*>(QLatin1String(name));
    ModalLayer* layer = ModalLayer::enclosing(sheet);
    if (!target || !layer)
        return;
    for (QScrollArea* scroll : layer->findChildren<QScrollArea*>()) {
        if (scroll->widget() && scroll->widget()->isAncestorOf(sheet)) {
            scroll->ensureWidgetVisible(target, 0, 24);
            return;
        }
    }
}

void pressSend(BulkMessageSheet* sheet)
{
    if (auto* send = sheet->findChild<QPushButton*>(QStringLiteral("sendButton")))
        send->click();
}

}  // namespace

ORVO_SCREEN_PAGE("bulk-message-sms", [](const QString& dir, const QString& file) {
    if (!screens::signIn())
        return false;
    QList<Contact> rows = contactsFromServer({1000, 1001, 1002, 1004, 1005, 1006, 1007, 1009, 1011, 1012});
    // Two of them share one phone (a couple), one has none.
    for (Contact& c : rows) {
        if (c.id == 1004)
            c.mobile = QStringLiteral("+37491492117");
    }
    return shoot(dir, file, idsFilter(rows), rows, [](BulkMessageSheet* sheet) {
        typeInto(sheet, "bodyField",
                 QStringLiteral("Hello {first_name}! Spring sale at Ararat Trade: -15% on everything until 31 March. "
                                "Show this SMS at the till or use code SPRING15 online. Reply STOP to opt out."));
        sheet->state()->chooseCampaign(QStringLiteral("Spring sale 2025"));
        sheet->state()->setExcludeReceived(true);
    });
});

ORVO_SCREEN_PAGE("bulk-message-email-html", [](const QString& dir, const QString& file) {
    const QJsonObject filters{{QStringLiteral("contact_type"), QStringLiteral("customer")},
                              {QStringLiteral("cf"), QJsonObject{{QStringLiteral("newsletter"), true}}}};
    return shoot(
        dir, file, filters, {},
        [](BulkMessageSheet* sheet) {
            BulkMessageState* state = sheet->state();
            chooseChannel(sheet, QStringLiteral("email"));
            screens::settle(400);
            state->chooseSender(QStringLiteral("12"));
            state->setHtmlMode(true);
            state->setUseTemplate(true);
            state->chooseTemplate(QStringLiteral("51"));
            // The message, not the top of the form, is what this picture is about.
            scrollTo(sheet, "htmlPreview");
        },
        700, QSize(1440, 1000));
});

// The end of the form: Viber with its sender, a new campaign and the Send button.
ORVO_SCREEN_PAGE("bulk-message-viber", [](const QString& dir, const QString& file) {
    return shoot(dir, file, QJsonObject{{QStringLiteral("status_id"), 5}}, {}, [](BulkMessageSheet* sheet) {
        BulkMessageState* state = sheet->state();
        state->chooseChannel(QStringLiteral("viber"));
        screens::settle(400);
        state->chooseSender(QStringLiteral("21"));
        typeInto(sheet, "bodyField", QStringLiteral("Hi {first_name}! Our new collection has arrived — come and see it first."));
        state->chooseCampaign(BulkMessageState::kNewCampaign);
        state->setFieldText(BulkField::campaignName, QStringLiteral("VIP preview, April"), -1, -1);
        state->setExcludeReceived(true);
        state->setExcludeScope(QStringLiteral("any_channel"));
        scrollTo(sheet, "sendButton");
    });
});

ORVO_SCREEN_PAGE("bulk-message-sms-result", [](const QString& dir, const QString& file) {
    if (!screens::signIn())
        return false;
    const QList<Contact> rows = contactsFromServer({1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009});
    return shoot(dir, file, idsFilter(rows), rows, [](BulkMessageSheet* sheet) {
        typeInto(sheet, "bodyField", QStringLiteral("Spring sale starts today: -15% on everything."));
        pressSend(sheet);
    });
});

namespace {

// An SMS send whose answer is none of the server's: the messages may have gone out. With `ask`,
// Edit has been pressed and the question before going back to the form is open.
bool shootUncertainSend(const QString& dir, const QString& file, bool ask)
{
    if (!screens::signIn())
        return false;
    screens::server()->control(QStringLiteral("fail-next"), {{"path", "/contacts/send-bulk-sms"},
                                                             {"status", 502},
                                                             {"raw", "<html>Bad gateway</html>"}});
    const QList<Contact> rows = contactsFromServer({1000, 1001, 1002});
    return shoot(dir, file, idsFilter(rows), rows, [ask](BulkMessageSheet* sheet) {
        typeInto(sheet, "bodyField", QStringLiteral("Spring sale starts today: -15% on everything."));
        pressSend(sheet);
        if (!ask)
            return;
        screens::settle(500);
        if (auto* edit = sheet->findChild<QPushButton*>(QStringLiteral("editButton")))
            edit->click();
    });
}

}  // namespace

ORVO_SCREEN_PAGE("bulk-message-sms-uncertain", [](const QString& dir, const QString& file) {
    return shootUncertainSend(dir, file, false);
});
ORVO_SCREEN_PAGE("bulk-message-sms-uncertain-ask", [](const QString& dir, const QString& file) {
    return shootUncertainSend(dir, file, true);
});

namespace {

bool shootEmailJob(const QString& dir, const QString& file, int waitMs)
{
    if (!screens::signIn())
        return false;
    const QList<Contact> rows = contactsFromServer({1001, 1002, 1003, 1005, 1006, 1007, 1008, 1010, 1013, 1017});
    return shoot(
        dir, file, idsFilter(rows), rows,
        [](BulkMessageSheet* sheet) {
            BulkMessageState* state = sheet->state();
            state->chooseChannel(QStringLiteral("email"));
            screens::settle(400);
            state->chooseSender(QStringLiteral("12"));
            state->setFieldText(BulkField::subject, QStringLiteral("What is new in March"), -1, -1);
            state->setFieldText(BulkField::body, QStringLiteral("Dear {first_name},\nour new warehouse in Gyumri is open."), -1, -1);
            pressSend(sheet);
        },
        waitMs);
}

}  // namespace

// The first poll comes 2 s after the send: the job is then on its way.
ORVO_SCREEN_PAGE("bulk-message-email-job", [](const QString& dir, const QString& file) { return shootEmailJob(dir, file, 2600); });
ORVO_SCREEN_PAGE("bulk-message-email-job-done", [](const QString& dir, const QString& file) { return shootEmailJob(dir, file, 4800); });

// The narrowest window: the form keeps within the dialog's width.
ORVO_SCREEN_PAGE("bulk-message-email-narrow", [](const QString& dir, const QString& file) {
    if (!screens::signIn())
        return false;
    const QList<Contact> rows = contactsFromServer({1001, 1002, 1003});
    return shoot(
        dir, file, idsFilter(rows), rows,
        [](BulkMessageSheet* sheet) {
            chooseChannel(sheet, QStringLiteral("email"));
            screens::settle(400);
            sheet->state()->chooseSender(QStringLiteral("14"));
            scrollTo(sheet, "htmlToolbar");
        },
        700, QSize(360, 800));
});
