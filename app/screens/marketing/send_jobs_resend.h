#pragma once

#include "screens/marketing/send_jobs_state.h"
#include "widgets/views/saving_form_view.h"

#include <QCoroTask>
#include <QJsonObject>

#include <optional>

class QLineEdit;
class QPlainTextEdit;

namespace orvo {

// The resend dialog of a job: to whom it goes, the subject (e-mail) and the body as the job was
// sent, editable. Send posts the texts as typed and is offered only while none of them is blank;
// a refusal keeps the dialog open with what was typed.
class ResendFormView : public SavingFormView {
    Q_OBJECT
public:
    explicit ResendFormView(ResendRequest request, QWidget* parent = nullptr);

    QLineEdit* subjectField() const { return m_subject; }
    QPlainTextEdit* bodyField() const { return m_body; }

private:
    void renderSend();

    ResendRequest m_request;
    QLineEdit* m_subject = nullptr;
    QPlainTextEdit* m_body = nullptr;
};

// Shows the resend dialog over the window of `context`: the envelope of the accepted resend,
// nothing when it was closed without one.
[[nodiscard]] QCoro::Task<std::optional<QJsonObject>> showResendDialog(QWidget* context, ResendRequest request);

}  // namespace orvo
