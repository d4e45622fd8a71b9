#pragma once

// The website pages page without widgets: the pages and the domain record, read together (the
// latest load wins), the line under the title, the card's date, the preview read, deletion and
// the domain read again before its dialog opens.

#include "utils/flow_guard.h"
#include "utils/load_guard.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace orvo {

// What a read of one record gave: the record, or the failure's text.
struct WebsiteRead {
    std::optional<QJsonObject> record;
    std::optional<QString> error;
};

class WebsitePagesState : public QObject {
    Q_OBJECT
public:
    explicit WebsitePagesState(QObject* parent = nullptr);

    const QList<QJsonObject>& pages() const { return m_pages; }
    bool loading() const { return m_loading; }
    const std::optional<QString>& error() const { return m_error; }
    const std::optional<QJsonObject>& domainRecord() const { return m_domain; }
    // The page's flows (the domain dialog, a card's editor, preview or delete, the templates):
    // each runs once at a time, from the press until what it opened has closed.
    FlowGuard& flows() { return m_flows; }

    // The pages and the domain together; a failed domain read leaves no record and never fails
    // the load.
    [[nodiscard]] QCoro::Task<> load();
    // GET the page with its HTML.
    [[nodiscard]] QCoro::Task<WebsiteRead> readPage(qint64 id);
    // GET the domain record again: a record, none (no error, no record) or the failure.
    [[nodiscard]] QCoro::Task<WebsiteRead> readDomain();
    // DELETE the page and load again; the failure's text, nothing after a success.
    [[nodiscard]] QCoro::Task<std::optional<QString>> deletePage(qint64 id);

    // "place · Published|Draft" ("wp.loading" without a record): the domain, else "/" and the
    // context, else "—".
    static QString domainLine(const std::optional<QJsonObject>& record);
    // The card's date: "updated_at", else "created_at", as "2024.03.05"; empty without either.
    static QString cardDate(const QJsonObject& page);
    // Columns for a grid `width` wide: one per 300, 1 to 5.
    static int columnsFor(int width);

Q_SIGNALS:
    void changed();

private:
    QList<QJsonObject> m_pages;
    bool m_loading = true;
    std::optional<QString> m_error;
    std::optional<QJsonObject> m_domain;
    FlowGuard m_flows{this};
    LoadGuard m_loads{this};
    LoadGuard m_actions{this};
};

}  // namespace orvo
