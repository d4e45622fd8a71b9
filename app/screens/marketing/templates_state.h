#pragma once

// The message templates of one channel without widgets: the whole list in one request, the
// counts over it, the category list, the search (applied 300 ms after the last keystroke), the
// category and status filters (all local), one template's detail, and deletion.

#include "screens/marketing/templates_rules.h"
#include "utils/flow_guard.h"
#include "utils/load_guard.h"

#include <QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class QTimer;

namespace orvo {

// The figures of the count cards.
struct TemplateStats {
    int total = 0;
    int active = 0;
    int categories = 0;
    int recent = 0;     // created in the 7 days before now
    int avgLength = 0;  // UTF-16 units of the message (e-mail: the plain body), rounded

    bool operator==(const TemplateStats&) const = default;
};

class TemplatesState : public QObject {
    Q_OBJECT
public:
    explicit TemplatesState(templates::Channel channel, QObject* parent = nullptr);

    const templates::Channel& channel() const { return m_channel; }
    const QList<QJsonObject>& all() const { return m_templates; }
    // The page's running flows: a record's view, form or delete, the header's actions.
    FlowGuard* flows() { return &m_flows; }
    bool loading() const { return m_loading; }
    const std::optional<QString>& error() const { return m_error; }
    const TemplateStats& stats() const { return m_stats; }

    // The counts of `rows` at `now`.
    static TemplateStats computeStats(const QList<QJsonObject>& rows, const templates::Channel& channel,
                                      const QDateTime& now);
    // The distinct categories, trimmed, letter case kept, in code-unit order.
    QStringList categories() const;
    // The templates the search and both filters let through, in the server's order.
    QList<QJsonObject> visible() const;

    const QString& query() const { return m_query; }
    const QString& searchText() const { return m_searchText; }
    const std::optional<QString>& categoryFilter() const { return m_categoryFilter; }
    const std::optional<bool>& activeFilter() const { return m_activeFilter; }
    // The search box's text; it applies 300 ms after the last call.
    void setSearchText(const QString& text);
    // Applies a pending search at once (the timer's end).
    void applySearch();
    bool searchPending() const;
    void setCategoryFilter(std::optional<QString> category);
    void setActiveFilter(std::optional<bool> active);

    // The list again; only the latest load's answer counts. A failure keeps the templates and
    // the counts and shows its text.
    [[nodiscard]] QCoro::Task<> load();
    // The template of `row` as the server has it now; the row itself when it cannot be read.
    [[nodiscard]] QCoro::Task<QJsonObject> loadTemplate(QJsonObject row);
    // DELETE the template of `row`: the refusal's text, or nothing once it was deleted and the
    // list reloaded.
    [[nodiscard]] QCoro::Task<std::optional<QString>> remove(QJsonObject row);

    static constexpr int kSearchDelayMs = 300;

Q_SIGNALS:
    // The list, its loading or its failure changed.
    void changed();
    // The search or a filter changed what is shown.
    void filtersChanged();

private:
    templates::Channel m_channel;
    QList<QJsonObject> m_templates;
    bool m_loading = true;
    std::optional<QString> m_error;
    TemplateStats m_stats;
    QString m_searchText;
    QString m_query;
    std::optional<QString> m_categoryFilter;
    std::optional<bool> m_activeFilter;
    QTimer* m_searchTimer;
    LoadGuard m_loads{this};
    FlowGuard m_flows;
};

}  // namespace orvo
