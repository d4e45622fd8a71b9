/*
 * Shows the company settings page: two sections of custom field definitions, a card of typed
 * settings and a card listing the custom ones. The state's changed() signal drives render(), which
 * chooses between error, waiting and content, and rebuilds the two cards when a new load has
 * arrived. The controls write straight into the state's typed settings, so a save needs no
 * collecting step. Custom settings are edited in a dialog instead, and a written key makes the
 * page load again. Scroll position and keyboard focus are carried over each rebuild.
 */
#include "screens/admin/company_settings_screen.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "screens/admin/company_choices.h"
#include "screens/admin/company_page_parts.h"
#include "screens/admin/company_setting_dialogs.h"
#include "screens/admin/company_profile_state.h"
#include "screens/admin/company_settings_state.h"
#include "theme/icons.h"
#include "utils/flow_guard.h"
#include "utils/spawn.h"
#include "widgets/custom_fields/custom_field_dialog_parts.h"
#include "widgets/custom_fields/custom_fields_inline.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/clickable_row.h"
#include "widgets/views/follow_rights.h"
#include "widgets/views/load_state_view.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/page_frame.h"
#include "widgets/views/snack_bar.h"
#include "widgets/views/title_row_layout.h"
#include "widgets/views/wrap_check_box.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

constexpr int kPageMargin = 24;

// Ties a check box to a bool that must outlive `parent`. The connection uses `parent` as its
// context and ends with it. The initial state is set before connecting, so building the row writes
// nothing back.
WrapCheckBox* switchRow(const QString& labelKey, bool on, const QString& name, bool* value, QWidget* parent)
{
    auto* check = new WrapCheckBox(i18n::tr(labelKey), parent);
    check->setObjectName(name);
    check->setChecked(on);
    QObject::connect(check, &QCheckBox::toggled, parent, [value](bool checked) { *value = checked; });
    return check;
}

}  // namespace

CompanySettingsScreen::CompanySettingsScreen(QWidget* parent) : QWidget(parent), m_state(new CompanySettingsState(this)), m_flows(new FlowGuard(this))
{
    setObjectName(L("companySettingsScreen"));
    const PageFrame frame = buildPageFrame(this, L("companySettingsSpinner"));
    m_title = frame.title;
    m_title->setFont(ui::sizedFont(m_title->font(), 21, QFont::Bold));
    frame.refresh->setObjectName(L("companySettingsRefresh"));
    onPress(frame.refresh, [this] { spawn(m_state->load()); });
    m_stack = frame.stack;
    m_loadState = frame.loadState;
    auto* outer = new QWidget;
    m_column = new QVBoxLayout(outer);
    m_column->setContentsMargins(kPageMargin, 16, kPageMargin, 24);
    m_column->setSpacing(16);
    m_scroll = ui::plainScrollArea(outer, this);
    m_scroll->setObjectName(L("companySettingsScroll"));
    m_stack->addWidget(m_scroll);
    // The stretch is the column's last item. Sections and cards are inserted by index ahead of it,
    // which keeps them at the top when the page is taller than its content.
    m_column->addStretch(1);

    connect(m_loadState, &LoadStateView::retryClicked, this, [this] { spawn(m_state->load()); });
    connect(m_state, &CompanySettingsState::changed, this, &CompanySettingsScreen::render);
    connect(m_state, &CompanySettingsState::message, this, [this](const QString& text) { showSnackBar(this, text); });
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, [this] {
        // Clearing the flag gets render() past its "nothing new" exit and makes it rebuild the
        // sections as well as the cards. Choices not yet saved survive, because they live in the
        // state and not in the controls.
        m_loadedOnce = false;  // every text again
        render();
    });
    // The sections take the right to edit definitions when they are made.
    followRights(this, [this] {
        // Before the first build there is nothing to replace, and when the right is unchanged a
        // rebuild would only throw away what the sections hold.
        if (m_customerFields && m_sectionsEditable != CompanyProfileState::canEdit())
            buildSections();
    });
    // Rendered once before the load starts, so the title and the first view are in place while the
    // request runs.
    render();
    spawn(m_state->load());
}

CustomFieldsInlineSection* CompanySettingsScreen::customerFields() const
{
    return m_customerFields;
}

CustomFieldsInlineSection* CompanySettingsScreen::productFields() const
{
    return m_productFields;
}

// The order of the checks matters: an error wins over loading, loading over content, and the save
// button is updated before the exit that skips the rebuild. It is called for each change of the
// state, so it must stay cheap when no new record has come.
void CompanySettingsScreen::render()
{
    m_title->setFullText(i18n::tr(L("nav.company.settings")));
    if (m_state->error()) {
        // After an error the next load counts as a first one: it shows the waiting view and
        // rebuilds the sections too.
        m_loadedOnce = false;
        m_loadState->showError(*m_state->error());
        m_stack->setCurrentWidget(m_loadState);
        return;
    }
    if (m_state->loading()) {
        // A reload keeps the page as it is until the record arrives; only the first load waits.
        if (!m_loadedOnce) {
            m_loadState->showLoading();
            m_stack->setCurrentWidget(m_loadState);
        }
        return;
    }
    if (m_save)
        m_save->setBusy(m_state->saving());
    // If the cards were built at load count 3 and a save's changed() still finds 3, only the
    // button's busy look changes. Rebuilding here would take the focus and cursor from whoever is
    // typing.
    if (m_loadedOnce && m_shownLoad == m_state->loadCount())
        return;  // a save began or ended: the controls already hold what was chosen
    m_shownLoad = m_state->loadCount();
    // Scroll position and focus are noted before the old cards are deleted. The focus is kept as
    // an object name, since the widget itself does not survive the rebuild.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    QWidget* focused = QApplication::focusWidget();
    const QString focusName = focused && m_scroll->isAncestorOf(focused) ? focused->objectName() : QString();
    // A plain reload leaves the sections standing; they are made anew on the first showing, after
    // an error and after a language change.
    if (!m_customerFields || !m_loadedOnce)
        buildSections();
    QWidget* general = buildGeneralCard(m_scroll->widget());
    QWidget* custom = buildCustomCard(m_scroll->widget());
    // The sections hold places 0 and 1, so the general card goes to 2 and the custom card to 3.
    // The old cards stand behind the product section, so deleting them does not shift this index.
    const int at = m_column->indexOf(m_productFields) + 1;
    delete m_general;
    delete m_custom;
    m_general = general;
    m_custom = custom;
    m_column->insertWidget(at, m_general);
    m_column->insertWidget(at + 1, m_custom);
    m_loadedOnce = true;
    m_stack->setCurrentWidget(m_scroll);
    QPointer<QScrollArea> scroll(m_scroll);
    // The new cards get their heights only when the layout runs. Setting the scroll bar at once
    // could clamp the value to an outdated range, so it waits for the event loop.
    QTimer::singleShot(0, m_scroll, [scroll, scrolled] {
        if (scroll)
            scroll->verticalScrollBar()->setValue(scrolled);
    });
    // The control that had the keyboard before the reload gets it back.
    if (!focusName.isEmpty()) {
        // Only the two rebuilt cards are searched. If the control no longer exists, for example
        // the row of a removed key, the focus is not set.
        for (QWidget* part : {m_general, m_custom}) {
            if (auto* again = part->findChild<QWidget*>(focusName)) {
                again->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
    }
}

// Replaces both sections, taking the edit right once for the pair. The right is remembered so that
// the rights handler can tell when they are out of date. They go back to places 0 and 1, ahead of
// any cards already in the column.
void CompanySettingsScreen::buildSections()
{
    m_sectionsEditable = CompanyProfileState::canEdit();
    auto* customers = new CustomFieldsInlineSection(CustomFieldsInlineOptions::customers(m_sectionsEditable));
    customers->setObjectName(L("customerFieldsSection"));
    auto* products = new CustomFieldsInlineSection(CustomFieldsInlineOptions::products(m_sectionsEditable));
    products->setObjectName(L("productFieldsSection"));
    delete m_customerFields;
    delete m_productFields;
    m_customerFields = customers;
    m_productFields = products;
    m_column->insertWidget(0, customers);
    m_column->insertWidget(1, products);
}

// Builds a new card from the state's typed settings and binds each control to its field there. The
// caller owns the swap: it deletes the old card and places this one.
QWidget* CompanySettingsScreen::buildGeneralCard(QWidget* parent)
{
    QVBoxLayout* column = nullptr;
    QWidget* card = companyCard(L("companyGeneralCard"), column, parent);
    CompanyTypedSettings& typed = m_state->typed;
    column->addWidget(companyCardTitle(i18n::tr(L("cmp.generalSettings")), L("companyGeneralTitle"), card));
    QComboBox* currency = companyChoiceBox(L("settingsCurrency"), currencyChoices(), &typed.currency, L("AMD"), card);
    QComboBox* perPage = companyChoiceBox(L("settingsItemsPerPage"), itemsPerPageChoices(), &typed.itemsPerPage, L("25"), card);
    auto* cap = new QLineEdit(typed.frequencyCap, card);
    cap->setObjectName(L("settingsFrequencyCap"));
    // A hint for on-screen keyboards; it does not check what is typed, and the cap is kept as
    // text.
    cap->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // `typed` refers to an object inside the state, so the captured reference stays valid after
    // this function returns. textEdited fires for the user's typing only, not for texts set by
    // code.
    connect(cap, &QLineEdit::textEdited, card, [&typed](const QString& text) { typed.frequencyCap = text; });
    column->addWidget(new CompanyFieldRow({wrappingCaptionedField(i18n::tr(L("cmp.currency")), currency, card),
                                           wrappingCaptionedField(i18n::tr(L("cmp.itemsPerPage")), perPage, card),
                                           wrappingCaptionedField(i18n::tr(L("cmp.frequencyCapDays")), cap, card)},
                                          card, 600));
    column->addWidget(switchRow(L("cmp.emailNotifications"), typed.emailNotifications, L("settingsEmailNotifications"),
                                &typed.emailNotifications, card));
    column->addWidget(switchRow(L("cmp.taskReminders"), typed.taskReminders, L("settingsTaskReminders"), &typed.taskReminders, card));
    column->addWidget(
        switchRow(L("cmp.marketingAlerts"), typed.marketingAlerts, L("settingsMarketingAlerts"), &typed.marketingAlerts, card));
    column->addWidget(switchRow(L("cmp.compactMode"), typed.compactMode, L("settingsCompactMode"), &typed.compactMode, card));
    m_save = new BusyButton(i18n::tr(L("common.saveChanges")), 16, card);
    m_save->setObjectName(L("settingsSave"));
    // The card may be rebuilt by a load that ends while a save is still running, so the new button
    // has to take over the busy look.
    m_save->setBusy(m_state->saving());
    onPress(m_save, [this] {
        if (!m_state->saving())
            spawn(m_state->saveTyped());
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    column->addLayout(buttons);
    return card;
}

// Lists the custom keys in the order the state gives them, one row each, or a single muted line
// when there are none. Like the general card, it is built whole and swapped in by render().
QWidget* CompanySettingsScreen::buildCustomCard(QWidget* parent)
{
    QVBoxLayout* column = nullptr;
    QWidget* card = companyCard(L("companyCustomCard"), column, parent);
    // The title, with the add button beside it or, in a narrow window, under it.
    auto* head = new TitleRowLayout(nullptr, 8);
    head->addWidget(companyCardTitle(i18n::tr(L("cmp.customSettings")), L("companyCustomTitle"), card));
    QPushButton* add = ui::textButton(i18n::tr(L("cmp.addSetting")), L("settingsAdd"), card);
    add->setIcon(icons::icon(L("add"), Token::accent));
    onPress(add, [this] { openSetting(std::nullopt, QString()); });
    head->addWidget(add);
    column->addLayout(head);
    column->addWidget(ui::horizontalDivider(card));

    const QStringList keys = m_state->customKeys();
    if (keys.isEmpty())
        column->addWidget(companyMutedLine(i18n::tr(L("cmp.noCustomSettings")), L("settingsNoCustom"), 13, card));
    for (const QString& key : keys) {
        const QJsonValue value = m_state->settings().value(key);
        const bool editable = CompanySettingsState::isEditableValue(value);
        auto* row = new ClickableRow(card);
        // The key is part of the name, which lets render() find the same row again and return the
        // focus to it after a reload.
        row->setObjectName(L("customSetting_") + key);
        // A value the state does not call editable still shows its text, but its row is inactive
        // and gets neither pencil nor click handler.
        row->setActive(editable);
        row->setAccessibleName(key);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(8, 6, 8, 6);
        line->setSpacing(10);
        auto* tune = new QLabel(row);
        icons::bindLabel(tune, L("tune"), Token::muted, 18);
        line->addWidget(tune, 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* keyLabel = new ElidedLabel(key, row);
        keyLabel->setObjectName(L("customSettingKey"));
        keyLabel->setFont(ui::sizedFont(keyLabel->font(), 13));
        texts->addWidget(keyLabel);
        auto* valueLabel = new ElidedLabel(CompanySettingsState::valueText(value), row);
        valueLabel->setObjectName(L("customSettingValue"));
        valueLabel->setProperty("tone", L("muted"));
        texts->addWidget(valueLabel);
        line->addLayout(texts, 1);
        if (editable) {
            auto* pencil = new QLabel(row);
            pencil->setObjectName(L("customSettingEdit"));
            icons::bindLabel(pencil, L("edit"), Token::muted, 18);
            line->addWidget(pencil, 0, Qt::AlignVCenter);
            // The dialog's starting text is fixed when the row is built. It stays current because
            // a written setting reloads the page and so replaces the rows.
            const QString text = CompanySettingsState::editText(value);
            connect(row, &ClickableRow::activated, this, [this, key, text] { openSetting(key, text); });
        }
        column->addWidget(row);
    }
    return card;
}

// Starts the flow without waiting for it. Key and value are moved into the coroutine's own
// parameters, so they outlive the click that supplied them.
void CompanySettingsScreen::openSetting(std::optional<QString> key, QString value)
{
    spawn(runSetting(std::move(key), std::move(value)));
}

QCoro::Task<> CompanySettingsScreen::runSetting(std::optional<QString> key, QString value)
{
    // The ticket is asked for per key, with a null value standing for a new setting, and a press
    // that gets none opens nothing. The key is read here because it is moved into the dialog call
    // below.
    const FlowTicket flow = m_flows->begin(FlowGuard::key(u"setting", key ? QVariant(*key) : QVariant()));
    if (!flow)
        co_return;
    // The page may be destroyed while the dialog is open, so after the wait the state is reached
    // only through this pointer.
    QPointer<CompanySettingsScreen> self(this);
    auto shown = editCompanySetting(this, std::move(key), std::move(value));
    const bool written = co_await std::move(shown);
    if (!self || !written)
        co_return;
    // The reload is awaited rather than spawned, so the flow's ticket is held until the load has
    // ended and not just until the dialog closes.
    QCoro::Task<> reload = self->m_state->load();
    co_await std::move(reload);
}

}  // namespace orvo
