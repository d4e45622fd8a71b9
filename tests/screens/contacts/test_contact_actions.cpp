// What the contact lists do with their rows: the rights per list, the row actions, the confirmed
// server actions against the stand-in (what is sent, what reloads, what a refusal leaves), the
// hand-over to the bulk message sheet, and opening a contact. The dialogs and pages are stand-ins
// that record what they were given.

#include "app_fixture.h"
#include "task_runner.h"

#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "screens/contacts/contacts_actions.h"
#include "screens/contacts/contacts_state.h"
#include "widgets/list/entity_list_state.h"

#include <QJsonArray>
#include <QtTest>

#include <memory>

using namespace orvo;
using Action = ContactRowAction;

Q_DECLARE_METATYPE(QList<ContactRowAction>)

namespace {

const QString kContacts = QStringLiteral("/api/v1/contacts");

// Finishes without waiting for anything, so an action goes straight on after its prompt. The
// answer is a copy taken when the prompt is called.
QCoro::Task<bool> answered(bool yes) { co_return yes; }
QCoro::Task<> closed() { co_return; }

// The dialogs and pages the actions open, recording what they were given.
struct Recorder {
    // The prompts read these answers when they are called. Most say yes, so a test sets only the
    // answer it is about.
    bool confirmAnswer = true;
    bool formAnswer = true;
    bool taskAnswer = true;
    bool importAnswer = true;
    // Starts as no, because yes makes viewing a contact go on to its customer page.
    bool quickViewAnswer = false;
    QStringList confirms;  // "title | message | confirm label"
    QList<ConfirmType> confirmTypes;
    QStringList snacks;
    QList<qint64> leadDetails;
    QList<qint64> customerPages;
    // Holds no contact when the form was opened to create one, and the contact when it was opened
    // to edit.
    QList<std::optional<Contact>> forms;
    QList<PickedContact> tasks;
    QList<qint64> communications;
    // Filled together with bulkRows, so the same index in both belongs to the same hand-over.
    QList<QJsonObject> bulkFilters;
    QList<QList<Contact>> bulkRows;
    QStringList imports;
    QList<qint64> quickViews;
    QList<int> exports;  // the number of rows handed over

    // The lambdas keep a pointer to this Recorder, so it must stay where it is and outlive the
    // prompts made from it.
    ContactPrompts prompts()
    {
        ContactPrompts p;
        p.confirm = [this](QString title, QString message, QString label, ConfirmType type) {
            // Joins the three texts into one, so a single comparison covers title, message and
            // button label.
            confirms.append(title + QStringLiteral(" | ") + message + QStringLiteral(" | ") + label);
            confirmTypes.append(type);
            return answered(confirmAnswer);
        };
        p.snack = [this](QString text) { snacks.append(text); };
        p.openLeadDetail = [this](qint64 id) {
            leadDetails.append(id);
            return closed();
        };
        p.openCustomerPage = [this](qint64 id) {
            customerPages.append(id);
            return closed();
        };
        p.openForm = [this](std::optional<Contact> contact) {
            forms.append(contact);
            return answered(formAnswer);
        };
        p.addTask = [this](PickedContact contact) {
            tasks.append(contact);
            return answered(taskAnswer);
        };
        // Keeps only the id; the text passed with it is not recorded.
        p.openCommunications = [this](qint64 id, QString) {
            communications.append(id);
            return closed();
        };
        // Returns no task, so openBulkMessage() is called directly, without runTask().
        p.openBulkMessage = [this](QJsonObject filters, QList<Contact> rows) {
            bulkFilters.append(filters);
            bulkRows.append(rows);
        };
        p.importCsv = [this](QString type) {
            imports.append(type);
            return answered(importAnswer);
        };
        p.quickView = [this](Contact row) {
            quickViews.append(row.id);
            return answered(quickViewAnswer);
        };
        p.exportCsv = [this](QList<Contact> rows) {
            exports.append(int(rows.size()));
            return closed();
        };
        return p;
    }
};

// Builds the expected rights from a list such as "edit,delete", which sets edit and remove. An
// empty text sets none of the six, and an unknown word is ignored, so a misspelt one reads as a
// right not given.
ContactListRights rightsOf(const QString& flags)
{
    const QStringList on = flags.split(QLatin1Char(','), Qt::SkipEmptyParts);
    ContactListRights r;
    r.create = on.contains(QStringLiteral("create"));
    r.edit = on.contains(QStringLiteral("edit"));
    r.remove = on.contains(QStringLiteral("delete"));
    r.exportCsv = on.contains(QStringLiteral("export"));
    r.import = on.contains(QStringLiteral("import"));
    r.message = on.contains(QStringLiteral("message"));
    return r;
}

// Goes through fromJson() as a stored contact does. The id, type and first name are inserted last
// and replace the same keys in raw, so raw can only add other fields.
Contact contactOf(qint64 id, const QString& type, QJsonObject raw = {})
{
    raw.insert(QStringLiteral("id"), id);
    raw.insert(QStringLiteral("contact_type"), type);
    raw.insert(QStringLiteral("first_name"), QStringLiteral("Ani"));
    return Contact::fromJson(raw);
}

// The test tables write the list of all contacts as an empty type; the state and the rights
// function take it as no type.
std::optional<QString> typeOf(const QString& type) { return type.isEmpty() ? std::nullopt : std::optional(type); }

}  // namespace

class ContactActionsTest : public QObject {
    Q_OBJECT

    test::DevServer m_server;

    // The requests of `method` to `path` under the interface since the log was emptied.
    QList<QJsonObject> sent(const QString& method, const QString& path)
    {
        QList<QJsonObject> found;
        // The log is selected by path alone, so the method is compared here to tell a POST from a
        // GET.
        for (const QJsonObject& e : test::requestsTo(m_server, QStringLiteral("/api/v1") + path))
            if (e.value(QStringLiteral("method")).toString() == method)
                found.append(e);
        return found;
    }
    // The pages of the list loaded since the log was emptied ("1", "2", ...).
    QStringList loadedPages()
    {
        // One entry per load, in the order logged: {"2"} means page 2 was fetched exactly once,
        // and an empty list means no load at all.
        QStringList pages;
        for (const QJsonObject& e : sent(QStringLiteral("GET"), QStringLiteral("/contacts")))
            pages.append(e.value(QStringLiteral("query")).toObject().value(QStringLiteral("page")).toString());
        return pages;
    }
    // A list of `type` showing `page`, its load settled and the request log emptied.
    std::unique_ptr<ContactsState> openList(const QString& type, int page = 1)
    {
        // The state is owned by the caller and must outlive the ContactActions, which is given
        // only a plain pointer to it.
        auto state = std::make_unique<ContactsState>(typeOf(type));
        state->open();
        // QTRY_VERIFY leaves its function with a bare return, which does not compile where a value
        // is returned, so it sits in a void lambda. A failure leaves only the lambda, and
        // openList() goes on.
        [&] { QTRY_VERIFY(!state->list()->loading() && !state->rows().isEmpty()); }();
        if (page > 1) {
            state->list()->goToPage(page);
            // Both conditions are needed: the page number tells that the move took place, and the
            // end of loading that its rows have arrived.
            [&] { QTRY_VERIFY(!state->list()->loading() && state->list()->page() == page); }();
        }
        // Has to come last, or the loads made while opening would count as reloads by the action
        // under test.
        test::controlOk(m_server, QStringLiteral("clear-requests"));
        return state;
    }
    // The first row of the page shown whose type is `type`.
    static Contact rowOfType(const ContactsState& state, const QString& type)
    {
        for (const Contact& c : state.rows())
            if (c.contactType == type)
                return c;
        // With no match an empty contact is returned; tests that need a real row check that its id
        // is above zero.
        return {};
    }
    // Waits for the reload that an action started to end.
    void settle(const ContactsState& state) { QTRY_VERIFY(!state.list()->loading()); }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    void init()
    {
        QVERIFY(test::resetAndSignIn(m_server));
        // Confirmations and snacks are compared as English text.
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));
        // Called on the class, not on a state: the page size outlives a single list, so one test's
        // choice could otherwise change how many rows the next one sees.
        ContactsState::resetPageSizeForTesting();
    }

    // ----- rights and row actions -----------------------------------------------------------------

    void rightsFollowTheList_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("granted");
        QTest::addColumn<QString>("expected");
        // Holds leads.import, which no list is expected to honour, and the two shared rights for
        // export and message.
        const QStringList leads{"leads.create", "leads.edit", "leads.delete", "leads.import", "contacts.export",
                                "contacts.send_message"};
        const QStringList customers{"customers.create", "customers.edit", "customers.delete", "customers.import"};
        const QStringList all{"contacts.create", "contacts.edit", "contacts.delete", "contacts.import"};
        // The import right is granted here and still missing from the expected rights.
        QTest::newRow("lead list never imports") << "lead" << leads << "create,edit,delete,export,message";
        QTest::newRow("lead list ignores the general rights") << "lead" << all << "";
        QTest::newRow("customer list") << "customer" << customers << "create,edit,delete,import";
        // Of the six rights granted only the two shared ones count, because the rest are named for
        // leads.
        QTest::newRow("customer list ignores lead rights") << "customer" << leads << "export,message";
        // Only the list without a type reads the general contacts rights; the lead list above gets
        // nothing from the same grants.
        QTest::newRow("all contacts") << "" << all << "create,edit,delete,import";
        QTest::newRow("all contacts ignores the type rights") << "" << customers << "";
        QTest::newRow("export and message are shared") << "customer" << QStringList{"contacts.export", "contacts.send_message"}
                                                       << "export,message";
        QTest::newRow("nothing granted") << "" << QStringList{} << "";
    }

    void rightsFollowTheList()
    {
        QFETCH(QString, type);
        QFETCH(QStringList, granted);
        QFETCH(QString, expected);
        const ContactListRights rights =
            contactListRights(typeOf(type), [&granted](const QString& p) { return granted.contains(p); });
        // Compares the whole set, so a right given by mistake fails the test just like a missing
        // one.
        QCOMPARE(rights, rightsOf(expected));
    }

    void rowActionsFollowListTypeAndRights_data()
    {
        QTest::addColumn<bool>("customerList");
        QTest::addColumn<QString>("rowType");
        QTest::addColumn<QString>("rights");
        // QFETCH can carry a list of actions because of the metatype declaration near the top.
        QTest::addColumn<QList<ContactRowAction>>("expected");
        // These three are expected in every row below, even where no right is given.
        const QList<Action> base{Action::communications, Action::view, Action::addTask};
        // With both rights a lead gets the three base actions, then edit, convert and remove, in
        // that order.
        QTest::newRow("lead, edit and delete") << false << "lead" << "edit,delete"
                                               << (base + QList<Action>{Action::edit, Action::convert, Action::remove});
        // The row's own type decides between convert and revert, even on a list that mixes both.
        QTest::newRow("customer row on the all list") << false << "customer" << "edit"
                                                      << (base + QList<Action>{Action::edit, Action::revert});
        // Profile comes first because the list is the customer list; the customer row above, on
        // the list of all, does not get it.
        QTest::newRow("customer list leads with Profile") << true << "customer" << "edit,delete"
            << (QList<Action>{Action::profile} + base + QList<Action>{Action::edit, Action::revert, Action::remove});
        // One edit right governs edit, convert and revert together, so without it only remove
        // follows the base.
        QTest::newRow("no edit: no edit, convert or revert") << false << "lead" << "delete"
                                                              << (base + QList<Action>{Action::remove});
        QTest::newRow("customer list without rights") << true << "customer" << ""
                                                      << (QList<Action>{Action::profile} + base);
    }

    void rowActionsFollowListTypeAndRights()
    {
        QFETCH(bool, customerList);
        QFETCH(QString, rowType);
        QFETCH(QString, rights);
        QFETCH(QList<ContactRowAction>, expected);
        QCOMPARE(contactRowActions(contactOf(7, rowType), customerList, rightsOf(rights)), expected);
    }

    void communicationsBadgeAddsBothCounts_data()
    {
        QTest::addColumn<QJsonObject>("raw");
        QTest::addColumn<qint64>("count");
        QTest::newRow("absent") << QJsonObject{} << qint64(0);
        // The counts may arrive as a number or as text: 2 and "3" add up to 5.
        QTest::newRow("two and three") << QJsonObject{{"communications_count", 2}, {"social_messages_count", "3"}}
                                       << qint64(5);
        // A missing count is taken as zero, so the other one stands alone.
        QTest::newRow("one side only") << QJsonObject{{"social_messages_count", 4}} << qint64(4);
    }

    void communicationsBadgeAddsBothCounts()
    {
        QFETCH(QJsonObject, raw);
        QFETCH(qint64, count);
        QCOMPARE(communicationsCount(contactOf(1, QStringLiteral("lead"), raw)), count);
    }

    void selectionBarNeedsMessageOrDeleteRight_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("shown");
        QTest::newRow("every right") << test::kDemoEmail << test::kDemoPassword << true;
        // This account can open the lead list but holds neither of the two rights, so selecting a
        // row must not bring up the bar.
        QTest::newRow("lead editor: neither") << "leadedit@orvo.example" << "leadedit1234" << false;
    }

    void selectionBarNeedsMessageOrDeleteRight()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(bool, shown);
        // Signs in again with the row's account, in place of the one init() used.
        QVERIFY(test::resetAndSignIn(m_server, email, password));
        auto state = openList(QStringLiteral("lead"));
        Recorder recorder;
        ContactActions actions(state.get(), recorder.prompts());
        QVERIFY(!actions.showsSelectionBar());  // nothing selected
        state->list()->setRowSelected(state->rows().first().id, true);
        QCOMPARE(actions.showsSelectionBar(), shown);
        // The text counts the selection whether or not the bar may be shown.
        QCOMPARE(actions.selectionText(), QStringLiteral("1 selected"));
        actions.cancelSelection();
        QVERIFY(state->list()->selectedIds().isEmpty());
    }

    // ----- confirmed server actions ---------------------------------------------------------------

    void cancellingSendsNothing_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("delete") << "delete";
        QTest::newRow("convert") << "convert";
        QTest::newRow("revert") << "revert";
        QTest::newRow("bulk delete") << "bulk";
    }

    // Runs each action with the confirmation refused. The last branch takes any other word, so a
    // misspelt action in the table would run the bulk delete.
    void cancellingSendsNothing()
    {
        QFETCH(QString, action);
        auto state = openList(QString());
        Recorder recorder;
        recorder.confirmAnswer = false;
        ContactActions actions(state.get(), recorder.prompts());
        const Contact row = state->rows().first();
        // The row is selected for all four actions: the bulk delete needs a selection, and the
        // others must leave it as it was.
        state->list()->setRowSelected(row.id, true);
        if (action == u"delete")
            test::runTask(actions.deleteContact(row));
        else if (action == u"convert")
            test::runTask(actions.convertContact(row));
        else if (action == u"revert")
            test::runTask(actions.revertContact(row));
        else
            test::runTask(actions.bulkDelete());
        // Shows that the action got as far as asking, so the empty log below is the effect of the
        // refused answer.
        QCOMPARE(recorder.confirms.size(), 1);
        QVERIFY(!state->list()->loading());
        // The log is read after the actions ended: a request sent would stand in it by now.
        QCOMPARE(test::requestLog(m_server).size(), 0);
        QVERIFY(recorder.snacks.isEmpty());
        QCOMPARE(state->list()->selectedIds().values(), QList<qint64>{row.id});
    }

    void confirmedChangeSendsNoBodyAndReloadsThePageShown_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("rowType");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("snack");
        // The step is also the last part of the path, as in /contacts/<id>/convert, so one column
        // serves both the choice of action and the request looked up.
        QTest::newRow("convert") << "convert" << "lead"
                                 << "Convert to customer? | The lead will become a customer. Continue? | Confirm"
                                 << "Converted to customer";
        QTest::newRow("revert") << "revert" << "customer"
                                << "Revert to lead? | The customer will become a lead again. Continue? | Confirm"
                                << "Reverted to lead";
    }

    void confirmedChangeSendsNoBodyAndReloadsThePageShown()
    {
        QFETCH(QString, step);
        QFETCH(QString, rowType);
        QFETCH(QString, confirm);
        QFETCH(QString, snack);
        // Starts on page 2, so that reloading the page shown can be told from going back to page
        // 1.
        auto state = openList(QString(), 2);
        Recorder recorder;
        ContactActions actions(state.get(), recorder.prompts());
        const Contact row = rowOfType(*state, rowType);
        // Page 2 must hold a row of the wanted type; without one the action would run on an empty
        // contact.
        QVERIFY(row.id > 0);
        if (step == u"convert")
            test::runTask(actions.convertContact(row));
        else
            test::runTask(actions.revertContact(row));
        QCOMPARE(recorder.confirms, QStringList{confirm});
        // Changing the type asks in the info style, while deleting asks in the danger style.
        QCOMPARE(recorder.confirmTypes, QList<ConfirmType>{ConfirmType::info});
        const QList<QJsonObject> posts = sent(QStringLiteral("POST"), QStringLiteral("/contacts/%1/%2").arg(row.id).arg(step));
        QCOMPARE(posts.size(), 1);
        // No body at all (the stand-in refuses a revert that carries one).
        QVERIFY(!posts.first().contains(QStringLiteral("body")));
        QCOMPARE(recorder.snacks, QStringList{snack});
        // The reload may still be running when the action ends, so the log is read only after
        // loading has stopped.
        settle(*state);
        QCOMPARE(loadedPages(), QStringList{"2"});
    }

    void confirmedDeleteReloadsThePageShownAndKeepsTheSelection()
    {
        auto state = openList(QString(), 2);
        Recorder recorder;
        ContactActions actions(state.get(), recorder.prompts());
        const Contact row = state->rows().at(1);
        // A different row from the one deleted, so its selection has to survive both the deletion
        // and the reload.
        const qint64 other = state->rows().at(3).id;
        state->list()->setRowSelected(other, true);
        test::runTask(actions.deleteContact(row));
        // The confirmation names the contact by its full name.
        QCOMPARE(recorder.confirms, QStringList{QStringLiteral("Delete? | ") + row.fullName() + QStringLiteral(" | Delete")});
        QCOMPARE(recorder.confirmTypes, QList<ConfirmType>{ConfirmType::danger});
        QCOMPARE(sent(QStringLiteral("DELETE"), QStringLiteral("/contacts/%1").arg(row.id)).size(), 1);
        // A successful delete is silent, unlike convert and revert, which report the change.
        QVERIFY(recorder.snacks.isEmpty());
        settle(*state);
        QCOMPARE(loadedPages(), QStringList{"2"});
        for (const Contact& c : state->rows())
            QVERIFY(c.id != row.id);
        QCOMPARE(state->list()->selectedIds().values(), QList<qint64>{other});
    }

    void refusalShowsTheMessageAndKeepsEverything_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("rowType");
        QTest::newRow("delete a lead") << "delete" << "lead";
        QTest::newRow("revert a customer") << "revert" << "customer";
        QTest::newRow("bulk delete") << "bulk" << "lead";
    }

    void refusalShowsTheMessageAndKeepsEverything()
    {
        QFETCH(QString, action);
        QFETCH(QString, rowType);
        // May edit leads, may delete nothing and may not touch customers.
        QVERIFY(test::resetAndSignIn(m_server, QStringLiteral("leadedit@orvo.example"), QStringLiteral("leadedit1234")));
        // The list of all contacts is used because the table needs both a lead and a customer row.
        auto state = openList(QString());
        Recorder recorder;
        ContactActions actions(state.get(), recorder.prompts());
        const Contact row = rowOfType(*state, rowType);
        // The order matters: the selected ids are compared with this list at the end, as a
        // sequence.
        const QList<qint64> before{row.id, state->rows().last().id};
        for (const qint64 id : before)
            state->list()->setRowSelected(id, true);
        if (action == u"delete")
            test::runTask(actions.deleteContact(row));
        else if (action == u"revert")
            test::runTask(actions.revertContact(row));
        else
            test::runTask(actions.bulkDelete());
        // The confirmation was answered with yes, so the message comes from the server's refusal
        // and is the only snack.
        QCOMPARE(recorder.snacks, QStringList{QStringLiteral("You do not have permission to do this")});
        QVERIFY(!state->list()->loading());
        // A refused action must not reload, or the rows could change although nothing was done.
        QVERIFY(loadedPages().isEmpty());
        QCOMPARE(state->list()->selectedIds().values(), before);
        QCOMPARE(rowOfType(*state, rowType).id, row.id);
    }

    void bulkDeleteSendsIdsInSelectionOrderThenLoadsPageOne()
    {
        auto state = openList(QString());
        // Copied before the page changes, since rows() holds only the page shown.
        const QList<Contact> first = state->rows();
        state->list()->goToPage(2);
        QTRY_VERIFY(!state->list()->loading() && state->list()->page() == 2);
        const qint64 fromPage2 = state->rows().at(4).id;
        // Row 6 of page 1, then row 4 of page 2, then row 2 of page 1: an order that follows
        // neither the pages nor the rows, so only the order of selection can produce it.
        const QList<qint64> order{first.at(6).id, fromPage2, first.at(2).id};
        state->list()->setRowSelected(first.at(6).id, true);
        state->list()->setRowSelected(fromPage2, true);
        state->list()->setRowSelected(first.at(2).id, true);
        // openList() emptied the log before the move to page 2, so that load has to be cleared as
        // well.
        test::controlOk(m_server, QStringLiteral("clear-requests"));
        Recorder recorder;
        ContactActions actions(state.get(), recorder.prompts());
        test::runTask(actions.bulkDelete());
        // The count covers the selection on both pages, not just the rows in view.
        QCOMPARE(recorder.confirms, QStringList{"Delete the selected contacts? | 3 selected | Delete"});
        const QList<QJsonObject> posts = sent(QStringLiteral("POST"), QStringLiteral("/contacts/bulk-delete"));
        QCOMPARE(posts.size(), 1);
        QJsonArray ids;
        for (const qint64 id : order)
            ids.append(id);
        // The whole body is compared, so nothing but the ids may be sent with them.
        QCOMPARE(posts.first().value(QStringLiteral("body")).toObject(), (QJsonObject{{"ids", ids}}));
        QVERIFY(state->list()->selectedIds().isEmpty());
        QVERIFY(!state->list()->loading());  // the bulk delete awaited page 1
        QCOMPARE(loadedPages(), QStringList{"1"});
        // The list was on page 2, so both its page number and the load must have gone back to 1.
        QCOMPARE(state->list()->page(), 1);
        for (const Contact& c : state->rows())
            QVERIFY(!order.contains(c.id));
    }

    // ----- hand-overs -----------------------------------------------------------------------------

    void bulkMessageGetsEverySelectedContactAcrossPages()
    {
        auto state = openList(QStringLiteral("lead"));
        const QList<Contact> first = state->rows();
        // Row 1 is selected before row 0, so handing the rows over in list order would fail.
        state->list()->setRowSelected(first.at(1).id, true);
        state->list()->setRowSelected(first.at(0).id, true);
        state->list()->goToPage(2);
        QTRY_VERIFY(!state->list()->loading() && state->list()->page() == 2);
        const Contact onPage2 = state->rows().at(3);
        state->list()->setRowSelected(onPage2.id, true);
        Recorder recorder;
        ContactActions actions(state.get(), recorder.prompts());
        actions.openBulkMessage();
        QCOMPARE(recorder.bulkFilters.size(), 1);
        const QList<qint64> order{first.at(1).id, first.at(0).id, onPage2.id};
        QJsonArray ids;
        for (const qint64 id : order)
            ids.append(id);
        // With a selection the filters hold only the ids; the list's type and other filters are
        // left out.
        QCOMPARE(recorder.bulkFilters.first(), (QJsonObject{{"contact_ids", ids}}));
        // Two of the three contacts are on page 1, which is no longer shown, so the state has to
        // keep selected contacts when the page changes.
        QList<qint64> handed;
        for (const Contact& c : recorder.bulkRows.first())
            handed.append(c.id);
        QCOMPARE(handed, order);
        // The contact from the earlier page arrives with its name, not as a bare id.
        QCOMPARE(recorder.bulkRows.first().first().fullName(), first.at(1).fullName());
    }

    void bulkMessageWithoutSelectionGetsTheFilterMap()
    {
        auto state = openList(QStringLiteral("lead"));
        // openList() waits only for the rows; the field definitions can arrive later and are
        // needed before a field row is filled in.
        QTRY_VERIFY(!state->cfDefs().isEmpty());
        state->setTextFilter(ContactsState::TextFilter::company, QStringLiteral("Ararat"));
        state->addCfRow();
        state->setCfRowField(0, QStringLiteral("vip_level"));
        // The spaces around the value are expected to be gone from the filter handed over.
        state->setCfRowValue(0, QStringLiteral(" Gold "));
        Recorder recorder;
        ContactActions actions(state.get(), recorder.prompts());
        actions.openBulkMessage();
        QCOMPARE(recorder.bulkRows.size(), 1);
        // No rows are handed over without a selection; the filters alone describe who is meant.
        QVERIFY(recorder.bulkRows.first().isEmpty());
        const QJsonObject filters = recorder.bulkFilters.first();
        QCOMPARE(filters.value(QStringLiteral("cf")).toObject(), (QJsonObject{{"vip_level", "Gold"}}));
        QCOMPARE(filters.value(QStringLiteral("company")).toString(), QStringLiteral("Ararat"));
        QCOMPARE(filters.value(QStringLiteral("contact_type")).toString(), QStringLiteral("lead"));
        // The same map the list itself uses, so the message reaches the contacts the list is
        // filtered to.
        QCOMPARE(filters, state->filters().toObject());
    }

    void importTakesTheListsTypeAndLoadsPageOneWhenDone_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("imported");
        QTest::addColumn<QString>("importType");
        QTest::newRow("customers") << "customer" << true << "customer";
        // The list of all contacts has no type to pass on, so its import falls back to leads.
        QTest::newRow("all contacts import leads") << "" << true << "lead";
        QTest::newRow("closed without import") << "customer" << false << "customer";
    }

    void importTakesTheListsTypeAndLoadsPageOneWhenDone()
    {
        QFETCH(QString, type);
        QFETCH(bool, imported);
        QFETCH(QString, importType);
        // Starting on page 2 makes the load of page 1 after an import visible.
        auto state = openList(type, 2);
        Recorder recorder;
        recorder.importAnswer = imported;
        ContactActions actions(state.get(), recorder.prompts());
        test::runTask(actions.importCsv());
        QCOMPARE(recorder.imports, QStringList{importType});
        // No wait is needed: when importCsv() ends, its load of page 1 has ended too.
        QVERIFY(!state->list()->loading());
        QCOMPARE(loadedPages(), imported ? QStringList{"1"} : QStringList{});
    }

    void formsReloadOnlyWhenSaved_data()
    {
        QTest::addColumn<bool>("create");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QStringList>("pages");
        // A saved edit stays on the page shown, while a new contact leads back to page 1; closing
        // the form loads nothing in either case.
        QTest::newRow("edit saved: the page shown") << false << true << QStringList{"2"};
        QTest::newRow("edit closed") << false << false << QStringList{};
        QTest::newRow("create saved: page 1") << true << true << QStringList{"1"};
        QTest::newRow("create closed") << true << false << QStringList{};
    }

    void formsReloadOnlyWhenSaved()
    {
        QFETCH(bool, create);
        QFETCH(bool, saved);
        QFETCH(QStringList, pages);
        auto state = openList(QString(), 2);
        Recorder recorder;
        recorder.formAnswer = saved;
        ContactActions actions(state.get(), recorder.prompts());
        const Contact row = state->rows().first();
        // Only the chosen side is evaluated, so just one of the two actions is started.
        test::runTask(create ? actions.createContact() : actions.editContact(row));
        QCOMPARE(recorder.forms.size(), 1);
        // The form gets no contact when creating, which is how it tells a new contact from an
        // edit.
        QCOMPARE(recorder.forms.first().has_value(), !create);
        if (!create)
            QCOMPARE(recorder.forms.first()->id, row.id);
        settle(*state);
        QCOMPARE(loadedPages(), pages);
    }

    // ----- opening ------------------------------------------------------------------------------

    void openingChoosesDetailOrCustomerPage_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("rowType");
        QTest::addColumn<bool>("leadDetail");
        QTest::newRow("lead on the lead list") << "lead" << "lead" << true;
        QTest::newRow("lead on the all list") << "" << "lead" << true;
        // On the list of all contacts the row's type decides: a lead opens the detail and a
        // customer its page.
        QTest::newRow("customer on the all list") << "" << "customer" << false;
        QTest::newRow("customer on the customer list") << "customer" << "customer" << false;
    }

    void openingChoosesDetailOrCustomerPage()
    {
        QFETCH(QString, list);
        QFETCH(QString, rowType);
        QFETCH(bool, leadDetail);
        auto state = openList(list, 2);
        Recorder recorder;
        ContactActions actions(state.get(), recorder.prompts());
        const Contact row = rowOfType(*state, rowType);
        QVERIFY(row.id > 0);
        test::runTask(actions.openContact(row));
        // Checks both records, so opening the right page and the wrong one as well would fail.
        QCOMPARE(recorder.leadDetails, leadDetail ? QList<qint64>{row.id} : QList<qint64>{});
        QCOMPARE(recorder.customerPages, leadDetail ? QList<qint64>{} : QList<qint64>{row.id});
        settle(*state);
        // The page shown is loaded again after the detail or page closes, without asking whether
        // anything changed there.
        QCOMPARE(loadedPages(), QStringList{"2"});
    }

    void leadShownOnTheCustomerListOpensTheCustomerPage()
    {
        auto state = openList(QStringLiteral("customer"));
        Recorder recorder;
        ContactActions actions(state.get(), recorder.prompts());
        // A real customer's id is given the type lead. On the customer list the list's type wins
        // over the row's, so the customer page opens.
        test::runTask(actions.openContact(contactOf(state->rows().first().id, QStringLiteral("lead"))));
        QVERIFY(recorder.leadDetails.isEmpty());
        QCOMPARE(recorder.customerPages, QList<qint64>{state->rows().first().id});
    }

    void quickViewOpensTheProfileOnlyWhenAsked_data()
    {
        QTest::addColumn<bool>("openProfile");
        QTest::newRow("closed") << false;
        QTest::newRow("open profile") << true;
    }

    void quickViewOpensTheProfileOnlyWhenAsked()
    {
        QFETCH(bool, openProfile);
        auto state = openList(QStringLiteral("customer"));
        Recorder recorder;
        recorder.quickViewAnswer = openProfile;
        ContactActions actions(state.get(), recorder.prompts());
        const Contact row = state->rows().first();
        test::runTask(actions.viewContact(row));
        QCOMPARE(recorder.quickViews, QList<qint64>{row.id});
        // The quick view's answer decides: yes continues to the customer page, no ends there.
        QCOMPARE(recorder.customerPages, openProfile ? QList<qint64>{row.id} : QList<qint64>{});
        settle(*state);
        // The reload belongs to the visit to the customer page; the quick view alone causes none.
        // The list was opened on page 1, so that is the page loaded.
        QCOMPARE(loadedPages(), openProfile ? QStringList{"1"} : QStringList{});
    }

    void taskSheetTellsCreatedWithoutReload_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::newRow("saved") << true;
        QTest::newRow("closed") << false;
    }

    void taskSheetTellsCreatedWithoutReload()
    {
        QFETCH(bool, saved);
        auto state = openList(QStringLiteral("lead"));
        Recorder recorder;
        recorder.taskAnswer = saved;
        ContactActions actions(state.get(), recorder.prompts());
        const Contact row = state->rows().first();
        test::runTask(actions.addContactTask(row));
        // The sheet is given the contact in its picked form, made from the row itself.
        QCOMPARE(recorder.tasks, QList<PickedContact>{PickedContact::fromContact(row)});
        // Closing the sheet without saving must stay silent.
        QCOMPARE(recorder.snacks, saved ? QStringList{"Task created"} : QStringList{});
        QVERIFY(!state->list()->loading());
        // A new task leaves the list as it is, so no page is fetched even after saving.
        QVERIFY(loadedPages().isEmpty());
    }

    void communicationsThenThePageShown()
    {
        auto state = openList(QStringLiteral("lead"), 2);
        Recorder recorder;
        ContactActions actions(state.get(), recorder.prompts());
        const Contact row = state->rows().first();
        test::runTask(actions.openCommunications(row));
        QCOMPARE(recorder.communications, QList<qint64>{row.id});
        settle(*state);
        // The page shown is loaded once more after the communications close, so that the list
        // stays on page 2.
        QCOMPARE(loadedPages(), QStringList{"2"});
    }

    void exportHandsOverThePageShown()
    {
        auto state = openList(QStringLiteral("lead"));
        Recorder recorder;
        ContactActions actions(state.get(), recorder.prompts());
        test::runTask(actions.exportCsv());
        // Only the rows of the current page are handed over, and they come from the state, without
        // a new load.
        QCOMPARE(recorder.exports, QList<int>{int(state->rows().size())});
        QVERIFY(!state->list()->loading());
    }
};

// Sets up the application object and runs the private slots as tests; the _data slots only feed
// the test of the same name.
QTEST_MAIN(ContactActionsTest)
#include "test_contact_actions.moc"
