#pragma once

// The read-only view of one sales record: its load, and the sections it is laid out in (a pure
// function of the kind and the record, so that every layout is tested without widgets).

#include "utils/load_guard.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace orvo {

// One row of a detail section.
struct DetailRow {
    enum class Type {
        keyValue,  // label, value
        status,    // label, and the pill of pillOf
        text,      // value: a paragraph
        item,      // value: title, subtitle, and at the end `trailing` or the pill of pillOf
        divider,
    };
    Type type = Type::keyValue;
    QString label;
    QString value;
    QString subtitle;
    QString trailing;
    // A status pill: of this map's "status_name" and "status_color", else of its "status".
    std::optional<QJsonObject> pillOf;

    bool operator==(const DetailRow&) const = default;
};

// A titled card of rows; the generic layout's rows come in one section without a title.
struct DetailSection {
    QString title;
    QList<DetailRow> rows;

    bool operator==(const DetailSection&) const = default;
};

// The sections of a record of `kind` ("requests", "orders", "deliveries", "transactions"; any
// other text gives the generic layout). Missing values read "—", amounts 0.00 in the record's
// currency; the items, subject, description and notes sections appear only with content.
QList<DetailSection> recordDetailSections(const QString& kind, const QJsonObject& record);

class RecordDetailState : public QObject {
    Q_OBJECT
public:
    RecordDetailState(QString kind, qint64 id, QObject* parent = nullptr);

    const QString& kind() const { return m_kind; }
    qint64 id() const { return m_id; }
    // Absent until loaded; an answer without "data" gives an empty record.
    const std::optional<QJsonObject>& record() const { return m_record; }
    // Set when the load failed: the failure's text ("common.error" when "data" is not a record).
    const std::optional<QString>& error() const { return m_error; }

    void start();
    // GET the record once; never throws.
    [[nodiscard]] QCoro::Task<> load();

Q_SIGNALS:
    void changed();

private:
    QString m_kind;
    qint64 m_id;
    std::optional<QJsonObject> m_record;
    std::optional<QString> m_error;
    LoadGuard m_guard;
};

}  // namespace orvo
