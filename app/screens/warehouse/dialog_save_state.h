#pragma once
// What every warehouse dialog that sends from inside shares: the one request of its save, the
// busy flag while it runs, and the refusal text it keeps, so that a refused save leaves the
// dialog open with what was typed.
#include "utils/load_guard.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>

namespace orvo {

class DialogSaveState : public QObject {
    Q_OBJECT
public:
    explicit DialogSaveState(QObject* parent = nullptr);

    bool busy() const { return m_busy; }
    const QString& error() const { return m_error; }
    // Checks and sends the dialog's body; true once the server accepted it.
    [[nodiscard]] virtual QCoro::Task<bool> save() = 0;

    // The fields the last save refused before sending anything (their text is unreadable).
    const QStringList& refusedFields() const { return m_refused; }

Q_SIGNALS:
    // The busy flag, the refusal text or a field's validity changed.
    void changed();

protected:
    enum class Method { post, put };
    // Sends `body`; true once the server accepted it, false when it was refused (error() then
    // holds its text) or a save is already running.
    [[nodiscard]] QCoro::Task<bool> send(Method method, QString path, QJsonObject body);

    // Shows `text` as the refusal without sending anything (a failed save check).
    void refuse(const QString& text);
    // Marks `invalid` as the refused fields; true when there are none, so the save may send.
    bool acceptFields(QStringList invalid);

private:
    QStringList m_refused;
    bool m_busy = false;
    QString m_error;
    LoadGuard m_guard{this};
};

}  // namespace orvo
