// The contact lists' filter state without a server: the filter map and its flat query, the count
// of active filters, clearing, and the custom-field rows.

#include "app_fixture.h"

#include "screens/contacts/contacts_state.h"

#include <QJsonDocument>
#include <QtTest>

#include <functional>

using namespace orvo;
using TextFilter = ContactsState::TextFilter;
using Setup = std::function<void(ContactsState&)>;

// A row carries its steps as a function in a table cell, and QFETCH can only hand that back if the
// type is known as a meta type.
Q_DECLARE_METATYPE(Setup)

namespace {

// Joins each pair into "key=value" and keeps the order, so a comparison checks the order of the
// entries too. Nothing is percent-encoded: a custom field reads cf[vip]=yes.
QStringList entries(const QueryEntries& query)
{
    QStringList out;
    for (const auto& [key, value] : query)
        out.append(key + QLatin1Char('=') + value);
    return out;
}

}  // namespace

// The tests drive a ContactsState directly, with no page around it. The same filters leave it in
// two shapes: queryFilters() gives flat text pairs for the list's request, and filters() gives a
// nested map with typed values. activeFilterCount() follows its own rules, so the count is checked
// apart from the entries.
class ContactsFiltersTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { test::resetApp(); }

    // The count is not the number of entries. Type and search never add to it, a campaign with its
    // mode and channel adds one, and the campaign days add one of their own. The order of the
    // expected entries is the state's, whatever order the setters were called in.
    void queryAndCount_data()
    {
        QTest::addColumn<QString>("type");    // the list's own type ("" for all contacts)
        QTest::addColumn<QString>("search");  // the initial search text
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QStringList>("query");
        QTest::addColumn<int>("count");

        // The slot calls the setup of each row, and calling an empty std::function throws, so rows
        // without steps need this one.
        const Setup nothing = [](ContactsState&) {};
        QTest::newRow("all contacts, nothing set") << "" << "" << nothing << QStringList{} << 0;
        QTest::newRow("leads send their type") << "lead" << "" << nothing << QStringList{"contact_type=lead"} << 0;
        QTest::newRow("customers send their type") << "customer" << "" << nothing << QStringList{"contact_type=customer"} << 0;
        QTest::newRow("global search, trimmed") << "" << "  anna  " << nothing << QStringList{"search=anna"} << 0;
        QTest::newRow("blank search is not sent") << "" << "   " << nothing << QStringList{} << 0;
        // The second text replaces the first, and the blanks are gone from what is sent: "  ann "
        // becomes "ann".
        QTest::newRow("name typed with blanks around")
            << "" << "" << Setup([](ContactsState& s) {
                   s.setTextFilter(TextFilter::name, QStringLiteral("  "));
                   s.setTextFilter(TextFilter::name, QStringLiteral("  ann "));
               })
            << QStringList{"name=ann"} << 1;
        // The setters run in the reverse of the expected order, so the row fails if entries follow
        // the order of the calls.
        QTest::newRow("four text filters in their order")
            << "" << "" << Setup([](ContactsState& s) {
                   s.setTextFilter(TextFilter::company, QStringLiteral("Ararat"));
                   s.setTextFilter(TextFilter::email, QStringLiteral("@mail.ru"));
                   s.setTextFilter(TextFilter::mobile, QStringLiteral("+37491"));
                   s.setTextFilter(TextFilter::name, QStringLiteral("Ani"));
               })
            << QStringList{"name=Ani", "mobile=+37491", "email=@mail.ru", "company=Ararat"} << 4;
        // 0 is a real choice here, not "no filter", so code that tests the id for being non-zero
        // would lose it.
        QTest::newRow("unassigned is 0 and counts")
            << "" << "" << Setup([](ContactsState& s) { s.setAssigneeFilter(0); }) << QStringList{"assigned_to=0"} << 1;
        // Three entries but a count of 2: the type belongs to the list, not to the filters the
        // user has set.
        QTest::newRow("status and source")
            << "lead" << "" << Setup([](ContactsState& s) {
                   s.setSourceFilter(4);
                   s.setStatusFilter(2);
               })
            << QStringList{"contact_type=lead", "status_id=2", "lead_source_id=4"} << 2;
        QTest::newRow("created from")
            << "" << "" << Setup([](ContactsState& s) { s.setCreatedFrom(QDate(2024, 3, 5)); })
            << QStringList{"created_from=2024-03-05"} << 1;
        QTest::newRow("created to alone")
            << "" << "" << Setup([](ContactsState& s) { s.setCreatedTo(QDate(2024, 12, 31)); })
            << QStringList{"created_to=2024-12-31"} << 1;
        // The two dates are neither swapped nor refused; each is sent on its own.
        QTest::newRow("a start after the end is sent as it is")
            << "" << "" << Setup([](ContactsState& s) {
                   s.setCreatedFrom(QDate(2025, 1, 2));
                   s.setCreatedTo(QDate(2024, 1, 2));
               })
            << QStringList{"created_from=2025-01-02", "created_to=2024-01-02"} << 2;
        // Choosing a campaign is enough to send the mode as well, with "received" as its default.
        // The two entries count as one filter.
        QTest::newRow("campaign with the defaults")
            << "" << "" << Setup([](ContactsState& s) { s.setCampaign(12); })
            << QStringList{"campaign_id=12", "campaign_mode=received"} << 1;
        // The count of 2 is the campaign and the days; mode and channel only refine the campaign
        // and add nothing.
        QTest::newRow("campaign over viber in the last 30 days")
            << "" << "" << Setup([](ContactsState& s) {
                   s.setCampaign(12);
                   s.setCampaignChannel(QStringLiteral("viber"));
                   s.setTextFilter(TextFilter::campaignDays, QStringLiteral(" 30 "));
               })
            << QStringList{"campaign_id=12", "campaign_mode=received", "campaign_channel=viber", "campaign_days=30"} << 2;
        // The mode is set before the campaign, so this also checks that setCampaign does not put
        // the mode back to its default.
        QTest::newRow("not received")
            << "" << "" << Setup([](ContactsState& s) {
                   s.setCampaignMode(QStringLiteral("not_received"));
                   s.setCampaign(3);
               })
            << QStringList{"campaign_id=3", "campaign_mode=not_received"} << 1;
        // Without a campaign_id the other campaign parts are held back from the query, yet the
        // days still count: no entries and a count of 1.
        QTest::newRow("campaign parts without a campaign send nothing, days count")
            << "" << "" << Setup([](ContactsState& s) {
                   s.setCampaignChannel(QStringLiteral("sms"));
                   s.setCampaignMode(QStringLiteral("not_received"));
                   s.setTextFilter(TextFilter::campaignDays, QStringLiteral("7"));
               })
            << QStringList{} << 1;
        QTest::newRow("campaign days as typed, not checked")
            << "" << "" << Setup([](ContactsState& s) {
                   s.setCampaign(1);
                   s.setTextFilter(TextFilter::campaignDays, QStringLiteral("abc"));
               })
            << QStringList{"campaign_id=1", "campaign_mode=received", "campaign_days=abc"} << 2;
        QTest::newRow("custom field row")
            << "" << "" << Setup([](ContactsState& s) {
                   s.addCfRow();
                   s.setCfRowField(0, QStringLiteral("vip"));
                   s.setCfRowValue(0, QStringLiteral(" yes "));
               })
            << QStringList{"cf[vip]=yes"} << 1;
        // Row 0 has a value but no field, row 1 a field but only blanks as its value. A row needs
        // both before it is sent or counted.
        QTest::newRow("rows without a field or a value send nothing")
            << "" << "" << Setup([](ContactsState& s) {
                   s.addCfRow();
                   s.setCfRowValue(0, QStringLiteral("yes"));
                   s.addCfRow();
                   s.setCfRowField(1, QStringLiteral("vip"));
                   s.setCfRowValue(1, QStringLiteral("   "));
               })
            << QStringList{} << 0;
        // The field keeps the place of its first row and takes the value of its last: vip stays
        // ahead of city but changes from "no" to "yes". The count is of fields, so three rows give
        // 2.
        QTest::newRow("two rows on one field: the later value, once")
            << "" << "" << Setup([](ContactsState& s) {
                   for (int i = 0; i < 3; ++i)
                       s.addCfRow();
                   s.setCfRowField(0, QStringLiteral("vip"));
                   s.setCfRowValue(0, QStringLiteral("no"));
                   s.setCfRowField(1, QStringLiteral("city"));
                   s.setCfRowValue(1, QStringLiteral("Gyumri"));
                   s.setCfRowField(2, QStringLiteral("vip"));
                   s.setCfRowValue(2, QStringLiteral("yes"));
               })
            << QStringList{"cf[vip]=yes", "cf[city]=Gyumri"} << 2;
        // Removing row 0 moves the later rows down by one, and the city row must keep both its
        // field and its value through that.
        QTest::newRow("removing a row drops its filter")
            << "" << "" << Setup([](ContactsState& s) {
                   s.addCfRow();
                   s.addCfRow();
                   s.setCfRowField(0, QStringLiteral("vip"));
                   s.setCfRowValue(0, QStringLiteral("yes"));
                   s.setCfRowField(1, QStringLiteral("city"));
                   s.setCfRowValue(1, QStringLiteral("Gyumri"));
                   s.removeCfRow(0);
               })
            << QStringList{"cf[city]=Gyumri"} << 1;
        QTest::newRow("the type chip on the all list")
            << "" << "" << Setup([](ContactsState& s) { s.chooseType(QStringLiteral("lead")); })
            << QStringList{"contact_type=lead"} << 0;
        // A type given to the constructor is fixed, so chooseType has no effect on the query here,
        // unlike on the list of all contacts.
        QTest::newRow("the lead list keeps its type")
            << "lead" << "" << Setup([](ContactsState& s) { s.chooseType(QStringLiteral("customer")); })
            << QStringList{"contact_type=lead"} << 0;
        // What clearing keeps, the search and the chosen type, is also what never counts as a
        // filter, so the count drops to 0 while two entries remain.
        QTest::newRow("clearing keeps search and type")
            << "" << "ann" << Setup([](ContactsState& s) {
                   s.chooseType(QStringLiteral("customer"));
                   s.setTextFilter(TextFilter::email, QStringLiteral("x"));
                   s.setStatusFilter(4);
                   s.setAssigneeFilter(0);
                   s.setCreatedFrom(QDate(2024, 1, 1));
                   s.setCampaign(2);
                   s.setCampaignChannel(QStringLiteral("sms"));
                   s.addCfRow();
                   s.setCfRowField(0, QStringLiteral("vip"));
                   s.setCfRowValue(0, QStringLiteral("yes"));
                   s.clearFilters();
               })
            << QStringList{"search=ann", "contact_type=customer"} << 0;
    }

    void queryAndCount()
    {
        QFETCH(QString, type);
        QFETCH(QString, search);
        QFETCH(Setup, setup);
        QFETCH(QStringList, query);
        QFETCH(int, count);
        // Empty cells become std::nullopt, which is how the state is told that there is no fixed
        // type or no initial search.
        ContactsState state(type.isEmpty() ? std::nullopt : std::optional<QString>(type),
                            search.isEmpty() ? std::nullopt : std::optional<QString>(search));
        setup(state);
        QCOMPARE(entries(state.queryFilters()), query);
        QCOMPARE(state.activeFilterCount(), count);
        // The list's own query carries the same entries.
        const QueryMap sent = state.list()->queryFor(1);
        for (const auto& [key, value] : state.queryFilters())
            QCOMPARE(sent.value(key), value);
        QCOMPARE(sent.value(QStringLiteral("page")), QStringLiteral("1"));
        QCOMPARE(sent.value(QStringLiteral("limit")), QStringLiteral("25"));
        // The loop would not notice extra entries in the request. The size does: only page and
        // limit may be added, so a query of 4 entries gives 6.
        QCOMPARE(sent.size(), query.size() + 2);
    }

    // Comparing the raw JSON bytes pins things a comparison by key would miss: the order of the
    // keys, 0 and 12 as numbers and not strings, and no keys for filters that were not set.
    void filterMapForTheBulkSheet()
    {
        ContactsState state(QStringLiteral("lead"));
        state.setAssigneeFilter(0);
        state.setCampaign(12);
        state.addCfRow();
        state.setCfRowField(0, QStringLiteral("vip"));
        state.setCfRowValue(0, QStringLiteral("yes"));
        // Numbers stay numbers and the custom fields stay one nested map, keys in their order.
        QCOMPARE(state.filters().toJson(),
                 QByteArray(R"({"contact_type":"lead","assigned_to":0,"campaign_id":12,"campaign_mode":"received","cf":{"vip":"yes"}})"));
    }

    // The mode and channel are changed with no campaign chosen, so clearing has to reset them even
    // when the query shows no trace of them. The added row is blank and must go as well, not just
    // lose its values.
    void clearingEmptiesTheCustomFieldRowsAndResetsTheCampaignParts()
    {
        ContactsState state(std::nullopt);
        state.setCampaignMode(QStringLiteral("not_received"));
        state.setCampaignChannel(QStringLiteral("email"));
        state.addCfRow();
        // Opens the panel, so that the last check can tell whether clearing closes it.
        state.toggleFilters();
        state.clearFilters();
        QVERIFY(state.cfRows().isEmpty());
        QCOMPARE(state.campaignMode(), QStringLiteral("received"));
        QCOMPARE(state.campaignChannel(), QString());
        QVERIFY(state.showFilters());  // the panel stays open
    }

    // The year is padded to at least four digits but never shortened, so 999 gives 0999 and 12024
    // keeps all five.
    void ymd_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("text");
        QTest::newRow("padded") << QDate(2024, 3, 5) << "2024-03-05";
        QTest::newRow("year of three digits") << QDate(999, 12, 31) << "0999-12-31";
        // Qt::ISODate gives an empty text for years after 9999, so this row would fail with it.
        QTest::newRow("five-digit year") << QDate(12024, 1, 1) << "12024-01-01";
    }

    void ymd()
    {
        QFETCH(QDate, day);
        QFETCH(QString, text);
        // Qualified because the slot of the same name hides the function inside the class.
        QCOMPARE(orvo::ymd(day), text);
    }
};

QTEST_MAIN(ContactsFiltersTest)
#include "test_contacts_filters.moc"
