/*
 * Builds the form that edits one custom setting or adds a new one, and runs it in a modal dialog.
 * The save call picks the key, fixed or typed, and hands it to CompanySettingsState with the
 * value's text. A blank key yields a made-up answer instead, which closes the dialog like a save
 * but is later told apart from a real write.
 */
#include "screens/admin/company_setting_dialogs.h"

#include "i18n/i18n.h"
#include "screens/admin/company_settings_state.h"
#include "widgets/custom_fields/custom_field_dialog_parts.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/views/saving_form_state.h"

#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

const QString kSkipped = L("skipped");

SavingFormOptions settingLook(const std::optional<QString>& key)
{
    SavingFormOptions look;
    look.title = key ? *key : i18n::tr(L("cmp.addSetting"));
    look.refusal = RefusalPlace::snackBar;
    look.buttons.mainName = L("settingSave");
    look.buttons.cancelName = L("settingCancel");
    return look;
}

// A task that finishes without a request, so the save call can return the same type on both paths.
[[nodiscard]] QCoro::Task<QJsonObject> skippedAnswer()
{
    co_return QJsonObject{{kSkipped, true}};
}

}  // namespace

// The base class is initialised first, so settingLook() still reads `key` before it is moved into
// m_fixedKey.
CompanySettingForm::CompanySettingForm(std::optional<QString> key, const QString& value, QWidget* parent)
    : SavingFormView(new SavingFormState, settingLook(key), parent), m_fixedKey(std::move(key))
{
    setObjectName(L("companySettingForm"));
    if (!m_fixedKey) {
        m_key = dialogLineEdit(QString(), L("settingKey"), this);
        m_key->setPlaceholderText(L("my_setting"));
        fields()->addWidget(wrappingCaptionedField(i18n::tr(L("cmp.settingKey")), m_key, this));
    }
    m_value = dialogLineEdit(value, L("settingValue"), this);
    fields()->addWidget(m_fixedKey ? m_value : wrappingCaptionedField(i18n::tr(L("cmp.settingValue")), m_value, this));
    QPointer<CompanySettingForm> self(this);
    // The lambda is no coroutine itself: it reads the fields when the save starts and returns the
    // task to wait for.
    saveState()->setSaveCall([self]() -> QCoro::Task<QJsonObject> {
        const QString typedKey = self->m_fixedKey ? *self->m_fixedKey : CompanySettingsState::normaliseKey(self->m_key->text());
        if (typedKey.isEmpty())
            return skippedAnswer();
        return CompanySettingsState::putSetting(typedKey, self->m_value->text());
    });
}

QWidget* CompanySettingForm::firstField() const
{
    return m_key ? m_key : m_value;
}

bool CompanySettingForm::wasSkipped(const QJsonObject& answer)
{
    return answer.value(kSkipped).toBool();
}

QCoro::Task<bool> editCompanySetting(QWidget* context, std::optional<QString> key, QString value)
{
    // The builder holds its own copies of key and value, so it does not depend on when it is run.
    ModalBuilder builder = [key, value](ModalLayer& dialog) -> QWidget* {
        auto* form = new CompanySettingForm(key, value);
        dialog.setInitialFocus(form->firstField());
        return form;
    };
    SavingDialogOptions options;
    options.maxWidth = 420;
    auto shown = showSavingForm(context, std::move(builder), options);
    const std::optional<QJsonObject> answer = co_await std::move(shown);
    // False both when the dialog ended without an answer and when the save was skipped, so the
    // caller reloads only after a real write.
    co_return answer && !CompanySettingForm::wasSkipped(*answer);
}

}  // namespace orvo
