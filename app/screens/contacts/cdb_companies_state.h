#pragma once

// The state of the company-database page, without widgets: the company list (50 a page, search,
// selection), the category and city choices and the chosen ones, and the import of companies as
// leads with the requests under way (a pressed import button waits for its own answer).

#include "utils/load_guard.h"
#include "widgets/list/entity_list_state.h"

#include <QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvo {

// A company row as the page shows it.
namespace cdb {

// "name", or "—" when it is missing or null (an empty text stays empty).
QString nameOf(const QJsonObject& row);
// The phone numbers in order, empty ones dropped: texts, or objects with "phone" (else
// "phone_number").
QStringList phonesOf(const QJsonObject& row);
// A number beginning with "+" is a mobile; any other a landline.
QStringList mobilesOf(const QJsonObject& row);
QStringList landlinesOf(const QJsonObject& row);

struct Link {
    QString platform;
    QString url;
};
// The links: texts (platform "link") or objects with "platform" (default "link") and "url".
QList<Link> linksOf(const QJsonObject& row);
// The image addresses: texts or objects with "url" (else "image_url").
QStringList imagesOf(const QJsonObject& row);
// The card's subtitle: category, city, the executive line and the first phone, joined by " · ".
QString subtitleOf(const QJsonObject& row);

struct ImportCounts {
    qint64 imported = 0;
    qint64 failed = 0;
};
// From the top level of the answer: "imported", else "count", else the number of ids sent;
// "failed".
ImportCounts countsOf(const QJsonObject& answer, qsizetype sent);
// "Imported: 3", followed by " · Failed: 1" when any failed.
QString countsMessage(const ImportCounts& counts);

}  // namespace cdb

class CdbCompaniesState : public QObject {
    Q_OBJECT
public:
    static constexpr int kPageSize = 50;

    explicit CdbCompaniesState(QObject* parent = nullptr);

    EntityListState* list() const { return m_list; }
    // The page is shown: the categories, then the cities. Once only (the list starts itself).
    void open();
    [[nodiscard]] QCoro::Task<> loadFilters();

    const QList<QJsonObject>& categories() const { return m_categories; }
    const QStringList& cities() const { return m_cities; }
    const std::optional<qint64>& categoryId() const { return m_categoryId; }
    const std::optional<QString>& city() const { return m_city; }
    // Either choice reloads page 1; nothing means "all".
    void chooseCategory(std::optional<qint64> id);
    void chooseCity(std::optional<QString> city);

    // The query the list adds to every load.
    QueryMap query() const;

    // An import from one company's button is under way.
    bool importing(qint64 companyId) const { return m_importing.value(companyId) > 0; }
    bool bulkImporting() const { return m_bulkImporting; }

    // Imports one company (a row, a card or the detail view); the snack bar's text, or nothing
    // when its button is already waiting.
    [[nodiscard]] QCoro::Task<std::optional<QString>> importOne(qint64 companyId);
    // Imports every selected company in one request and clears the selection at once.
    [[nodiscard]] QCoro::Task<std::optional<QString>> importSelected();

Q_SIGNALS:
    // The choices, the chosen filters or the imports under way changed.
    void changed();

private:
    [[nodiscard]] QCoro::Task<QString> sendImport(QList<qint64> ids);

    EntityListState* m_list;
    QList<QJsonObject> m_categories;
    QStringList m_cities;
    std::optional<qint64> m_categoryId;
    std::optional<QString> m_city;
    QHash<qint64, int> m_importing;
    bool m_bulkImporting = false;
    bool m_opened = false;
    LoadGuard m_guard{this};
};

}  // namespace orvo
