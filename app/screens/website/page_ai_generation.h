#pragma once

// The page editor's assistant run: it creates a new page first when the page has no id yet,
// starts the server's generation job for the page, asks after the job every 2 seconds and gives
// up 600 seconds after the start, and hands the made code to the editor. It reads the editor's
// fields when it needs them and tells the editor everything through signals; the editor owns it
// and says when it closes, which stops the polling at once.

#include "utils/load_guard.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace orvo {

class FlowGuard;

namespace realtime {
class Clock;
class Timer;
}  // namespace realtime

// The editor's fields as the assistant reads them, texts as typed.
struct PageAiFields {
    std::optional<qint64> pageId;
    QString title;
    QString slug;
    QString html;
    QString css;
    QString js;
    QString prompt;
    QString mediaSummary;
};

struct PageAiGlobalStyle {
    QString fontsImport;
    QString variables;
    QString cssCode;
};

// What the job made: the page's code and, when it wrote one, a global style.
struct PageAiResult {
    QString html;
    QString css;
    QString js;
    std::optional<PageAiGlobalStyle> globalStyle;

    // The "data" object of a finished job; "global_style" counts only as an object.
    static PageAiResult read(const QJsonObject& data);
};

struct PageAiGenerationOptions {
    // Reads the editor's fields (at the click, and again for the code once the page exists).
    std::function<PageAiFields()> fields;
    // The slug a title suggests (the editor's own rule), for a new page without a slug.
    std::function<QString(const QString&)> slugify;
    // Where the poll and deadline timers come from; the system clock when null.
    realtime::Clock* clock = nullptr;
    // The editor's flows: a new page is created under `createKey`, which the editor's Save takes
    // too, so the page is made once whichever is pressed first. None: the run's own flag only.
    FlowGuard* flows = nullptr;
    QString createKey;
};

class PageAiGeneration : public QObject {
    Q_OBJECT
public:
    static constexpr int kPollMs = 2000;
    static constexpr int kDeadlineMs = 600 * 1000;
    // The title of a new page that has none.
    static inline const QString kUntitled = QStringLiteral("AI Page");
    static inline const QString kPollTimer = QStringLiteral("ai-page-poll");
    static inline const QString kDeadlineTimer = QStringLiteral("ai-page-deadline");

    // Awaited after the result went to the editor and before the run ends (the editor's success
    // alert, open until the user dismisses it).
    using ResultShown = std::function<QCoro::Task<>()>;

    explicit PageAiGeneration(PageAiGenerationOptions options, QObject* parent = nullptr);
    ~PageAiGeneration() override;

    // From the click to the end, a page being created included: Generate is disabled, so one
    // click makes one page and one editor runs one job.
    bool busy() const { return m_busy; }
    // The job was started and is not over: the button's spinner and the status line.
    bool running() const { return m_running; }
    const QString& status() const { return m_status; }
    // This run (or an earlier one) created the page.
    bool createdPage() const { return m_createdPage; }

    void setResultShown(ResultShown shown) { m_resultShown = std::move(shown); }

    // The Generate button: a run unless one is under way.
    void start();
    [[nodiscard]] QCoro::Task<> generate();
    // The editor closed: no more requests, signals or messages.
    void editorClosed();

    // The seconds a job reports: an integer, another number truncated, a numeric text; else 0.
    static qint64 elapsedSeconds(const QJsonValue& value);

Q_SIGNALS:
    void busyChanged(bool busy);
    void runningChanged(bool running);
    void statusChanged(const QString& status);
    // The empty title and slug fields of a new page were filled before it is created.
    void titleFilled(const QString& title, const QString& slug);
    // The new page has this id from now on (later saves update it).
    void pageCreated(qint64 id);
    // The job's code, for the editor's code and global style fields.
    void resultReady(const PageAiResult& result);
    // A text for the snack bar: nothing to send, a refusal or failure, the job's error.
    void failed(const QString& message);

private:
    [[nodiscard]] QCoro::Task<> pollOnce();
    void armPoll();
    void setBusy(bool busy);
    void setRunning(bool running);
    void setStatus(const QString& status);
    // Ends the run; with a message, tells it.
    void finish(const std::optional<QString>& message);

    PageAiGenerationOptions m_options;
    std::unique_ptr<realtime::Timer> m_pollTimer;
    std::unique_ptr<realtime::Timer> m_deadlineTimer;
    LoadGuard m_guard{this};
    ResultShown m_resultShown;
    qint64 m_pageId = 0;
    QString m_jobId;
    bool m_busy = false;
    bool m_running = false;
    bool m_polling = false;
    bool m_expired = false;
    bool m_createdPage = false;
    bool m_closed = false;
    QString m_status;
};

}  // namespace orvo
