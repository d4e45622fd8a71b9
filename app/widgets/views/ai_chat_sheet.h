#pragma once

// The sheet in which the user changes a saved object (a report, an automation rule) by talking
// to the AI: a "Chat" tab with the object's edit conversation and a field to ask for a change,
// and a "Preview" tab with what the object looks like now. The caller gives the title, the two
// server paths of the object, the text that confirms an applied change and the routine that
// builds the preview.
//
//   AiChatSheetOptions options;
//   options.title = tr2("a2.aiEdit") + " — " + name;
//   options.historyPath = "/automations/" + id + "/ai-history";
//   options.updatePath = "/automations/" + id + "/ai-update";
//   options.updatedText = tr2("a2.aiAutUpdated");
//   options.previewBuilder = [id] { return rulePreview(id); };  // a coroutine taking id by value
//   co_await showAiChatSheet(this, options);
//   // then reload the object: it may have changed

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QScrollArea;
class QStackedWidget;
class QTabBar;
class QToolButton;
class QVBoxLayout;

namespace orvo {

// Builds the preview: a new view the sheet then owns, or a failure (an ApiException shows its
// message, any other exception its text).
using AiPreviewBuilder = std::function<QCoro::Task<QWidget*>()>;

struct AiChatSheetOptions {
    QString title;        // the header: "AI edit — " and the object's name
    QString historyPath;  // GET: the conversation so far, {"data": [{"role", "content"}, ...]}
    QString updatePath;   // POST {"message"}: asks for a change
    QString updatedText;  // the assistant's words after an applied change and in every assistant turn
    AiPreviewBuilder previewBuilder;
};

struct AiChatTurn {
    QString role;  // "user", "assistant" or any other
    QString text;

    bool operator==(const AiChatTurn&) const = default;
};

// The conversation and the preview of one sheet; it lives as long as the sheet, and answers
// that arrive after it is gone change nothing.
class AiChatSheetState : public QObject {
    Q_OBJECT
public:
    explicit AiChatSheetState(AiChatSheetOptions options, QObject* parent = nullptr);
    ~AiChatSheetState() override;

    const AiChatSheetOptions& options() const { return m_options; }
    const QList<AiChatTurn>& turns() const { return m_turns; }
    // A change request is in flight.
    bool busy() const { return m_busy; }
    // The newest preview build has not ended yet.
    bool previewLoading() const { return m_previewLoading; }
    // The last preview built (owned here until a view shows it); nullptr before the first one
    // and after a failed build.
    QWidget* preview() const { return m_preview; }
    // The text of the failed build shown in place of the preview; empty when none.
    const QString& previewError() const { return m_previewError; }

    // Loads the conversation and builds the preview side by side.
    void start();

    // Replaces the turns by the server's conversation; a failure leaves them as they are.
    [[nodiscard]] QCoro::Task<> loadHistory();
    // Builds the preview again; of builds that overlap, the newest started is the one kept.
    [[nodiscard]] QCoro::Task<> refreshPreview();
    // Asks for a change, unless `text` is blank or a request is in flight.
    [[nodiscard]] QCoro::Task<> send(QString text);

Q_SIGNALS:
    void turnsChanged();
    void previewChanged();
    // A history load ended: `loaded` is false when it failed (the turns then stay as they are).
    void historyLoaded(bool loaded);

private:
    void setPreview(QWidget* view, QString error);

    AiChatSheetOptions m_options;
    QList<AiChatTurn> m_turns;
    bool m_busy = false;
    bool m_previewLoading = true;
    QPointer<QWidget> m_preview;
    QString m_previewError;
    quint64 m_previewBuild = 0;  // the number of the newest preview build
};

// The sheet's view.
class AiChatSheet : public QWidget {
    Q_OBJECT
public:
    // Starts loading the conversation and building the preview at once.
    explicit AiChatSheet(AiChatSheetOptions options, QWidget* parent = nullptr);

    AiChatSheetState* state() const { return m_state; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void renderChat();
    void renderPreview();
    void sendTyped();
    void scrollToEnd();
    void elideTitle();

    AiChatSheetState* m_state;
    QLabel* m_title;
    QTabBar* m_tabs;
    QStackedWidget* m_pages;
    QScrollArea* m_chatScroll;
    QVBoxLayout* m_turnsColumn;
    QLineEdit* m_field;
    QAbstractButton* m_send;
    QWidget* m_sending;
    QStackedWidget* m_previewPages;
    QVBoxLayout* m_previewColumn;
    QPointer<QWidget> m_previewShown;  // the preview, or the text of a failed build
};

// Opens the sheet over the window of `context`, filling the common dialog frame's height,
// without the frame's close button; a click outside closes it. Completes when it closes.
[[nodiscard]] QCoro::Task<> showAiChatSheet(QWidget* context, AiChatSheetOptions options);

}  // namespace orvo
