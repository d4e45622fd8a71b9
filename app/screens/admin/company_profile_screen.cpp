/*
 * Shows the company's profile as three cards: an editable main card, a folding card about the
 * company and a read-only subscription card. The editors write straight into the form of
 * CompanyProfileState, while headings and the subscription card read the loaded profile. The
 * state's changed signal leads to render(), which shows the loading or error view, builds the
 * cards once through rebuild(), or just updates the save button. A rebuild ends with applyRights()
 * and showLogo(), because new widgets know neither the user's rights nor the logo address.
 */
#include "screens/admin/company_profile_screen.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "screens/admin/company_choices.h"
#include "screens/admin/company_page_parts.h"
#include "screens/admin/company_profile_state.h"
#include "theme/icons.h"
#include "utils/spawn.h"
#include "widgets/custom_fields/custom_field_dialog_parts.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/expandable_card.h"
#include "widgets/views/follow_rights.h"
#include "widgets/views/initials_avatar.h"
#include "widgets/views/load_state_view.h"
#include "widgets/views/network_image.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/page_frame.h"
#include "widgets/views/pill.h"
#include "widgets/views/snack_bar.h"
#include "widgets/views/status_pills.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

constexpr int kPageMargin = 24;
constexpr int kContentWidth = 860;
// One width for all captions, so the values line up from row to row.
constexpr int kInfoLabelWidth = 160;

// An empty string counts as missing, so a blank field in the record also gets the fallback.
QString textOr(const QJsonObject& record, const QString& key, const QString& fallback)
{
    const QString text = asString(record.value(key));
    return text.isEmpty() ? fallback : text;
}

// One read-only row of the subscription card: the muted label in a fixed column, then the value.
QWidget* infoRow(const QString& label, QWidget* value, const QString& name, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(name);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    QLabel* caption = companyMutedLine(label, name + L("Label"), 13, row);
    caption->setFixedWidth(kInfoLabelWidth);
    line->addWidget(caption, 0, Qt::AlignTop);
    // The value is built without a parent; from here on the row owns it.
    value->setParent(row);
    line->addWidget(value, 1, Qt::AlignVCenter);
    return row;
}

// Comes without a parent, so pass it to infoRow(), which takes it over.
QLabel* valueLabel(const QString& text, const QString& name, bool semiBold)
{
    QLabel* label = ui::plainLabel(text, nullptr);
    label->setObjectName(name);
    label->setWordWrap(true);
    if (semiBold)
        label->setFont(ui::sizedFont(label->font(), 14, QFont::DemiBold));
    return label;
}

}  // namespace

CompanyProfileScreen::CompanyProfileScreen(QWidget* parent) : QWidget(parent), m_state(new CompanyProfileState(this))
{
    setObjectName(L("companyProfileScreen"));
    const PageFrame frame = buildPageFrame(this, L("companyProfileSpinner"));
    m_title = frame.title;
    m_title->setFont(ui::sizedFont(m_title->font(), 21, QFont::Bold));
    frame.refresh->hide();  // the page loads when opened and on Retry
    m_stack = frame.stack;
    m_loadState = frame.loadState;
    auto* outer = new QWidget;
    auto* outerColumn = new QVBoxLayout(outer);
    outerColumn->setContentsMargins(kPageMargin, 16, kPageMargin, 24);
    outerColumn->setSpacing(0);
    m_column = outerColumn;
    m_scroll = ui::plainScrollArea(outer, this);
    m_scroll->setObjectName(L("companyProfileScroll"));
    m_stack->addWidget(m_scroll);

    // Each keystroke in the logo field restarts this timer, so an address is fetched once typing
    // pauses and not for every letter.
    m_logoTimer.setSingleShot(true);
    m_logoTimer.setInterval(kLogoDelayMs);
    connect(&m_logoTimer, &QTimer::timeout, this, &CompanyProfileScreen::showLogo);

    connect(m_loadState, &LoadStateView::retryClicked, this, [this] { spawn(m_state->load()); });
    connect(m_state, &CompanyProfileState::changed, this, &CompanyProfileScreen::render);
    connect(m_state, &CompanyProfileState::message, this, &CompanyProfileScreen::toast);
    // Captions are translated while the cards are built, so a language change needs new cards.
    // Typed text survives this, since the editors keep the form up to date and the new ones start
    // from it.
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, [this] {
        m_built = false;
        render();
    });
    // Rights may change while the page is open; this adjusts the existing editors without a
    // rebuild.
    followRights(this, [this] { applyRights(); });
    render();
    // Started last, when the signals are connected and the first view is drawn, so no change can
    // be missed.
    spawn(m_state->load());
}

NetworkImage* CompanyProfileScreen::logoPreview() const
{
    return m_logo;
}

ExpandableCard* CompanyProfileScreen::aboutCard() const
{
    return m_about;
}

void CompanyProfileScreen::toast(const QString& text)
{
    showSnackBar(this, text);
}

void CompanyProfileScreen::render()
{
    // Set ahead of the early return below, so the title follows the language in the loading and
    // error views too.
    m_title->setFullText(i18n::tr(L("nav.company.profile")));
    if (m_state->loading() || m_state->error()) {
        // A load may bring another record, so the cards are marked as outdated and built anew when
        // it ends. An error takes precedence if the state reports loading as well.
        m_built = false;
        if (m_state->error())
            m_loadState->showError(*m_state->error());
        else
            m_loadState->showLoading();
        m_stack->setCurrentWidget(m_loadState);
        return;
    }
    // While the cards are current, a change such as the start of a save leaves the editors alone,
    // and with them the cursor and the focus.
    if (!m_built)
        rebuild();
    // Comes after a possible rebuild, so a button created in the middle of a save is shown busy
    // too.
    if (m_save)
        m_save->setBusy(m_state->saving());
}

void CompanyProfileScreen::rebuild()
{
    // The scroll position and the open state of the about card are read first, while the old
    // widgets still exist.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    if (m_about)
        m_aboutOpen = m_about->isExpanded();
    // These lists point to the editors of the old content; the card builders below fill them with
    // the new ones.
    m_profileEditors.clear();
    m_aboutEditors.clear();
    auto* content = new QWidget;
    content->setObjectName(L("companyProfileContent"));
    // In a wide window the cards stop growing at this width, so the lines stay readable.
    content->setMaximumWidth(kContentWidth);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(buildMainCard(content));
    column->addWidget(buildAboutCard(content));
    column->addWidget(buildSubscriptionCard(content));
    column->addStretch(1);
    // The new content is complete before it takes the old one's place, so no half-built page is
    // put on show.
    ui::replaceWidget(m_column, m_content, content);
    // Must be set before applyRights(), which returns at once while the flag is false.
    m_built = true;
    m_stack->setCurrentWidget(m_scroll);
    applyRights();
    showLogo();
    QPointer<QScrollArea> scroll(m_scroll);
    // The scroll bar learns the height of the new content only when it has been laid out. Set
    // right away, the value would be held to the old range, so it waits for the next turn of the
    // event loop.
    QTimer::singleShot(0, m_scroll, [scroll, scrolled] {
        if (scroll)
            scroll->verticalScrollBar()->setValue(scrolled);
    });
    // Comes after applyRights(), which decides whether the field is enabled. The visibility test
    // keeps a rebuild of a hidden page from asking for the focus.
    if (m_name && m_name->isEnabled() && isVisible())
        m_name->setFocus(Qt::OtherFocusReason);
}

// `value` points into the state's form and is written for as long as the editor lives, so the form
// must stay in place. textEdited reports only the user's typing, not a text set by the program.
QLineEdit* CompanyProfileScreen::lineEdit(QString* value, const QString& name, QWidget* parent)
{
    auto* edit = new QLineEdit(*value, parent);
    edit->setObjectName(name);
    connect(edit, &QLineEdit::textEdited, this, [value](const QString& text) { *value = text; });
    return edit;
}

QPlainTextEdit* CompanyProfileScreen::linesEdit(QString* value, const QString& name, int minLines, int maxLines, QWidget* parent)
{
    QPlainTextEdit* edit = companyLinesEdit(*value, name, minLines, maxLines, parent);
    // QPlainTextEdit has no signal for typing alone: textChanged reports changes made by the
    // program too. The first text is already in place here, so it is not written back.
    connect(edit, &QPlainTextEdit::textChanged, this, [edit, value] { *value = edit->toPlainText(); });
    return edit;
}

QWidget* CompanyProfileScreen::buildMainCard(QWidget* parent)
{
    QVBoxLayout* column = nullptr;
    QWidget* card = companyCard(L("companyMainCard"), column, parent);
    // A reference and not a copy: the addresses of its fields go to the editors, which write
    // through them after this method has returned.
    CompanyProfileForm& form = m_state->form;
    const QJsonObject& profile = m_state->profile();

    // The head shows the record as loaded, not what the editors hold now.
    auto* head = new QHBoxLayout;
    head->setSpacing(12);
    const QString loadedName = asString(profile.value(L("company_name")));
    auto* avatar = new InitialsAvatar(loadedName, card);
    avatar->setObjectName(L("companyAvatar"));
    head->addWidget(avatar, 0, Qt::AlignTop);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    QLabel* headName = ui::plainLabel(loadedName, card);
    headName->setObjectName(L("companyHeadName"));
    headName->setWordWrap(true);
    headName->setFont(ui::sizedFont(headName->font(), 16, QFont::Bold));
    names->addWidget(headName);
    const QString plan = asString(profile.value(L("subscription_plan")));
    // The plan is preferred, the status stands in for it: slug "acme" with no plan and status
    // "trial" reads "acme · trial".
    const QString planOrStatus = plan.isEmpty() ? asString(profile.value(L("subscription_status"))) : plan;
    names->addWidget(companyMutedLine(asString(profile.value(L("company_slug"))) + L(" · ") + planOrStatus,
                                      L("companyHeadLine"), 12, card));
    head->addLayout(names, 1);
    column->addLayout(head);

    m_name = lineEdit(&form.companyName, L("companyName"), card);
    column->addWidget(wrappingCaptionedField(i18n::tr(L("settings.companyName")), m_name, card));
    QLineEdit* website = lineEdit(&form.website, L("companyWebsite"), card);
    QLineEdit* industry = lineEdit(&form.industry, L("companyIndustry"), card);
    column->addWidget(new CompanyFieldRow({wrappingCaptionedField(i18n::tr(L("settings.website")), website, card),
                                           wrappingCaptionedField(i18n::tr(L("settings.industry")), industry, card)}, card));

    // The last string is what is stored when the picked entry has no value. A zone or language
    // missing from the list is added to it, so the box can show it.
    QComboBox* timezone = companyChoiceBox(L("companyTimezone"), timezoneChoices(), &form.timezone, L("UTC"), card);
    QComboBox* language = companyChoiceBox(L("companyLanguage"), languageChoices(), &form.defaultLanguage, L("hy"), card);
    column->addWidget(new CompanyFieldRow({wrappingCaptionedField(i18n::tr(L("cmp.timezone")), timezone, card),
                                           wrappingCaptionedField(i18n::tr(L("cmp.defaultLanguage")), language, card)}, card));

    QLineEdit* logo = lineEdit(&form.logoUrl, L("companyLogoUrl"), card);
    logo->setPlaceholderText(L("https://example.com/logo.png"));
    // Qt runs handlers in the order they were connected. lineEdit() connected its own first, so
    // the form already holds the new address when showLogo() reads it.
    connect(logo, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text.trimmed().isEmpty())
            showLogo();  // an emptied address hides the preview at once
        else
            m_logoTimer.start();
    });
    column->addWidget(wrappingCaptionedField(i18n::tr(L("cmp.logoUrl")), logo, card));

    // Caption and image share one row widget, so showLogo() can hide both together.
    m_logoRow = new QWidget(card);
    m_logoRow->setObjectName(L("companyLogoRow"));
    auto* logoLine = new QHBoxLayout(m_logoRow);
    logoLine->setContentsMargins(0, 0, 0, 0);
    logoLine->setSpacing(12);
    logoLine->addWidget(companyMutedLine(i18n::tr(L("cmp.logoPreview")), L("companyLogoCaption"), 13, m_logoRow));
    m_logo = new NetworkImage(m_logoRow);
    m_logo->setObjectName(L("companyLogoPreview"));
    // The preview fetches the address exactly as typed: a server path is not completed into one.
    m_logo->loader()->setCompletesServerPaths(false);
    m_logo->setFit(NetworkImage::Fit::contain);
    m_logo->setRadius(8);
    // The size is fixed, so the row does not jump when another image arrives.
    m_logo->setFixedSize(112, 56);
    logoLine->addWidget(m_logo);
    logoLine->addStretch(1);
    column->addWidget(m_logoRow);

    QPlainTextEdit* knowledge = linesEdit(&form.aiKnowledgeBase, L("companyAiKb"), 4, 8, card);
    column->addWidget(wrappingCaptionedField(i18n::tr(L("cmp.aiKb")), knowledge, card));
    QLabel* hint = companyMutedLine(i18n::tr(L("cmp.aiKbHint")), L("companyAiKbHint"), 12, card);
    column->addWidget(hint);

    // applyRights() goes through this list; an editor added to the card must be added here too, or
    // it stays enabled for users who may not edit.
    m_profileEditors = {m_name.data(), website, industry, timezone, language, logo, knowledge};

    m_save = new BusyButton(i18n::tr(L("common.saveChanges")), 16, card);
    m_save->setObjectName(L("companySave"));
    // A press during a running save is ignored, so two saves cannot overlap from this button.
    onPress(m_save, [this] {
        if (!m_state->saving())
            spawn(m_state->save());
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    column->addLayout(buttons);
    return card;
}

QWidget* CompanyProfileScreen::buildAboutCard(QWidget* parent)
{
    CompanyProfileForm& form = m_state->form;
    // Built without a parent and then handed to the ExpandableCard below as its content.
    auto* body = new QWidget;
    body->setObjectName(L("companyAboutBody"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // The about part can fail on its own while the rest of the page loads. The reason is then
    // shown above the fields, and applyRights() keeps them disabled.
    if (m_state->aboutError()) {
        auto* failure = companyMutedLine(*m_state->aboutError(), L("companyAboutError"), 13, body);
        failure->setProperty("tone", L("danger"));
        column->addWidget(failure);
    }
    QPlainTextEdit* about = linesEdit(&form.aboutText, L("companyAboutText"), 2, 4, body);
    QPlainTextEdit* mission = linesEdit(&form.missionStatement, L("companyMission"), 2, 3, body);
    QPlainTextEdit* vision = linesEdit(&form.visionStatement, L("companyVision"), 2, 3, body);
    QLineEdit* year = lineEdit(&form.foundingYear, L("companyFoundingYear"), body);
    year->setPlaceholderText(L("2015"));
    // Only a hint for on-screen keyboards; the form takes the year as text.
    year->setInputMethodHints(Qt::ImhDigitsOnly);
    QLineEdit* founders = lineEdit(&form.founderNames, L("companyFounders"), body);
    QPlainTextEdit* history = linesEdit(&form.companyHistory, L("companyHistory"), 2, 4, body);
    QPlainTextEdit* values = linesEdit(&form.valuesText, L("companyValues"), 2, 3, body);
    column->addWidget(wrappingCaptionedField(i18n::tr(L("cmp.aboutText")), about, body));
    column->addWidget(wrappingCaptionedField(i18n::tr(L("cmp.mission")), mission, body));
    column->addWidget(wrappingCaptionedField(i18n::tr(L("cmp.vision")), vision, body));
    column->addWidget(new CompanyFieldRow({wrappingCaptionedField(i18n::tr(L("cmp.foundingYear")), year, body),
                                           wrappingCaptionedField(i18n::tr(L("cmp.founders")), founders, body)}, body));
    column->addWidget(wrappingCaptionedField(i18n::tr(L("cmp.history")), history, body));
    column->addWidget(wrappingCaptionedField(i18n::tr(L("cmp.values")), values, body));
    // Kept apart from the profile editors because these also depend on aboutError().
    m_aboutEditors = {about, mission, vision, year, founders, history, values};

    auto* card = new ExpandableCard(i18n::tr(L("cmp.aboutSection")), body, parent);
    card->setObjectName(L("companyAboutCard"));
    card->setIconName(L("info"));
    card->setTextsWrap(true);
    // Restored before the connection below, so setting it does not report back to m_aboutOpen. The
    // flag lives in the screen and so outlasts each card.
    card->setExpanded(m_aboutOpen);
    connect(card, &ExpandableCard::expandedChanged, this, [this](bool open) { m_aboutOpen = open; });
    m_about = card;
    return card;
}

// Reads the loaded profile and not the form, so nothing typed on the page shows up here.
QWidget* CompanyProfileScreen::buildSubscriptionCard(QWidget* parent)
{
    QVBoxLayout* column = nullptr;
    QWidget* card = companyCard(L("companySubscriptionCard"), column, parent);
    const QJsonObject& profile = m_state->profile();
    column->addWidget(companyCardTitle(i18n::tr(L("cmp.subscription")), L("companySubscriptionTitle"), card));
    // Without a plan the row reads "free"; the head of the main card shows the status in that
    // case.
    column->addWidget(infoRow(i18n::tr(L("cmp.plan")),
                              valueLabel(textOr(profile, L("subscription_plan"), L("free")), L("companyPlan"), true),
                              L("companyPlanRow"), card));
    // Kept in a variable because the pill needs the status twice, once as the value and once for
    // its caption.
    const QString subscription = textOr(profile, L("subscription_status"), L("trial"));
    Pill* status = statusPill(subscription, statusLabelOf(L("plan.st."), subscription), nullptr);
    status->setObjectName(L("companyStatus"));
    // infoRow() stretches the value over the rest of the row. The box takes that stretch, so the
    // pill keeps its own width at the left.
    auto* statusBox = new QWidget;
    auto* statusLine = new QHBoxLayout(statusBox);
    statusLine->setContentsMargins(0, 0, 0, 0);
    statusLine->addWidget(status);
    statusLine->addStretch(1);
    column->addWidget(infoRow(i18n::tr(L("common.status")), statusBox, L("companyStatusRow"), card));
    column->addWidget(infoRow(i18n::tr(L("cmp.slug")),
                              valueLabel(textOr(profile, L("company_slug"), L("—")), L("companySlug"), false),
                              L("companySlugRow"), card));
    // Shown in the user's local time; without a readable date the row gets a dash.
    const std::optional<QDateTime> created = asDate(profile.value(L("created_at")));
    column->addWidget(infoRow(i18n::tr(L("cmp.createdAt")),
                              valueLabel(created ? i18n::fmtDateTime(created->toLocalTime()) : L("—"), L("companyCreated"), false),
                              L("companyCreatedRow"), card));
    return card;
}

// Runs when the rights change and at the end of each rebuild. Before the cards exist there is
// nothing to set, and the rebuild catches up later.
void CompanyProfileScreen::applyRights()
{
    if (!m_built)
        return;
    const bool canEdit = CompanyProfileState::canEdit();
    for (QWidget* editor : std::as_const(m_profileEditors))
        editor->setEnabled(canEdit);
    // Two conditions here: the right to edit, and an about part that was loaded. Otherwise a save
    // could start from fields that were never filled.
    for (QWidget* editor : std::as_const(m_aboutEditors))
        editor->setEnabled(canEdit && !m_state->aboutError());
    // Hidden rather than disabled, so a user who can only read sees no button at all.
    if (m_save)
        m_save->setVisible(canEdit);
}

// Called by the timer, by a rebuild and when the address is emptied.
void CompanyProfileScreen::showLogo()
{
    // A direct call makes a pending timeout pointless, so it is dropped first.
    m_logoTimer.stop();
    if (!m_logo || !m_logoRow)
        return;
    // Trimmed, so an address of spaces alone counts as empty and hides the row.
    const QString address = m_state->form.logoUrl.trimmed();
    m_logoRow->setVisible(!address.isEmpty());
    if (address.isEmpty())
        return;
    // An unchanged address is not set again: adding a space at the end of the typed text starts no
    // new fetch.
    if (m_logo->source() != address)
        m_logo->setSource(address);
}

}  // namespace orvo
