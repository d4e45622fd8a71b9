#pragma once

// One call in a sheet over the call log: its facts, recording, transcript, AI analysis with topics
// and action items, and the actions on it (link to a contact, reprocess, create a task, delete).
// What it offers follows the signed-in user's rights; what it shows stays as it was opened.

#include "screens/telephony/call_detail_state.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace orvo {

class BusyButton;

class CallDetailSheet : public QWidget {
    Q_OBJECT
public:
    CallDetailSheet(CallItem call, QJsonObject record, std::function<void()> onChanged, QWidget* parent = nullptr);

    CallDetailState* state() const { return m_state; }

    // The actions behind the buttons (each its own dialog flow).
    [[nodiscard]] QCoro::Task<> linkContact();
    [[nodiscard]] QCoro::Task<> reprocess(QStringList steps);
    [[nodiscard]] QCoro::Task<> createTask(CallTaskDraft draft);
    [[nodiscard]] QCoro::Task<> deleteCall();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // A button of a row that shows its icon alone when the row's labels do not fit the sheet.
    struct NamedButton {
        QPointer<QPushButton> button;
        QString text;
        QString shortText = QString();  // where `text` does not fit; empty: none
    };
    void fitButtons();
    void fitAnalysisRows();
    // The parts drawn from the rights are made again only when what they offer changed.
    void renderRights();
    // The busy buttons.
    void renderBusy();
    QWidget* facts();
    QWidget* recording();
    QWidget* transcript();
    QWidget* analysis();
    QWidget* actions();
    QWidget* actionItem(const CallActionItem& item, bool mayCreateTask, QWidget* parent);

    CallDetailState* m_state;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_body = nullptr;
    QList<NamedButton> m_recordingButtons;
    QList<NamedButton> m_actionButtons;
    QList<NamedButton> m_transcriptButtons;
    QWidget* m_recording = nullptr;
    QWidget* m_transcript = nullptr;
    QWidget* m_analysis = nullptr;
    QWidget* m_actions = nullptr;
    QString m_recordingShape;
    QString m_transcriptShape;
    QString m_analysisShape;
    QString m_actionsShape;
    QPointer<BusyButton> m_play;
    QPointer<BusyButton> m_saveTranscript;
    QPointer<QPlainTextEdit> m_editor;
    QPointer<QLabel> m_transcriptHeading;
};

// Shows the sheet over the window of `context` (fill height); completes when it closes.
[[nodiscard]] QCoro::Task<> showCallDetail(QWidget* context, CallItem call, QJsonObject record,
                                           std::function<void()> onChanged);

}  // namespace orvo
