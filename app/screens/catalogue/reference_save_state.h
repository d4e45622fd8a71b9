#pragma once

// The save of a reference-list form, run from inside its dialog: POST the create path for a new
// row, PUT the row's address for an edited one. While it runs the dialog shows itself busy; a
// refusal keeps the dialog and everything typed, with the server's text.

#include "utils/load_guard.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <optional>

namespace orvo {

class ReferenceSaveState : public QObject {
    Q_OBJECT
public:
    // `rowPath` is the edited row's address, nothing for a new row.
    ReferenceSaveState(QString createPath, std::optional<QString> rowPath, QObject* parent = nullptr);

    bool isNew() const { return !m_rowPath.has_value(); }
    bool busy() const { return m_busy; }
    // The last refusal's text; empty before one and once a save starts.
    const QString& error() const { return m_error; }
    // Sends `body`. True once the server accepted it; false when it was refused or a save was
    // already running.
    [[nodiscard]] QCoro::Task<bool> save(QJsonObject body);

Q_SIGNALS:
    void changed();
    // A refusal, with its text.
    void refused(const QString& text);

private:
    QString m_createPath;
    std::optional<QString> m_rowPath;
    bool m_busy = false;
    QString m_error;
    LoadGuard m_guard{this};
};

}  // namespace orvo
