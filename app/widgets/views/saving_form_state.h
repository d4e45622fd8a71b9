#pragma once

// The save of a form that sends from inside its dialog, without widgets: one request at a time,
// the busy flag while it runs, the refusal text it keeps, the fields a check refused, and the
// server's answer once it was accepted. A SavingFormView draws it; a form state that has fields
// of its own derives from it (or a view makes one and gives it the call).
//
//     auto* save = new SavingFormState;
//     save->setCheck([save, form] { return save->checkFields(form->invalidFields()); });
//     save->setSaveCall([form] { return ApiClient::instance().post(QStringLiteral("/locations"), form->body()); });
//
// While a save runs the dialog cannot be closed (SavingFormView refuses every close), so an
// accepted change is never left without the reload of whoever opened the dialog, and nothing is
// sent twice.

#include "utils/load_guard.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace orvo {

class SavingFormState : public QObject {
    Q_OBJECT
public:
    // The server call of one save: the server's envelope, or ApiException when it failed (its
    // text is then shown and everything typed stays).
    using SaveCall = std::function<QCoro::Task<QJsonObject>()>;
    // Whether the form may be sent as it stands; false sends nothing and keeps the dialog open
    // (the check shows why itself: checkFields(), refuse(), or nothing for an obvious gap).
    using Check = std::function<bool()>;

    explicit SavingFormState(QObject* parent = nullptr);

    void setSaveCall(SaveCall call) { m_call = std::move(call); }
    void setCheck(Check check) { m_check = std::move(check); }

    bool busy() const { return m_busy; }
    // The last refusal's text (the server's, or refuse()'s); cleared when a save starts.
    const QString& error() const { return m_error; }
    // The fields the last check refused (their names, as the form calls them).
    const QStringList& refusedFields() const { return m_refusedFields; }
    // True once a save was accepted; the form sends nothing more after that.
    bool isSaved() const { return m_saved; }
    // The envelope of the accepted save.
    const QJsonObject& answer() const { return m_answer; }

    // Runs the check, then the call. True once the server accepted it; false when the check
    // kept it back, the server refused it, a save is already running or one was accepted before.
    [[nodiscard]] QCoro::Task<bool> save();

    // Shows `text` as the refusal without sending anything (for a check).
    void refuse(const QString& text);
    // Marks `invalid` as the refused fields; true when there are none (for a check).
    bool checkFields(QStringList invalid);

Q_SIGNALS:
    // The busy flag, the refusal text or the refused fields changed.
    void changed();
    // A save or a check was refused with `text`.
    void refused(const QString& text);
    // The server accepted the save; `envelope` is its answer.
    void saved(const QJsonObject& envelope);

private:
    SaveCall m_call;
    Check m_check;
    bool m_busy = false;
    bool m_saved = false;
    QString m_error;
    QStringList m_refusedFields;
    QJsonObject m_answer;
    LoadGuard m_guard{this};
};

// The save of the usual record form: POST to `createPath` for a new record, PUT to `recordPath`
// for an edited one, with the body the form gives; nothing is sent while it gives none (a blank
// required field: the form stays open as it is).
class RecordSaveState : public SavingFormState {
    Q_OBJECT
public:
    using Body = std::function<std::optional<QJsonObject>()>;

    // `recordPath` is the edited record's address; nothing for a new record.
    RecordSaveState(QString createPath, std::optional<QString> recordPath, QObject* parent = nullptr);

    bool isNew() const { return !m_recordPath.has_value(); }
    // Where the body comes from (the form, as it stands when Save is pressed).
    void setBody(Body body) { m_body = std::move(body); }

private:
    QString m_createPath;
    std::optional<QString> m_recordPath;
    Body m_body;
};

// The usual save call of a record form: POST `body` to `createPath` for a new record, PUT it to
// `recordPath` for an edited one. Gives the server's envelope; a failure is ApiException.
[[nodiscard]] QCoro::Task<QJsonObject> postOrPut(QString createPath, std::optional<QString> recordPath, QJsonObject body);

}  // namespace orvo
