/*
 * Edits a company's name, website and industry in a dialog and saves them through a
 * CompanyFormState. Typing goes straight into the state's fields, and pressing save starts a
 * coroutine that awaits the state's save(). The state's signals drive the view: changed leads to
 * render(), which matches the button, spinner and input hold to the saving flag, and message shows
 * a snack bar. The sheet closes itself with true after a successful save and otherwise stays open.
 */
#include "screens/home/company_form_sheet.h"

#include "i18n/i18n.h"
#include "screens/home/settings_state.h"
#include "utils/spawn.h"
#include "widgets/dialogs/dialog_header.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/snack_bar.h"
#include "widgets/views/spinner.h"
#include "widgets/views/input_hold.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvo {

namespace {

// Adds a caption and its line edit to the column and returns the edit; both belong to parent.
QLineEdit* field(const QString& label, const QString& text, const char* objectName, QVBoxLayout* column, QWidget* parent)
{
    auto* caption = ui::plainLabel(label, parent);
    caption->setProperty("tone", QStringLiteral("muted"));
    column->addWidget(caption);
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(objectName));
    caption->setBuddy(edit);
    column->addWidget(edit);
    column->addSpacing(6);
    return edit;
}

}  // namespace

CompanyFormSheet::CompanyFormSheet(const QJsonObject& profile, QWidget* parent)
    : QWidget(parent), m_state(new CompanyFormState(profile, this))
{
    setObjectName(QStringLiteral("companyForm"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(4);
    auto* header = new DialogHeader(i18n::tr(QStringLiteral("settings.editCompany")), this);
    column->addWidget(header);
    column->addSpacing(10);
    m_name = field(i18n::tr(QStringLiteral("settings.companyName")), m_state->name, "companyName", column, this);
    m_website = field(i18n::tr(QStringLiteral("settings.website")), m_state->website, "companyWebsite", column, this);
    m_website->setInputMethodHints(Qt::ImhUrlCharactersOnly);
    m_industry = field(i18n::tr(QStringLiteral("settings.industry")), m_state->industry, "companyIndustry", column, this);
    // textEdited fires for typing but not for setText(), so filling a field from code would not
    // write back to the state.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) { m_state->name = text; });
    connect(m_website, &QLineEdit::textEdited, this, [this](const QString& text) { m_state->website = text; });
    connect(m_industry, &QLineEdit::textEdited, this, [this](const QString& text) { m_state->industry = text; });
    column->addSpacing(8);
    // A long label is cut with an ellipsis in a narrow sheet (whole in its tool tip).
    m_save = new BusyButton(i18n::tr(QStringLiteral("common.saveChanges")), 16, this);
    m_save->setObjectName(QStringLiteral("companySave"));
    m_save->setDefault(true);
    markMainButton(m_save);
    onPress(m_save, [this] { spawn(save()); });
    auto* saveLine = new QHBoxLayout;
    saveLine->setSpacing(10);
    saveLine->addWidget(m_save, 1);
    m_spinner = new Spinner(this, 22);
    m_spinner->setObjectName(QStringLiteral("companySaving"));
    saveLine->addWidget(m_spinner);
    column->addLayout(saveLine);

    connect(m_state, &CompanyFormState::changed, this, &CompanyFormSheet::render);
    connect(m_state, &CompanyFormState::message, this, [this](const QString& text) { showSnackBar(this, text); });
    // Sets the button and spinner for the first time, without waiting for a changed signal.
    render();
}

void CompanyFormSheet::render()
{
    m_save->setEnabled(!m_state->saving());
    m_spinner->setVisible(m_state->saving());
    // The same call puts the hold on and lifts it, so render() must also run when saving ends, or
    // the form stays held.
    holdInput(this, m_state->saving());
}

QCoro::Task<> CompanyFormSheet::save()
{
    // The sheet may be closed and deleted during the wait. Afterwards self is tested before this
    // is used again; the state is a child of the sheet and goes with it.
    QPointer<CompanyFormSheet> self(this);
    QCoro::Task<bool> saving = m_state->save();
    const bool saved = co_await std::move(saving);
    if (self && saved)
        closeDialogWith(this, true);
}

}  // namespace orvo
