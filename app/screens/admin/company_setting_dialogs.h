#pragma once

// The two dialogs of the custom settings: a value edited under its key, and a new key with its
// value. Both write one key to the settings record; a key that is blank once normalised is not
// sent and the dialog closes all the same.

#include "widgets/views/saving_form_view.h"

#include <QString>

#include <optional>

class QLineEdit;

namespace orvo {

class CompanySettingForm : public SavingFormView {
    Q_OBJECT
public:
    // With `key` the dialog edits that key's value (titled with the key); without, it asks for
    // a key too.
    CompanySettingForm(std::optional<QString> key, const QString& value, QWidget* parent = nullptr);

    QLineEdit* keyEdit() const { return m_key; }
    QLineEdit* valueEdit() const { return m_value; }
    // The field the dialog opens on.
    QWidget* firstField() const;

    // The answer a save gives when nothing was sent (a blank key).
    static bool wasSkipped(const QJsonObject& answer);

private:
    std::optional<QString> m_fixedKey;
    QLineEdit* m_key = nullptr;
    QLineEdit* m_value = nullptr;
};

// Opens the dialog over `context`; true when a key was written (the page then reloads).
[[nodiscard]] QCoro::Task<bool> editCompanySetting(QWidget* context, std::optional<QString> key, QString value);

}  // namespace orvo
