/*
 * Builds the letter form and runs it in a modal dialog. The constructor creates the rows from top
 * to bottom, fills them from the ComposeState and only then connects them. From there on an edit
 * goes straight into the state's public fields, and the request is built from those, never from
 * the widgets. openComposeSheet() pairs a new state with a new sheet, waits until the dialog ends
 * and hands the server's answer to its caller.
 */
#include "screens/comms/compose_sheet.h"

#include "i18n/i18n.h"
#include "screens/comms/compose_state.h"
#include "screens/comms/email_text.h"
#include "theme/icons.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/views/elided_combo_box.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/snack_bar.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

#define L QStringLiteral

namespace orvo {

namespace {

constexpr int kMinBodyLines = 3;
constexpr int kMaxBodyLines = 6;

SavingFormOptions sheetLook(const ComposeState* state)
{
    SavingFormOptions look;
    look.title = i18n::tr(state->isReply() ? L("email.reply") : L("email.compose"));
    look.buttons.mainText = i18n::tr(L("email.send"));
    look.buttons.mainName = L("send");
    look.buttons.wrap = true;
    // The kept-back letter and the server's refusal both go to the snack bar.
    look.refusal = RefusalPlace::snackBar;
    look.spacing = 6;
    return look;
}

// Puts a muted label above `field` and adds both to `column`, so the order of the calls is the
// order on screen. The label takes the field's parent, which means the field must already have
// one. As its buddy, the label also names the field for assistive tools.
QLabel* caption(const QString& text, QWidget* field, QVBoxLayout* column)
{
    QLabel* label = ui::plainLabel(text, field->parentWidget());
    label->setProperty("tone", L("muted"));
    label->setBuddy(field);
    column->addWidget(label);
    column->addWidget(field);
    return label;
}

}  // namespace

ComposeSheet::ComposeSheet(ComposeState* state, QWidget* parent)
    : SavingFormView(state, sheetLook(state), parent), m_state(state)
{
    setObjectName(L("composeSheet"));
    QVBoxLayout* column = fields();

    m_account = new ElidedComboBox(this);
    m_account->setObjectName(L("account"));
    // A long mailbox name is cut rather than widening the sheet past a narrow window.
    m_account->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_account->setMinimumContentsLength(8);
    for (const EmailAccount& account : state->senders())
        m_account->addItem(email_text::accountName(account), account.id);
    // findData() gives -1 for an id that is not in the list, and an index of -1 would leave the
    // box blank; max() turns that into the first sender, the same fallback chooseAccount() uses.
    m_account->setCurrentIndex(std::max(0, m_account->findData(state->accountId())));
    caption(i18n::tr(L("email.account")), m_account, column);

    m_to = new QLineEdit(this);
    m_to->setObjectName(L("to"));
    m_to->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    caption(i18n::tr(L("email.to")), m_to, column);
    QLabel* hint = ui::plainLabel(i18n::tr(L("email.multiRecipientHint")), this);
    hint->setObjectName(L("toHint"));
    hint->setProperty("textStyle", L("caption"));
    hint->setProperty("tone", L("muted"));
    hint->setWordWrap(true);
    column->addWidget(hint);

    m_cc = new QLineEdit(this);
    m_cc->setObjectName(L("cc"));
    m_cc->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    caption(i18n::tr(L("email.cc")), m_cc, column);

    m_subject = new QLineEdit(this);
    m_subject->setObjectName(L("subject"));
    caption(i18n::tr(L("email.subject")), m_subject, column);

    m_body = new QPlainTextEdit(this);
    m_body->setObjectName(L("body"));
    // Tab moves on to the next control instead of typing a tab character, so the keyboard can
    // leave the message field.
    m_body->setTabChangesFocus(true);
    // The height follows the font: with a line spacing of 16 the field stands between 16 * 3 + 18
    // = 66 and 16 * 6 + 18 = 114 pixels, and a longer text scrolls inside it.
    const int line = m_body->fontMetrics().lineSpacing();
    m_body->setMinimumHeight(line * kMinBodyLines + 18);
    m_body->setMaximumHeight(line * kMaxBodyLines + 18);
    caption(i18n::tr(L("email.message")), m_body, column);

    if (BusyButton* send = mainButton())
        send->setIcon(icons::icon(L("send"), QColor(kOnAccentRgb)));

    {
        const QSignalBlocker b1(m_to), b2(m_subject);
        m_to->setText(state->to);
        m_subject->setText(state->subject);
    }
    // activated() fires only for a choice the user makes, not for setCurrentIndex(). The id
    // travels as item data, so the index never has to match a position in the senders list.
    connect(m_account, &QComboBox::activated, this, [this](int index) {
        const QVariant id = m_account->itemData(index);
        m_state->chooseAccount(id.isValid() ? std::optional<qint64>(id.toLongLong()) : std::nullopt);
    });
    // A letter goes by its button or Ctrl+Enter; Enter in a header line only moves on.
    for (QLineEdit* header : {m_to, m_cc, m_subject})
        setEnterKey(header, EnterKey::next);
    connect(m_to, &QLineEdit::textChanged, this, [this](const QString& t) { m_state->to = t; });
    connect(m_cc, &QLineEdit::textChanged, this, [this](const QString& t) { m_state->cc = t; });
    connect(m_subject, &QLineEdit::textChanged, this, [this](const QString& t) { m_state->subject = t; });
    connect(m_body, &QPlainTextEdit::textChanged, this, [this] { m_state->bodyText = m_body->toPlainText(); });
}

QCoro::Task<std::optional<QJsonObject>> openComposeSheet(QWidget* context, ComposeInput input)
{
    // The wait lasts as long as the dialog is open, and `context` may be destroyed meanwhile; the
    // guarded pointer turns null then and the snack bar is skipped.
    QPointer<QWidget> opener(context);
    // `input` is captured by value because the builder is moved into showSavingForm() and must not
    // refer back to this function's parameter. The new state has no parent here; the sheet takes
    // it over.
    ModalBuilder builder = [input](ModalLayer& dialog) -> QWidget* {
        auto* sheet = new ComposeSheet(new ComposeState(input));
        dialog.setInitialFocus(sheet->accountBox());
        return sheet;
    };
    SavingDialogOptions options;
    options.maxWidth = ComposeSheet::kMaxWidth;
    auto shown = showSavingForm(context, std::move(builder), options);
    std::optional<QJsonObject> sent = co_await std::move(shown);
    // Without an answer the sheet was closed unsent, so nothing is announced and the caller gets
    // the empty result.
    if (sent && opener)
        showSnackBar(opener, i18n::tr(L("email.sent")));
    co_return sent;
}

}  // namespace orvo
