/*
 * Builds the form from a PostFormState and writes each edit straight back into it, so the save
 * reads the state and never the widgets. The fields are filled once, before their signals are
 * connected, so filling them does not count as an edit. Later the state is drawn again in two
 * places only: renderRefusals(), on each change the state reports, and renderSchedule(), after a
 * date was picked. Picking is a coroutine that may still be waiting when the form is gone.
 */
#include "screens/social/post_form_view.h"

#include "i18n/i18n.h"
#include "widgets/layout/field_row_layout.h"
#include "screens/social/post_form_state.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/pickers/date_picker.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/code_pills.h"
#include "widgets/views/dialog_form_parts.h"
#include "widgets/views/elided_combo_box.h"
#include "widgets/views/field_box.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

// A free function, as the base class needs the look before any member of the form is set.
SavingFormOptions formLook(bool isNew)
{
    SavingFormOptions look;
    look.title = i18n::tr(isNew ? L("act.newPost") : L("mkt2.editPost"));
    look.spacing = 8;
    return look;
}

QLineEdit* lineField(const QString& name, const QString& text, QWidget* parent)
{
    auto* field = new QLineEdit(text, parent);
    field->setObjectName(name);
    return field;
}

// A text box `lines` lines high at least and `most` at most; Tab moves on.
QPlainTextEdit* textBox(const QString& name, const QString& text, int lines, int most, QWidget* parent)
{
    auto* box = new QPlainTextEdit(text, parent);
    box->setObjectName(name);
    box->setTabChangesFocus(true);
    // Measured from the font, so a larger font gives a higher box. At a line spacing of 16 the
    // content box, with 3 and 6 lines, is 68 to 116 pixels high.
    const int line = box->fontMetrics().lineSpacing();
    box->setMinimumHeight(lines * line + 20);
    box->setMaximumHeight(most * line + 20);
    return box;
}

}  // namespace

// The state is read and written for as long as the form lives, so it must not be deleted before
// it.
PostFormView::PostFormView(PostFormState* state, QWidget* parent)
    : SavingFormView(state, formLook(state->isNew()), parent),
      m_state(state)
{
    setObjectName(L("postForm"));
    QVBoxLayout* column = fields();

    m_title = lineField(L("postTitle"), state->title, this);
    column->addLayout(captionedField(i18n::tr(L("tasks.title")) + L(" *"), m_title));
    m_titleError = orvo::refusalLine(L("postTitleError"), this);
    column->addWidget(m_titleError);

    // The program's own words: picked, an entry wraps rather than being cut.
    auto* type = new ElidedComboBox(this);
    type->setElides(false);
    type->setObjectName(L("postType"));
    // The code travels as the item's data beside the translated label; the handler below stores
    // the data, so the language never reaches the state.
    for (const QString& code : state->typeOptions())
        type->addItem(codeLabel(CodeKind::PostType, code), code);
    // The post's own type is among the options even when it is an unusual one, so it is found;
    // max() would turn a -1 into the first entry.
    type->setCurrentIndex(std::max(0, int(state->typeOptions().indexOf(state->postType))));
    // With this policy the box asks for room for about six characters and an icon, not for its
    // longest entry, so two of them fit side by side in a narrow dialog.
    type->setMinimumContentsLength(6);
    type->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    auto* status = new ElidedComboBox(this);
    status->setElides(false);
    status->setObjectName(L("postStatus"));
    for (const QString& value : {L("draft"), L("scheduled")})
        status->addItem(i18n::tr(L("post.") + value), value);
    // Setting the index is not a pick: a post with some other status shows "draft" here and still
    // keeps its own when saved.
    status->setCurrentIndex(std::max(0, status->findData(state->shownStatus())));
    status->setMinimumContentsLength(6);
    status->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_selectors = fieldPair(captionedField(i18n::tr(L("common.type")), type),
                            captionedField(i18n::tr(L("common.status")), status));
    column->addLayout(m_selectors);

    QPlainTextEdit* content = textBox(L("postContent"), state->content, 3, 6, this);
    column->addLayout(captionedField(i18n::tr(L("post.content")), content));
    QLineEdit* hashtags = lineField(L("postHashtags"), state->hashtags, this);
    column->addLayout(captionedField(i18n::tr(L("post.hashtags")), hashtags));

    m_schedule = new FieldBox(this);
    m_schedule->setObjectName(L("postSchedule"));
    m_schedule->setMinimumHeight(38);
    auto* scheduleRow = new QHBoxLayout(m_schedule);
    scheduleRow->setContentsMargins(10, 6, 10, 6);
    scheduleRow->setSpacing(6);
    auto* clock = new QLabel(m_schedule);
    icons::bindLabel(clock, L("schedule"), Token::muted, 16);
    scheduleRow->addWidget(clock);
    m_scheduleText = ui::plainLabel(QString(), m_schedule);
    m_scheduleText->setObjectName(L("postScheduleText"));
    scheduleRow->addWidget(m_scheduleText, 1);
    column->addWidget(m_schedule);

    QLineEdit* linkUrl = lineField(L("postLinkUrl"), state->linkUrl, this);
    // A hint for on-screen keyboards; it does not check or limit what is typed.
    linkUrl->setInputMethodHints(Qt::ImhUrlCharactersOnly);
    column->addLayout(captionedField(i18n::tr(L("post.linkUrl")), linkUrl));
    QLineEdit* linkTitle = lineField(L("postLinkTitle"), state->linkTitle, this);
    column->addLayout(captionedField(i18n::tr(L("post.linkTitle")), linkTitle));
    QPlainTextEdit* linkDescription = textBox(L("postLinkDescription"), state->linkDescription, 1, 2, this);
    column->addLayout(captionedField(i18n::tr(L("post.linkDesc")), linkDescription));
    // Comes after the last field has been added to the column; a new field belongs above this
    // call.
    keepButtonsLast();

    // textEdited reports typing only, not a text set by the program.
    connect(m_title, &QLineEdit::textEdited, this, [this](const QString& typed) { m_state->title = typed; });
    connect(type, &QComboBox::activated, this, [this, type](int i) { m_state->postType = type->itemData(i).toString(); });
    // activated fires on each choice by the user, even of the entry already shown. Choosing
    // "draft" again on a post with another status is therefore a pick, and "draft" is sent.
    connect(status, &QComboBox::activated, this, [this, status](int i) { m_state->pickStatus(status->itemData(i).toString()); });
    // This signal carries no text, so the whole content is read from the box each time.
    connect(content, &QPlainTextEdit::textChanged, this, [this, content] { m_state->content = content->toPlainText(); });
    connect(hashtags, &QLineEdit::textEdited, this, [this](const QString& typed) { m_state->hashtags = typed; });
    connect(linkUrl, &QLineEdit::textEdited, this, [this](const QString& typed) { m_state->linkUrl = typed; });
    connect(linkTitle, &QLineEdit::textEdited, this, [this](const QString& typed) { m_state->linkTitle = typed; });
    connect(linkDescription, &QPlainTextEdit::textChanged, this,
            [this, linkDescription] { m_state->linkDescription = linkDescription->toPlainText(); });
    connect(m_schedule, &ClickableRow::activated, this, [this] { spawn(pickSchedule()); });
    connect(state, &SavingFormState::changed, this, &PostFormView::renderRefusals);
    // Both are drawn once by hand, since the state has reported no change yet.
    renderSchedule();
    renderRefusals();
    m_title->setFocus();
}

// Setting a schedule reports no change, so whoever sets one calls this afterwards. Without a date
// the box shows its caption in place of a value; the accessible name is built from the text just
// set, so that line has to come second.
void PostFormView::renderSchedule()
{
    const std::optional<QDateTime>& when = m_state->scheduled;
    m_scheduleText->setText(when ? i18n::fmtShortDateTime(*when) : i18n::tr(L("post.scheduleAt")));
    m_schedule->setAccessibleName(i18n::tr(L("post.scheduleAt")) + L(": ") + m_scheduleText->text());
}

// An empty text stands for no refusal. The schedule box is inactive while the state is busy, so no
// new date is picked during a save.
void PostFormView::renderRefusals()
{
    const bool refused = m_state->refusedFields().contains(L("title"));
    showRefusal(m_titleError, refused ? i18n::tr(L("validate.required")) : QString());
    m_schedule->setActive(!m_state->busy());
}

QCoro::Task<> PostFormView::pickSchedule()
{
    // The form may be closed while the picker is open. After the wait this pointer is the only way
    // to tell, since `this` itself would dangle.
    QPointer<PostFormView> self(this);
    const QDateTime now = QDateTime::currentDateTime();
    const std::optional<QDateTime> current = m_state->scheduled;
    DateTimePickerOptions options;
    options.firstDate = PostFormState::firstPickDay(now);
    options.lastDate = PostFormState::lastPickDay(now);
    // The picker works in local time, so a stored schedule is converted first; without one it
    // starts at the present moment.
    options.initial = current ? current->toLocalTime() : now;
    auto picking = pickDayThenTime(this, options);
    const std::optional<DayAndTime> chosen = co_await std::move(picking);
    // The form's existence is tested before any member is touched. A cancelled day leaves the
    // schedule as it was, while a day without a time goes on and becomes midnight of that day.
    if (!self || !chosen)
        co_return;
    m_state->setSchedule(PostFormState::pickedDateTime(chosen->day, chosen->time));
    renderSchedule();
}

}  // namespace orvo
