#pragma once

// The state and server logic of the bulk message sheet: the audience of the chosen channel, the
// sender accounts and templates, the composed message, the send and the follow-up of an e-mail
// send job. A plain QObject, tested without widgets; BulkMessageSheet and its phase views draw it.

#include "models/contacts.h"
#include "utils/clock.h"
#include "utils/load_guard.h"
#include "widgets/editors/bulk_message_rules.h"
#include "widgets/views/app_prompts.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <algorithm>
#include <memory>
#include <optional>

namespace orvo {

enum class BulkPhase { compose, sending, result };

// The five text inputs of the sheet.
enum class BulkField { body, subject, html, campaignName, freqCap };

class BulkMessageState : public QObject {
    Q_OBJECT
public:
    static constexpr int kPollIntervalMs = 2000;
    static constexpr int kMaxPolls = 150;
    static constexpr int kSmsLimit = 2000;
    static constexpr int kViberLimit = 1000;
    static constexpr int kCampaignNameLimit = 191;
    static inline const QString kNewCampaign = QStringLiteral("__new__");

    // `filters` go unchanged into the send; `selectedContacts` (may be empty) are counted locally.
    // `clock` drives the job polling (the system clock when null).
    BulkMessageState(QJsonObject filters, QList<Contact> selectedContacts, realtime::Clock* clock = nullptr,
                     QObject* parent = nullptr);
    ~BulkMessageState() override;

    // How the state asks the user (before going back to the form after an uncertain send).
    void setPrompts(AppPrompts prompts) { m_prompts = std::move(prompts); }

    // Starts the channel load, the recipient count and the campaign load, none awaited. Once.
    void start();

    // ---- inputs ----
    const QJsonObject& filters() const { return m_filters; }
    const QList<Contact>& selectedContacts() const { return m_selected; }
    // Counting from the given rows: a selection was handed over, or the filters name contacts
    // one by one (never an unfiltered preview of the whole list then).
    bool usesSelection() const;
    QueryMap previewQuery() const { return bulk::previewQuery(m_filters); }

    // ---- compose ----
    const QString& channel() const { return m_channel; }
    bool isEmail() const { return m_channel == QLatin1String("email"); }
    BulkPhase phase() const { return m_phase; }
    const bulk::TextValue& field(BulkField which) const;
    QString text(BulkField which) const { return field(which).text; }
    bool htmlMode() const { return m_htmlMode; }
    bool useTemplate() const { return m_useTemplate; }
    bool excludeReceived() const { return m_excludeReceived; }
    const QString& excludeScope() const { return m_excludeScope; }
    const QList<QJsonObject>& campaigns() const { return m_campaigns; }
    const QString& campaignChoice() const { return m_campaignChoice; }

    // ---- audience ----
    bool previewLoading() const { return m_previewLoading; }
    const std::optional<QString>& previewError() const { return m_previewError; }
    qint64 totalCount() const { return m_counts.total; }
    qint64 withAddressCount() const { return m_counts.withAddress; }
    qint64 uniqueCount() const { return m_counts.unique; }
    qint64 maxRecipients() const { return m_maxRecipients; }
    const QList<QJsonObject>& emailSenders() const { return m_emailSenders; }
    const QList<QJsonObject>& viberSenders() const { return m_viberSenders; }
    const QList<QJsonObject>& templates() const { return m_templates; }
    std::optional<qint64> emailAccountId() const { return m_emailAccountId; }
    const std::optional<QString>& viberAccountId() const { return m_viberAccountId; }

    // ---- result ----
    const QJsonObject& sendResult() const { return m_sendResult; }
    const std::optional<QString>& sendError() const { return m_sendError; }
    // After a failed send: whether the messages may have gone out all the same (the request left
    // but no answer came, or one that could not be read), so that sending again may send twice.
    bool sendMayHaveGone() const { return m_sendMayHaveGone; }
    const QList<QJsonObject>& failures() const { return m_failures; }
    int pollCount() const { return m_pollCount; }
    std::optional<qint64> jobId() const { return m_jobId; }
    const QString& jobStatus() const { return m_jobStatus; }
    qint64 jobSent() const { return m_jobSent; }
    qint64 jobFailed() const { return m_jobFailed; }
    qint64 jobTotal() const { return m_jobTotal; }
    bool polling() const;

    // ---- what the views show, derived ----
    // The duplicate line's number: contacts sharing an address with another one.
    qint64 duplicateCount() const { return std::max<qint64>(0, m_counts.withAddress - m_counts.unique); }
    // The banner under the recipients box, if any.
    std::optional<QString> warning() const;
    QList<bulk::ChoiceEntry> senderChoices() const;
    // The chosen sender's entry value, when the list holds it.
    std::optional<QString> senderValue() const;
    QList<bulk::ChoiceEntry> templateChoices() const { return bulk::templateChoices(m_templates); }
    const QString& templateChoice() const { return m_templateChoice; }
    QList<bulk::ChoiceEntry> campaignChoices() const;
    // The placeholders offered on this channel.
    QStringList placeholders() const;
    // The length limit of the plain body (0: none).
    int bodyLimit() const;
    // "12 chars · 1 segments", with " (UCS-2)" when needed; empty off the SMS channel.
    QString smsNote() const;
    bool canSend() const;
    QString sendLabel() const;
    bulk::SendOutcome outcome() const;

    // ---- handlers ----
    void chooseChannel(const QString& channel);
    // Typing: the field's new text and where the caret or selection is now.
    void setFieldText(BulkField which, const QString& text, int selectionStart, int selectionEnd);
    // The caret or selection moved without a change of text; changes nothing shown.
    void setFieldSelection(BulkField which, int selectionStart, int selectionEnd);
    void chooseSender(const QString& value);
    void setUseTemplate(bool on);
    void chooseTemplate(const QString& value);
    void setHtmlMode(bool on);
    void wrapHtml(const QString& open, const QString& close);
    void insertPlaceholder(const QString& placeholder);
    void chooseCampaign(const QString& value);
    void setExcludeReceived(bool on);
    void setExcludeScope(const QString& scope);

    // ---- sending ----
    // The path and body of the send for the current channel and fields.
    QString sendPath() const;
    OrderedJsonObject sendBody() const;
    // Checks, sends and ends in the result view; a failed check leaves the form as it was and
    // says why through message().
    [[nodiscard]] QCoro::Task<> send();
    // After a failed send: back to the form, everything typed still in it. When the messages may
    // have gone out, only once the user has been told to look at the history of bulk sends first
    // and still wants to.
    [[nodiscard]] QCoro::Task<> editAgain();

Q_SIGNALS:
    // Anything shown changed.
    void changed();
    // A short message for the sheet's snack bar.
    void message(const QString& text);

private:
    [[nodiscard]] QCoro::Task<> loadForChannel();
    [[nodiscard]] QCoro::Task<> loadPreview();
    [[nodiscard]] QCoro::Task<> loadCampaigns();
    void startEmailPolling();
    void pollFired();
    [[nodiscard]] QCoro::Task<> pollJob();
    [[nodiscard]] QCoro::Task<> loadJobFailures();
    void applyTemplate(const QJsonObject& tpl);
    bulk::TextValue& fieldRef(BulkField which);
    QString testedBody() const;

    QJsonObject m_filters;
    QList<Contact> m_selected;
    realtime::Clock* m_clock;
    bool m_started = false;

    QString m_channel = QStringLiteral("sms");
    BulkPhase m_phase = BulkPhase::compose;
    bulk::TextValue m_body;
    bulk::TextValue m_subject;
    bulk::TextValue m_html;
    bulk::TextValue m_campaignName;
    bulk::TextValue m_freqCap;
    bool m_htmlMode = false;
    bool m_useTemplate = false;
    bool m_excludeReceived = false;
    QString m_excludeScope = QStringLiteral("same_channel");
    QList<QJsonObject> m_emailSenders;
    QList<QJsonObject> m_viberSenders;
    QList<QJsonObject> m_templates;
    QString m_templateChoice;
    std::optional<qint64> m_emailAccountId;
    std::optional<QString> m_viberAccountId;
    QList<QJsonObject> m_campaigns;
    QString m_campaignChoice;

    bool m_previewLoading = true;
    std::optional<QString> m_previewError;
    bulk::RecipientCounts m_counts;
    qint64 m_maxRecipients = bulk::kDefaultMaxRecipients;

    QJsonObject m_sendResult;
    std::optional<QString> m_sendError;
    bool m_sendMayHaveGone = false;
    bool m_askingToEdit = false;
    AppPrompts m_prompts;
    QList<QJsonObject> m_failures;
    std::unique_ptr<realtime::Timer> m_pollTimer;
    bool m_pollInFlight = false;
    int m_pollCount = 0;
    std::optional<qint64> m_jobId;
    QString m_jobStatus;
    qint64 m_jobSent = 0;
    qint64 m_jobFailed = 0;
    qint64 m_jobTotal = 0;

    // A newer load of the channel's templates, or of the preview, makes the earlier answers stale.
    LoadGuard m_channelLoads{this};
    LoadGuard m_previewLoads{this};
};

}  // namespace orvo
