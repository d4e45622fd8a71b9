#pragma once

// The state of one contact list (all contacts, leads or customers), without widgets: the list
// state of the kit (query, paging, search pause, type chips, selection), the filter panel's
// values and the map and query they make, the choices the panel offers, and the customer list's
// financial summaries.
//
// Row actions (open, edit, convert, delete, bulk delete, bulk message, export) are members to be
// added here: they read rows(), selectedContacts(), filters() and list()->page(), reload through
// list()->reload() (the page shown) or list()->refresh() (page 1), and empty the selection with
// list()->clearSelection().

#include "models/contacts.h"
#include "models/custom_field.h"
#include "models/session.h"
#include "utils/load_guard.h"
#include "utils/ordered_json.h"
#include "widgets/list/entity_list_state.h"

#include <QCoroTask>
#include <QDate>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>
#include <utility>

namespace orvo {

// A customer's money figures as the summary answer gives them.
struct FinanceSummary {
    double balance = 0;
    double credit = 0;
    double debit = 0;

    bool operator==(const FinanceSummary&) const = default;
};

// One custom-field filter row: the field chosen (none yet) and the text typed for it.
struct CfFilterRow {
    std::optional<QString> field;
    QString value;
};

using QueryEntries = QList<std::pair<QString, QString>>;

class ContactsState : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultPageSize = 25;

    // `contactType` "lead", "customer" or none (all contacts); the search box starts with
    // `initialSearch`.
    explicit ContactsState(std::optional<QString> contactType, std::optional<QString> initialSearch = std::nullopt,
                           QObject* parent = nullptr);
    ~ContactsState() override;

    // The page is shown: the lead sources, the campaigns, the custom-field definitions and page 1
    // are asked for together. Once only.
    void open();

    EntityListState* list() const { return m_list; }
    const std::optional<QString>& contactType() const { return m_contactType; }
    bool isCustomerList() const { return m_contactType == u"customer"; }
    bool isLeadList() const { return m_contactType == u"lead"; }
    // "leads", "customers" or "contacts": the first part of the list's permissions.
    QString permissionPrefix() const;
    // The contact type sent: the list's own, or the type chip's on the all-contacts list.
    std::optional<QString> type() const;
    void chooseType(std::optional<QString> type);

    // --- rows ---
    QList<Contact> rows() const;
    // The contacts selected, in the order they were selected, each as the row it was selected
    // from (a selection spans pages; only ids are kept by the list).
    QList<Contact> selectedContacts() const;
    std::optional<FinanceSummary> financeOf(qint64 contactId) const { return m_finance.contains(contactId) ? std::optional(m_finance.value(contactId)) : std::nullopt; }

    // --- page size, shared by every contact list of the process ---
    static int pageSize();
    // Tests: back to the first size.
    static void resetPageSizeForTesting();
    // Every contact list uses `size` from its next load on; this one loads page 1 now.
    void choosePageSize(int size);

    // --- the filter panel ---
    enum class TextFilter { name, mobile, email, company, campaignDays };
    QString textFilter(TextFilter which) const;
    // Typing: page 1 is loaded once the boxes have rested (the search box's pause).
    void setTextFilter(TextFilter which, const QString& text);
    const std::optional<qint64>& statusFilter() const { return m_statusFilter; }
    const std::optional<qint64>& sourceFilter() const { return m_sourceFilter; }
    const std::optional<qint64>& assigneeFilter() const { return m_assigneeFilter; }  // 0: unassigned
    const std::optional<QDate>& createdFrom() const { return m_createdFrom; }
    const std::optional<QDate>& createdTo() const { return m_createdTo; }
    const std::optional<qint64>& campaignId() const { return m_campaignId; }
    const QString& campaignMode() const { return m_campaignMode; }
    const QString& campaignChannel() const { return m_campaignChannel; }
    // Each of these loads page 1 at once.
    void setStatusFilter(std::optional<qint64> id);
    void setSourceFilter(std::optional<qint64> id);
    void setAssigneeFilter(std::optional<qint64> id);
    void setCreatedFrom(std::optional<QDate> day);
    void setCreatedTo(std::optional<QDate> day);
    void setCampaign(std::optional<qint64> id);
    void setCampaignMode(const QString& mode);        // "received" when empty
    void setCampaignChannel(const QString& channel);  // "", "sms", "viber", "email"

    const QList<CfFilterRow>& cfRows() const { return m_cfRows; }
    // An empty row; nothing is loaded.
    void addCfRow();
    // Choosing a field and typing a value load after the pause; removing a row loads at once.
    void setCfRowField(int index, const QString& field);
    void setCfRowValue(int index, const QString& value);
    void removeCfRow(int index);

    // Empties every filter (not the search, the type or the page size) and loads page 1.
    void clearFilters();
    bool showFilters() const { return m_showFilters; }
    void toggleFilters();

    // The filter map, keys in their fixed order ("cf" nested); handed as it is to the bulk sheet.
    OrderedJsonObject filters() const;
    // The same flattened to texts, one "cf[field]" entry per custom field.
    QueryEntries queryFilters() const;
    // field → trimmed value of the rows with both, a later row of a field replacing its value.
    QueryEntries collectCfFilters() const;
    // The filters in force (not the search, the type, the campaign mode or channel).
    int activeFilterCount() const;

    // --- what the panel offers ---
    const QList<LeadSource>& leadSources() const { return m_leadSources; }
    const QList<QJsonObject>& campaigns() const { return m_campaigns; }
    const QList<CustomFieldDef>& cfDefs() const { return m_cfDefs; }
    // The definitions the columns and the custom-field filters follow: open() loads them;
    // benchmarks hand in their own.
    void setCfDefs(QList<CustomFieldDef> defs);
    QList<CustomFieldDef> cfListDefs() const;
    QList<CustomFieldDef> cfSearchableDefs() const;
    // The bootstrap's contact statuses of type "both" or of the type in force (all without one).
    QList<ContactStatus> offeredStatuses() const;
    QList<User> users() const;

    // Tests: the finance pass's requests go here instead of the server.
    using SummaryFetcher = std::function<QCoro::Task<QJsonObject>(qint64 contactId)>;
    void setSummaryFetcher(SummaryFetcher fetcher) { m_summaryFetcher = std::move(fetcher); }
    // The figures of a summary answer's "data": each figure's text (0 when absent) as a real, 0
    // when it does not read.
    static FinanceSummary summaryOf(const QJsonObject& data);
    // The finance pass of `ids`, one request at a time; awaited by tests.
    [[nodiscard]] QCoro::Task<> loadFinance(QList<qint64> ids);

Q_SIGNALS:
    void filtersChanged();
    void choicesChanged();
    void financeChanged();
    void showFiltersChanged();

private:
    // The lead sources or the campaigns: the objects of the answer's "data".
    [[nodiscard]] QCoro::Task<> loadChoices(QString path);
    [[nodiscard]] QCoro::Task<> loadCfDefs();
    void filterChangedLoadNow();
    template <typename T>
    void setAndLoad(T& field, T value);
    void filterChangedLoadLater();
    void keepSelectedRows();
    void onPageSizeChosen(int size);

    std::optional<QString> m_contactType;
    EntityListState* m_list = nullptr;
    QString m_name, m_mobile, m_email, m_company, m_campaignDays;
    std::optional<qint64> m_statusFilter, m_sourceFilter, m_assigneeFilter, m_campaignId;
    std::optional<QDate> m_createdFrom, m_createdTo;
    QString m_campaignMode = QStringLiteral("received");
    QString m_campaignChannel;
    QList<CfFilterRow> m_cfRows;
    bool m_showFilters = false;
    QList<LeadSource> m_leadSources;
    QList<QJsonObject> m_campaigns;
    QList<CustomFieldDef> m_cfDefs;
    QHash<qint64, FinanceSummary> m_finance;
    QHash<qint64, Contact> m_selectedRows;
    SummaryFetcher m_summaryFetcher;
    bool m_opened = false;
    LoadGuard m_guard{this};
};

// "yyyy-MM-dd" of a day, the year with at least four digits.
QString ymd(const QDate& day);

}  // namespace orvo
