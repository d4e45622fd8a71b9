#pragma once

// One call of the call log in its detail sheet, without widgets: what the sheet reads of the call
// and its detail record (the AI analysis in its three forms, the recording, the transcript), the
// actions on the call with their busy flags, and the body of a task made from the call.

#include "models/telephony.h"
#include "utils/flow_guard.h"
#include "utils/load_guard.h"
#include "utils/ordered_json.h"
#include "widgets/pickers/pickers.h"

#include <QCoroTask>
#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

namespace orvo {

// What the task form holds: the texts as typed, the priority (possibly one of none of the three
// boxes, as an action item may bring it) and the due day.
struct CallTaskDraft {
    QString title;
    QString description;
    QString priority = QStringLiteral("medium");
    std::optional<QDate> dueDate;

    bool operator==(const CallTaskDraft&) const = default;
};

// One action item of the AI analysis.
struct CallActionItem {
    QString title;        // as the card shows it ("—" without one)
    QString subtitle;     // priority and description, the non-empty ones joined by " · "
    CallTaskDraft draft;  // the task it proposes
};

class CallDetailState : public QObject {
    Q_OBJECT
public:
    // `onChanged` runs after a saved change the call log should show (transcript, reprocessing,
    // link, deletion).
    CallDetailState(CallItem call, QJsonObject data, std::function<void()> onChanged, QObject* parent = nullptr);

    // The sheet's running actions: a contact linked, a reprocess, a task, the delete.
    FlowGuard* flows() { return &m_flows; }

    const CallItem& call() const { return m_call; }
    const QJsonObject& data() const { return m_data; }

    // "ai_analysis" as an object: the object itself, or a text that decodes to one; an empty
    // object otherwise.
    static QJsonObject analysisOf(const QJsonValue& value);
    QJsonObject analysis() const { return analysisOf(m_data.value(QStringLiteral("ai_analysis"))); }
    // "ai_analysis" as text (shown as it is when it holds no object).
    QString analysisText() const;
    // The labelled rows of an analysis object: sentiment (with its score), intent, urgency,
    // satisfaction ("7/10") and summary, each only when it has a value.
    static QList<std::pair<QString, QString>> analysisRows(const QJsonObject& analysis);
    // The topics' text forms; nothing when "topics" is not a list.
    static QStringList topicsOf(const QJsonObject& analysis);
    // The object items of "action_items".
    static QList<CallActionItem> actionItemsOf(const QJsonObject& analysis);

    bool hasRecording() const;
    QString transcript() const;
    // The transcript editor's text (kept here, so that a rebuild of the sheet keeps it).
    const QString& transcriptDraft() const { return m_transcriptDraft; }
    void setTranscriptDraft(const QString& text) { m_transcriptDraft = text; }

    bool savingTranscript() const { return m_savingTranscript; }
    bool fetchingRecording() const { return m_fetchingRecording; }

    // The recording offered for saving under "call_<id>.wav" or ".mp3" (by its content type);
    // nothing is said once it is saved.
    [[nodiscard]] QCoro::Task<> playRecording();
    // The recording as a download: the server's name, else the same name; "act.done" once saved.
    [[nodiscard]] QCoro::Task<> downloadRecording();
    [[nodiscard]] QCoro::Task<> saveTranscript();
    // After the user confirmed.
    [[nodiscard]] QCoro::Task<> reprocess(QStringList steps);
    [[nodiscard]] QCoro::Task<> linkContact(PickedContact contact);
    // True once the server removed the call (the sheet then closes).
    [[nodiscard]] QCoro::Task<bool> deleteCall();

    // The task form's start: the given texts, else "Call Log: <number>", the record's summary and
    // "medium"; no due day.
    CallTaskDraft taskDraft(std::optional<QString> title = std::nullopt, std::optional<QString> description = std::nullopt,
                            std::optional<QString> priority = std::nullopt) const;
    // The body of POST …/create-task: title and description trimmed (empty ones too), the
    // priority, and "due_date" as yyyy-MM-dd when a day was chosen.
    static OrderedJsonObject taskBody(const CallTaskDraft& draft);
    // Creates the task; the envelope, or ApiException (the form then shows it and keeps its input).
    [[nodiscard]] QCoro::Task<QJsonObject> createTask(CallTaskDraft draft) const;

Q_SIGNALS:
    void changed();
    // A text for the snack bar (a done action or a refusal).
    void message(const QString& text);

private:
    [[nodiscard]] QCoro::Task<bool> run(QCoro::Task<QJsonObject> call, QString done, bool notify);

    CallItem m_call;
    QJsonObject m_data;
    std::function<void()> m_onChanged;
    QString m_transcriptDraft;
    bool m_savingTranscript = false;
    bool m_fetchingRecording = false;
    LoadGuard m_guard{this};
    FlowGuard m_flows;
};

}  // namespace orvo
