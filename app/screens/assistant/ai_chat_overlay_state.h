#pragma once

// Everything the AI assistant holds, for as long as the shell lives: whether its window is open
// and where, the conversation as shown and as sent, the attachments, the pending change batch,
// the saved conversations of the panel, and the input's text. The overlay's views follow its
// signals; its operations are what the views' controls call.

#include "screens/assistant/exec_run.h"
#include "utils/flow_guard.h"
#include "utils/load_guard.h"
#include "widgets/layout/floating_corner.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvo {

// One message of the conversation as shown.
struct AiChatMessage {
    bool isUser = false;
    // The user's plain text, or the assistant's reply in its markup (a welcome or error message
    // holds a translated text).
    QString text;
    // The attachments that went with the user's message.
    std::optional<QStringList> fileNames;
    // The change batch shown under this assistant message; at most one message carries one.
    std::optional<QJsonObject> pendingChanges;
    // Results of executed actions: shown instead of the text.
    std::optional<QJsonArray> execResults;
};

enum class AttachmentStatus { loading, ready, error };

// One file of the attachments bar.
struct AiAttachment {
    int id = 0;  // names the chip while its upload runs
    QString name;
    AttachmentStatus status = AttachmentStatus::loading;
    std::optional<QJsonObject> data;  // the server's record of the file, once ready
};

// Where the window stands in an overlay of a given size.
struct AiWindowPlacement {
    QRect rect;
    bool fullScreen = false;
};

class AiChatOverlayState : public QObject {
    Q_OBJECT
public:
    // Narrower than this, the window fills the overlay.
    static constexpr int kNarrowBelow = 700;
    static constexpr int kMaxWidth = 1010;
    // The launcher's distance from the right and bottom edges, and its diameter.
    static constexpr int kEdge = floating_corner::kEdge;
    static constexpr int kLauncherSize = floating_corner::kSize;
    // The floating window's default bottom edge stands this far from the bottom (above the launcher).
    static constexpr int kBottomGap = 96;
    static constexpr int kSendRound = 2;  // "round" of the second request of an exchange

    explicit AiChatOverlayState(QObject* parent = nullptr);

    // ---- window ----
    bool isOpen() const { return m_open; }
    bool isFullscreen() const { return m_fullscreen; }
    bool showsSessions() const { return m_showSessions; }
    bool execDialogOpen() const { return m_execDialogOpen; }
    bool showsQuick() const { return m_showQuick; }
    std::optional<QPointF> dragOffset() const { return m_dragOffset; }

    // The floating window's size in an overlay of `area`.
    static QSize floatingSize(QSize area);
    // The window's place in an overlay of `area`: full screen when asked for or when the overlay
    // is narrow, else floating at the dragged place (held inside the overlay) or the default corner.
    AiWindowPlacement placement(QSize area) const;

    // The launcher: closes an open window, opens a closed one.
    void toggle();
    void openChat();
    void close();
    void setFullscreen(bool fullscreen);
    // A drag of the header by `delta` in an overlay of `area`; the offset is kept as dragged
    // (unclamped), so a drag past an edge must be made up before the window moves back.
    void dragBy(QPointF delta, QSize area);
    void setExecDialogOpen(bool open);

    // ---- conversation ----
    const QList<AiChatMessage>& messages() const { return m_messages; }
    const QJsonArray& history() const { return m_history; }
    bool isBusy() const { return m_busy; }
    std::optional<QString> sessionUuid() const { return m_sessionUuid; }

    void newChat();
    // Appends an assistant message with `text` (errors and notices).
    void appendBot(const QString& text);
    // Asks the conversation list to scroll to its end once it has drawn what was added.
    void scrollToBottom();

    // The input's text. The view reports every edit with setInput; the state changes the text
    // (clears it after a send, sets a quick question) and tells with inputChanged.
    const QString& input() const { return m_input; }
    void setInput(const QString& text);

    // Sends the input, or applies the pending batch when the input is a confirm word.
    [[nodiscard]] QCoro::Task<> send();
    // Puts `text` into the input and sends it (the quick questions).
    [[nodiscard]] QCoro::Task<> sendQuick(QString text);
    // The one or two requests of an exchange; updates the conversation id. Nothing when the
    // exchange was abandoned meanwhile (closed, a new or another conversation).
    [[nodiscard]] QCoro::Task<std::optional<QJsonObject>> callChatApi(QString text);
    // The window of the history that is sent: at most its last 10 entries, from the first user
    // entry among them.
    QJsonArray safeHistory() const;
    // The records of the ready attachments, in order.
    QJsonArray readyFiles() const;
    // Whether `text` (trimmed) is one of the words that confirm a pending batch.
    static bool isConfirmWord(const QString& text);

    // ---- attachments ----
    const QList<AiAttachment>& files() const { return m_files; }
    // Picks files with the platform's dialog and uploads them one after another.
    [[nodiscard]] QCoro::Task<> attach();
    void removeFile(int id);

    // ---- pending change batch ----
    const std::optional<QJsonObject>& pending() const { return m_pending; }
    const QSet<int>& selected() const { return m_selected; }
    void setItemSelected(int index, bool selected);
    // Every item selected (or none).
    void setAllSelected(bool selected);
    // A corrected item at `position` of the pending batch (and of the message showing it), so
    // that applying sends what the table shows; the table is not rebuilt.
    void setPendingItem(int position, const QJsonObject& item);
    // The execution the dialog follows, while the state keeps it (the latest one).
    ExecRun* lastRun() const { return m_run; }
    // The index of a batch item as an integer (a number without its fraction, a numeric text;
    // 0 for anything else).
    static int itemIndex(const QJsonValue& index);
    // Runs the selected items of the pending batch on the server and adds the outcome.
    [[nodiscard]] QCoro::Task<> applyChanges();
    // Tells the server the pending batch is rejected and says so.
    [[nodiscard]] QCoro::Task<> rejectChanges();

    // ---- saved conversations ----
    const QList<QJsonObject>& sessions() const { return m_sessions; }
    bool sessionsLoading() const { return m_sessionsLoading; }
    bool sessionsFailed() const { return m_sessionsFailed; }
    // Shows the panel and fetches the saved conversations.
    [[nodiscard]] QCoro::Task<> openSessions();
    void closeSessions();
    // Replaces the conversation with a saved one.
    [[nodiscard]] QCoro::Task<> loadSession(QString id);
    // The title of a saved conversation: its first message without tags, at most 60 characters;
    // empty when nothing but blanks is left.
    static QString sessionTitle(const QJsonObject& session);

Q_SIGNALS:
    // Open, full screen, the panel shown, the dragged place, the exec dialog.
    void windowChanged();
    // The whole conversation was replaced.
    void messagesReset();
    // One message was added at the end.
    void messageAppended();
    // The message at `index` changed (its change table went).
    void messageChanged(int index);
    void busyChanged();
    void quickChanged();
    void filesChanged();
    void selectionChanged();
    void sessionsChanged();
    void inputChanged();
    void focusInputRequested();
    void scrollToBottomRequested();
    // A short message for the snack bar.
    void notice(const QString& text);
    // Applying began: the view opens the execution dialog on `run` and clears execDialogOpen
    // when it closes.
    void execStarted(ExecRun* run);

private:
    void setBusy(bool busy);
    void appendMessage(AiChatMessage message);
    void appendHistory(const QString& role, const QString& text);
    // Drops the change tables of every message and the pending batch.
    void dropPending();
    void clearChangeTables();
    [[nodiscard]] QCoro::Task<> exchange(QString text);
    // Applies an answer of the chat; throws when it is malformed.
    void takeAnswer(const QJsonObject& answer);
    [[nodiscard]] QCoro::Task<bool> upload(QString localPath, LoadTicket exchange);
    // A new conversation: whatever is in flight for the old one is dropped.
    void beginConversation();
    AiAttachment* fileById(int id);

    bool m_open = false;
    bool m_fullscreen = false;
    bool m_busy = false;
    bool m_showSessions = false;
    bool m_execDialogOpen = false;
    bool m_showQuick = true;
    QList<AiChatMessage> m_messages;
    QJsonArray m_history;
    QList<AiAttachment> m_files;
    std::optional<QJsonObject> m_pending;
    QSet<int> m_selected;
    std::optional<QString> m_sessionUuid;
    QList<QJsonObject> m_sessions;
    bool m_sessionsLoading = false;
    bool m_sessionsFailed = false;
    std::optional<QPointF> m_dragOffset;
    QString m_input;
    int m_nextFileId = 1;
    // A saved conversation is on its way (the window may have closed meanwhile).
    bool m_loadingSession = false;
    // Bumped by every start of busy work, so that an exchange or an apply that ends clears the
    // busy state only while it still holds it.
    quint64 m_busySerial = 0;
    QPointer<ExecRun> m_run;
    // The file picker of the attachments is open once at a time.
    FlowGuard m_flows{this};
    // The conversation's generation: a new conversation and a loaded one begin a new one; the
    // outcome of applying a batch of an older one changes nothing.
    LoadGuard m_conversation{this};
    // The same, and closing the window also abandons what is in flight: chat answers and the rest
    // of an upload batch of an older one change nothing.
    LoadGuard m_exchange{this};
    LoadGuard m_sessionsLoad{this};
};

}  // namespace orvo
