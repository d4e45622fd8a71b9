#pragma once

// The customer records page without widgets: the list of one record kind (or the activity log)
// with its filters, the deliveries' date, the statistics, the timeline switch, and what the rows'
// menus and the page's buttons do. Every change that succeeds reloads page 1 of the list; a
// failed call shows its text and reloads nothing.

#include "screens/sales/record_actions.h"
#include "screens/sales/record_kind.h"
#include "utils/load_guard.h"
#include "widgets/list/entity_list_state.h"
#include "widgets/views/stat_cards_bar_state.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace orvo {

// The dialogs the page's actions ask through; each answers "nothing" or false once the page is
// gone. Tests give stand-ins.
struct RecordPrompts {
    // The company's statuses of the kind; the chosen status's id as decimal text.
    std::function<QCoro::Task<std::optional<QString>>(QList<QJsonObject> statuses)> pickConfiguredStatus;
    // The built-in status keys; the chosen key.
    std::function<QCoro::Task<std::optional<QString>>(QStringList keys)> pickStatus;
    // The delete confirmation with the row's label as its message.
    std::function<QCoro::Task<bool>(QString message)> confirmDelete;
    // The kind's form on `record` (none: a blank form); true once it saved.
    std::function<QCoro::Task<bool>(RecordKind kind, std::optional<QJsonObject> record)> openForm;
    // The refund dialog of a payment; true once refunded.
    std::function<QCoro::Task<bool>(QJsonObject payment)> refund;
    // A short message that closes by itself.
    std::function<void(QString text)> toast;
};

class CustomerRecordsState : public QObject {
    Q_OBJECT
public:
    CustomerRecordsState(RecordKind kind, RecordPrompts prompts, QObject* parent = nullptr);

    RecordKind kind() const { return m_kind; }
    EntityListState* list() const { return m_list; }
    // The statistics strip's figures; nullptr for the activity log.
    StatCardsBarState* stats() const { return m_stats; }

    // The deliveries' chosen day ("YYYY-MM-DD"), sent as "scheduled_date".
    const std::optional<QString>& scheduledDate() const { return m_scheduledDate; }
    // A new day (or none) and page 1 of the list.
    void setScheduledDate(std::optional<QString> day);

    // The activity log shows its timeline instead of its table; the rows stay as loaded.
    bool timeline() const { return m_timeline; }
    void setTimeline(bool on);

    // The list's texts and the company's users in the filter choices again (a language or
    // bootstrap change); the values in force stay.
    void relabel();

    [[nodiscard]] QCoro::Task<> create();
    // Reads the whole record, then opens its form; nothing opens when the page closed meanwhile.
    [[nodiscard]] QCoro::Task<> edit(QJsonObject record);
    [[nodiscard]] QCoro::Task<> changeStatus(QJsonObject record);
    [[nodiscard]] QCoro::Task<> convert(QJsonObject record);
    [[nodiscard]] QCoro::Task<> remove(QJsonObject record, QString label);
    [[nodiscard]] QCoro::Task<> refund(QJsonObject record);
    // The server's file of the entries the filters select, saved where the user chooses.
    [[nodiscard]] QCoro::Task<> exportActivityLog();

Q_SIGNALS:
    void changed();

private:
    EntityListStateOptions listOptions() const;
    // The list again from page 1, unless the page is gone.
    [[nodiscard]] QCoro::Task<> reloadIf(LoadTicket ticket);
    // Awaits `call`; its failure's text, or "Done" when asked and page 1 of the list.
    [[nodiscard]] QCoro::Task<> sendThenReload(LoadTicket ticket, QCoro::Task<QJsonObject> call, bool tellDone);
    void tell(const QString& text);

    RecordKind m_kind;
    RecordPrompts m_prompts;
    EntityListState* m_list = nullptr;
    StatCardsBarState* m_stats = nullptr;
    std::optional<QString> m_scheduledDate;
    bool m_timeline = false;
    LoadGuard m_guard{this};
};

}  // namespace orvo
