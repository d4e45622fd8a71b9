#pragma once

// The logic of the four reference-list pages (contact statuses, lead sources, product categories,
// tags) without widgets: which table, the whole unpaged list, the rights asked at every call, the
// delete, and what the category and tag pages keep of each load (the parent choices, the cards'
// counts).

#include "utils/load_guard.h"
#include "widgets/list/entity_list_state.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvo {

// One reference table: its paths, its texts and the rights of its buttons.
struct ReferenceTableDef {
    QString titleKey;
    QString listPath;    // GET, the whole list in one answer
    QString createPath;  // POST; PUT and DELETE add "/" and the id
    QString nameKey;     // the row field the delete question shows
    QString addRight;
    QString editRight;
    QString deleteRight;
    bool searchable = false;

    static ReferenceTableDef contactStatuses();
    static ReferenceTableDef leadSources();
    static ReferenceTableDef productCategories();
    static ReferenceTableDef productTags();
};

// The buttons a user is offered.
struct ReferenceRights {
    bool add = false;
    bool edit = false;
    bool remove = false;
};

class ReferenceListState : public QObject {
    Q_OBJECT
public:
    explicit ReferenceListState(ReferenceTableDef table, QObject* parent = nullptr);

    const ReferenceTableDef& table() const { return m_table; }
    EntityListState* list() const { return m_list; }
    // The signed-in user's rights on the table, read at every call.
    ReferenceRights rights() const;

    // The address of a row: the create path, "/" and its id.
    QString rowPath(const QJsonObject& row) const;
    // DELETE the row; its refusal text, or nothing once it is deleted and the list reloaded.
    [[nodiscard]] QCoro::Task<std::optional<QString>> remove(QJsonObject row);

    // ---- product categories ----
    // Every category map of the last load's second request (empty until it answered or when it
    // failed). Kept after each successful list load when `keepAllRows` was asked for.
    const QList<QJsonObject>& allRows() const { return m_allRows; }
    void keepAllRows();
    // GET the list path alone: its "data" objects, nothing on any failure.
    [[nodiscard]] QCoro::Task<QList<QJsonObject>> loadRows();

    // ---- tags ----
    // The total of the last load and how many of its rows are active (0 before the first load).
    qint64 total() const { return m_total; }
    qint64 activeCount() const { return m_activeCount; }
    void countRows();

Q_SIGNALS:
    void countsChanged();

private:
    ReferenceTableDef m_table;
    EntityListState* m_list;
    QList<QJsonObject> m_allRows;
    qint64 m_total = 0;
    qint64 m_activeCount = 0;
    LoadGuard m_guard{this};
};

}  // namespace orvo
