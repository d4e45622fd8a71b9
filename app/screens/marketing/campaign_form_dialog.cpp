/*
 * Builds the form for a new or an existing campaign and binds it to a CampaignFormState. Texts and
 * choices are written into the state as the user edits them, so the state holds the draft as it
 * stands. The way back is narrower: renderDates() redraws the dates after a pick, and
 * renderRefusals() shows refused fields and the busy look whenever the state reports a change. The
 * state must outlive the fields, because their handlers write through pointers into it.
 */
#include "screens/marketing/campaign_form_dialog.h"

#include "i18n/i18n.h"
#include "i18n/marketing_table.h"
#include "screens/marketing/campaign_form_state.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/pickers/date_picker.h"
#include "widgets/layout/field_row_layout.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/code_pills.h"
#include "widgets/views/elided_combo_box.h"
#include "widgets/views/dialog_form_parts.h"
#include "widgets/views/status_pills.h"
#include "widgets/views/field_box.h"

#include <QComboBox>
#include <functional>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

// Shortens QStringLiteral, so it takes a string literal such as L("budget") and not a variable.
#define L QStringLiteral

namespace orvo {

namespace {

// Called from the constructor's initialiser list, before m_state is set, which is why isNew is
// taken from the constructor's argument.
SavingFormOptions formLook(bool isNew)
{
    SavingFormOptions look;
    look.title = i18n::tr(isNew ? L("act.newCampaign") : L("act.editCampaign"));
    look.spacing = 8;
    return look;
}

QLabel* sectionTitle(const QString& text, QWidget* parent)
{
    QLabel* label = ui::plainLabel(text, parent);
    QFont font = ui::sizedFont(label->font(), 12.5, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.3);
    label->setFont(font);
    label->setProperty("tone", L("muted"));
    label->setWordWrap(true);
    return label;
}

QLineEdit* lineField(const QString& name, const QString& text, bool numeric, QWidget* parent)
{
    auto* field = new QLineEdit(text, parent);
    field->setObjectName(name);
    // A hint for on-screen keyboards that rejects nothing, so the text may still be no number; a
    // bad budget shows up later among the refused fields.
    if (numeric)
        field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    return field;
}

QComboBox* codeChoices(const QString& name, const QStringList& options, const QString& current,
                       const std::function<QString(const QString&)>& labelOf, QWidget* parent)
{
    // The program's own words: picked, an entry wraps rather than being cut.
    auto* box = new ElidedComboBox(parent);
    box->setElides(false);
    box->setObjectName(name);
    // The label is for the eye; the code travels as item data, and that is what the handlers store
    // in the state.
    for (const QString& option : options)
        box->addItem(labelOf(option), option);
    // indexOf gives -1 for a value outside the options, which would leave the box blank; max turns
    // that into 0, the first entry. With the options a, b, c and the current value c the index is
    // 2.
    box->setCurrentIndex(std::max(0, int(options.indexOf(current))));
    // Together with the policy below, sizes the box for about six characters instead of its
    // longest entry, so a long label cannot force the form wider.
    box->setMinimumContentsLength(6);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return box;
}

// A date button: the chosen date-time, or its placeholder in the muted colour.
FieldBox* dateBox(const QString& name, QLabel*& text, QWidget* parent)
{
    auto* box = new FieldBox(parent);
    box->setObjectName(name);
    box->setMinimumHeight(38);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(6);
    auto* icon = new QLabel(box);
    icons::bindLabel(icon, L("calendar_today"), Token::muted, 16);
    row->addWidget(icon);
    // Handed back through the reference so that renderDates() can set the text directly; until
    // then it is empty.
    text = ui::plainLabel(QString(), box);
    text->setObjectName(name + L("Text"));
    row->addWidget(text, 1);
    return box;
}

}  // namespace

CampaignFormDialog::CampaignFormDialog(CampaignFormState* state, QWidget* parent)
    : SavingFormView(state, formLook(state->isNew()), parent),
      m_state(state)
{
    setObjectName(L("campaignForm"));
    QVBoxLayout* column = fields();

    m_name = lineField(L("campaignName"), state->name, false, this);
    column->addLayout(captionedField(i18n::tr(L("common.name")) + L(" *"), m_name));
    // Made next to its field and filled or emptied by renderRefusals().
    m_nameError = orvo::refusalLine(L("campaignNameError"), this);
    column->addWidget(m_nameError);

    auto* description = new QPlainTextEdit(state->description, this);
    description->setObjectName(L("description"));
    // Without this, Tab would type a tab character and the keyboard could not move on to the next
    // field.
    description->setTabChangesFocus(true);
    // Room for two lines plus 24 pixels: with a line spacing of 17 the height is 2 * 17 + 24 = 58.
    description->setFixedHeight(2 * description->fontMetrics().lineSpacing() + 24);
    column->addLayout(captionedField(i18n::tr(L("common.description")), description));

    QComboBox* type = codeChoices(L("campaignType"), state->typeOptions(), state->type,
                                  [](const QString& code) { return codeLabel(CodeKind::CampaignType, code); }, this);
    QComboBox* status = codeChoices(L("campaignStatus"), state->statusOptions(), state->status, &statusLabel, this);
    column->addLayout(fieldPair(captionedField(i18n::tr(L("common.type")), type), captionedField(i18n::tr(L("common.status")), status)));

    m_budget = lineField(L("budget"), state->budget, true, this);
    column->addLayout(captionedField(i18n::tr(L("camp.budget")), m_budget));
    m_budgetError = orvo::refusalLine(L("budgetError"), this);
    column->addWidget(m_budgetError);

    // Captioned as well: once a date is set, its button no longer says which one it is.
    m_start = dateBox(L("startDate"), m_startText, this);
    m_end = dateBox(L("endDate"), m_endText, this);
    column->addLayout(fieldPair(captionedField(i18n::tr(L("camp.start")), m_start), captionedField(i18n::tr(L("camp.end")), m_end)));

    // The audience and goal inputs, each bound to its member of the state, made in reading order
    // (the order of Tab).
    struct Input {
        QString caption;
        QString name;
        QString* member;
    };
    const auto field = [this](const Input& input, bool numeric) {
        QLineEdit* edit = lineField(input.name, *input.member, numeric, this);
        // The pointer is copied out because the Input is a temporary in the calls below and is
        // gone before the user types; the member it points to belongs to the state.
        QString* member = input.member;
        connect(edit, &QLineEdit::textEdited, this, [member](const QString& typed) { *member = typed; });
        return captionedField(input.caption, edit);
    };
    // The two fields are made in separate statements because C++ leaves the order in which
    // function arguments are evaluated open. Nested in the fieldPair call, the right field could
    // be created first and come first with Tab.
    const auto twoFields = [&field](const Input& left, const Input& right, bool numeric) {
        QVBoxLayout* first = field(left, numeric);
        QVBoxLayout* second = field(right, numeric);
        return fieldPair(first, second);
    };
    column->addSpacing(6);
    column->addWidget(sectionTitle(i18n::trM(L("mkt2.audience")), this));
    column->addLayout(twoFields({i18n::trM(L("mkt2.age")), L("audAge"), &state->audAge},
                                {i18n::trM(L("mkt2.gender")), L("audGender"), &state->audGender}, false));
    // Kept in a variable so that the hint can be added to the same column, right below the input.
    QVBoxLayout* interests = field({i18n::trM(L("mkt2.interests")), L("audInterests"), &state->audInterests}, false);
    QLabel* hint = ui::plainLabel(i18n::trM(L("mkt2.interestsHint")), this);
    hint->setProperty("tone", L("muted"));
    hint->setFont(ui::sizedFont(hint->font(), 11.5));
    interests->addWidget(hint);
    column->addLayout(interests);
    column->addLayout(twoFields({i18n::trM(L("mkt2.location")), L("audLocation"), &state->audLocation},
                                {i18n::trM(L("mkt2.language")), L("audLanguage"), &state->audLanguage}, false));

    column->addSpacing(6);
    column->addWidget(sectionTitle(i18n::trM(L("mkt2.goals")), this));
    // The true gives the six goal fields the numeric keyboard hint; the audience fields above take
    // free text.
    column->addLayout(twoFields({i18n::trM(L("mkt2.reach")), L("goalReach"), &state->goalReach},
                                {i18n::trM(L("mkt2.conversions")), L("goalConversions"), &state->goalConversions}, true));
    column->addLayout(twoFields({i18n::trM(L("mkt2.clicks")), L("goalClicks"), &state->goalClicks},
                                {i18n::trM(L("mkt2.impressions")), L("goalImpressions"), &state->goalImpressions}, true));
    column->addLayout(twoFields({i18n::trM(L("mkt2.engagementRate")) + L(" %"), L("goalEngagement"), &state->goalEngagement},
                                {i18n::trM(L("mkt2.roi")) + L(" %"), L("goalRoi"), &state->goalRoi}, true));

    // textEdited and activated report the user's own changes and not those made by code, so
    // filling the fields wrote nothing to the state.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& typed) { m_state->name = typed; });
    connect(m_budget, &QLineEdit::textEdited, this, [this](const QString& typed) { m_state->budget = typed; });
    // This editor has no signal for the user's edits alone; the connection comes after the initial
    // text was set, so that text does not trigger it.
    connect(description, &QPlainTextEdit::textChanged, this, [this, description] { m_state->description = description->toPlainText(); });
    connect(type, &QComboBox::activated, this, [this, type](int i) { m_state->type = type->itemData(i).toString(); });
    connect(status, &QComboBox::activated, this, [this, status](int i) { m_state->status = status->itemData(i).toString(); });
    // The argument chooses the date: true for the start, false for the end.
    connect(m_start, &ClickableRow::activated, this, [this] { spawn(pick(true)); });
    connect(m_end, &ClickableRow::activated, this, [this] { spawn(pick(false)); });
    connect(state, &SavingFormState::changed, this, &CampaignFormDialog::renderRefusals);
    // Both run once by hand, as no change has been reported yet: the date buttons need their text
    // or placeholder, and the refusal lines their first state.
    renderDates();
    renderRefusals();
    m_name->setFocus();
}

void CampaignFormDialog::renderDates()
{
    const auto show = [](QLabel* label, const std::optional<QDateTime>& when, const QString& placeholderKey) {
        label->setText(when ? i18n::fmtShortDateTime(*when) : i18n::tr(placeholderKey));
        // The tone is set on both paths, because the same label turns from placeholder to date and
        // must then lose the muted colour.
        setStyleProperty(label, "tone", when ? QString() : L("muted"));
    };
    show(m_startText, m_state->start, L("camp.start"));
    show(m_endText, m_state->end, L("camp.end"));
    // Composed after the texts are set, since it reads them back: the caption, a colon, then the
    // text now on the button.
    m_start->setAccessibleName(i18n::tr(L("camp.start")) + L(": ") + m_startText->text());
    m_end->setAccessibleName(i18n::tr(L("camp.end")) + L(": ") + m_endText->text());
}

void CampaignFormDialog::renderRefusals()
{
    const QStringList& refused = m_state->refusedFields();
    // The names compared are the state's field keys, not the widgets' object names; campaign_name
    // belongs to the widget campaignName. An empty text stands for no refusal.
    showRefusal(m_nameError, refused.contains(L("campaign_name")) ? i18n::tr(L("validate.required")) : QString());
    showRefusal(m_budgetError, refused.contains(L("budget")) ? i18n::tr(L("importcsv.invalid")) : QString());
    const bool busy = m_state->busy();
    // Inactive while the state is busy, so that no new pick starts in the meantime.
    m_start->setActive(!busy);
    m_end->setActive(!busy);
}

// Serves both date buttons: asks for a day and a time, then stores the result in the state. A
// cancelled picker changes nothing, and neither does one that ends after the dialog is gone.
QCoro::Task<> CampaignFormDialog::pick(bool start)
{
    QPointer<CampaignFormDialog> self(this);
    const QDateTime now = QDateTime::currentDateTime();
    // A copy taken before the wait. It sets where the picker opens and goes into pickedDateTime
    // along with the new day and time.
    const std::optional<QDateTime> current = start ? m_state->start : m_state->end;
    DateTimePickerOptions options;
    options.firstDate = CampaignFormState::firstPickDay(now);
    options.lastDate = CampaignFormState::lastPickDay(now);
    // A stored date may be in another time zone, so it is turned into local time first; an unset
    // one opens at the present moment.
    options.initial = current ? current->toLocalTime() : now;
    auto picking = pickDayThenTime(this, options);
    const std::optional<DayAndTime> chosen = co_await std::move(picking);
    if (!self || !chosen)
        co_return;
    const QDateTime picked = CampaignFormState::pickedDateTime(chosen->day, chosen->time, current);
    if (start)
        m_state->start = picked;
    else
        m_state->end = picked;
    // Called directly, because the assignment above writes a plain member and emits no signal.
    renderDates();
}

}  // namespace orvo
