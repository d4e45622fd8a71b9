#pragma once
// The compose sheet: one letter, new or a reply, sent through one of the mailboxes that can
// send. It sends from inside its dialog and closes only once the server took the letter; while
// it sends, no way of closing it works, and a refusal keeps every field as typed.
#include "widgets/views/saving_form_view.h"

#include <QCoroTask>
#include <QJsonObject>

#include <optional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace orvo {

class ComposeState;
struct ComposeInput;

class ComposeSheet : public SavingFormView {
    Q_OBJECT
public:
    // `state` is taken over.
    explicit ComposeSheet(ComposeState* state, QWidget* parent = nullptr);

    ComposeState* compose() const { return m_state; }
    QComboBox* accountBox() const { return m_account; }
    QLineEdit* toEdit() const { return m_to; }

    static constexpr int kMaxWidth = 640;

private:
    ComposeState* m_state;
    QComboBox* m_account;
    QLineEdit* m_to;
    QLineEdit* m_cc;
    QLineEdit* m_subject;
    QPlainTextEdit* m_body;
};

// Opens the sheet over the window of `context`; the server's envelope once the letter went out
// ("Email sent" is then shown), nothing when it was closed without sending.
[[nodiscard]] QCoro::Task<std::optional<QJsonObject>> openComposeSheet(QWidget* context, ComposeInput input);

}  // namespace orvo
