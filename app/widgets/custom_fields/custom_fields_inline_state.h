#pragma once

// The logic of the inline custom-field section: every definition of one entity type as the
// server's raw maps, in the server's order, and the activity and delete requests (its dialog saves
// a new or edited definition itself).

#include "utils/load_guard.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace orvo {

class CustomFieldsInlineState : public QObject {
    Q_OBJECT
public:
    explicit CustomFieldsInlineState(QString entityType, QObject* parent = nullptr);

    const QString& entityType() const { return m_entityType; }
    const QList<QJsonObject>& rows() const { return m_rows; }
    bool loading() const { return m_loading; }
    const std::optional<QString>& error() const { return m_error; }

    // Loads the rows (also the retry). A failure is kept as the error text.
    [[nodiscard]] QCoro::Task<> load();
    // The row shows the new activity at once and goes back to the old one when the server
    // refuses; the rows are not loaded again.
    [[nodiscard]] QCoro::Task<> setActive(qint64 id, bool active);
    [[nodiscard]] QCoro::Task<> remove(qint64 id);

Q_SIGNALS:
    void changed();
    // A refused or failed change, for the snack bar.
    void message(const QString& text);

private:
    void setRowActive(qint64 id, bool active);
    // Runs one change; on success the rows are loaded again, a failure goes to message().
    [[nodiscard]] QCoro::Task<> applyAndReload(QCoro::Task<> change);

    QString m_entityType;
    QList<QJsonObject> m_rows;
    bool m_loading = true;
    std::optional<QString> m_error;
    LoadGuard m_loads{this};
};

}  // namespace orvo
