/*
 * Lets the user edit the texts of a job and post them again. showResendDialog puts a form built
 * from the request into a modal; the form fills its fields from the draft, and one readiness test
 * serves both the send button and the check of the form's state. The save call reads the fields at
 * the moment of sending, and the coroutine gives back what the dialog ended with.
 */
#include "screens/marketing/send_jobs_resend.h"

#include "api/api_client.h"
#include "i18n/i18n.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/saving_form_state.h"

#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

constexpr int kDialogWidth = 460;

SavingFormOptions formLook(const QString& title)
{
    SavingFormOptions look;
    look.title = title;
    look.buttons.mainText = i18n::tr(L("common.send"));
    look.buttons.mainName = L("send");
    return look;
}

// A muted caption over its field.
void addField(QVBoxLayout* column, const QString& caption, QWidget* field)
{
    QLabel* label = ui::plainLabel(caption, field->parentWidget());
    label->setProperty("tone", L("muted"));
    label->setFont(ui::sizedFont(label->font(), 12));
    label->setBuddy(field);
    column->addWidget(label);
    column->addWidget(field);
}

}  // namespace

// The base is built before m_request, so the title is read from `request` before the member takes
// it over by move.
ResendFormView::ResendFormView(ResendRequest request, QWidget* parent)
    : SavingFormView(new SavingFormState, formLook(request.draft.title), parent), m_request(std::move(request))
{
    setObjectName(L("resendForm"));
    const bool email = m_request.kind == JobKind::email;
    QLabel* sentence = ui::plainLabel(m_request.draft.sentence, this);
    sentence->setObjectName(L("resendSentence"));
    sentence->setProperty("tone", L("muted"));
    sentence->setFont(ui::sizedFont(sentence->font(), 12.5));
    sentence->setWordWrap(true);
    fields()->addWidget(sentence);

    // Only an e-mail job gets a subject field. For other kinds m_subject stays null, and the code
    // below passes an empty text in its place.
    if (email) {
        m_subject = new QLineEdit(m_request.draft.subject, this);
        m_subject->setObjectName(L("resendSubject"));
        addField(fields(), i18n::tr(L("tpl.subject")), m_subject);
        connect(m_subject, &QLineEdit::textChanged, this, &ResendFormView::renderSend);
    }
    m_body = new QPlainTextEdit(m_request.draft.body, this);
    m_body->setObjectName(L("resendBody"));
    m_body->setTabChangesFocus(true);
    if (email) {
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        m_body->setFont(ui::sizedFont(mono, 12.5));
    }
    // Four lines at first, growing to ten before it scrolls.
    const int line = m_body->fontMetrics().lineSpacing();
    // The limits come from the font in use, so the fixed font of an e-mail has to be set before
    // this. With a line spacing of 16 the field is held between 82 and 178 pixels.
    m_body->setMinimumHeight(line * 4 + 18);
    m_body->setMaximumHeight(line * 10 + 18);
    addField(fields(), i18n::tr(email ? L("tpl.htmlBody") : L("tpl.content")), m_body);
    connect(m_body, &QPlainTextEdit::textChanged, this, &ResendFormView::renderSend);

    SavingFormState* save = saveState();
    save->setCheck([this] {
        return send_jobs::resendReady(m_request.kind, m_subject ? m_subject->text() : QString(), m_body->toPlainText());
    });
    save->setSaveCall([this]() -> QCoro::Task<QJsonObject> {
        QJsonObject body = send_jobs::resendBody(m_request.kind, m_subject ? m_subject->text() : QString(), m_body->toPlainText());
        return ApiClient::instance().post(send_jobs::resendPath(m_request.kind, m_request.jobId, m_request.onlyFailed),
                                          QJsonValue(std::move(body)));
    });
    // After the frame's own drawing of the busy state, which enables the button again.
    connect(save, &SavingFormState::changed, this, &ResendFormView::renderSend);
    // The fields got their texts before the signals were connected, so the button's first state
    // has to be set by a direct call.
    renderSend();
    if (m_subject)
        m_subject->setFocus();
    else
        m_body->setFocus();
}

void ResendFormView::renderSend()
{
    // While a send is under way the button stays as the frame drew it, so typing cannot enable it
    // for a second send.
    if (saveState()->busy())
        return;
    mainButton()->setEnabled(
        send_jobs::resendReady(m_request.kind, m_subject ? m_subject->text() : QString(), m_body->toPlainText()));
}

QCoro::Task<std::optional<QJsonObject>> showResendDialog(QWidget* context, ResendRequest request)
{
    // The builder holds its own copy of the request and so does not depend on this coroutine's
    // parameters.
    ModalBuilder builder = [request](ModalLayer&) -> QWidget* { return new ResendFormView(request); };
    SavingDialogOptions options;
    options.maxWidth = kDialogWidth;
    QCoro::Task<std::optional<QJsonObject>> shown = showSavingForm(context, std::move(builder), options);
    co_return co_await std::move(shown);
}

}  // namespace orvo
