#pragma once

// The PBX account form: name and provider, the PBX's own interface (not for Ucom), the webhook
// address and its secret (copied, regenerated), the AI settings, lead creation and "Active"; when
// editing, the account's numbers with their operators, changed on the server at once. It saves
// from inside its dialog; a blank name is refused in the snack bar and a refusal keeps everything
// typed. The auth key is masked and never copied.

#include "screens/telephony/pbx_account_form.h"
#include "widgets/views/saving_form_view.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>

#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace orvo {

class PbxAccountFormSheet : public SavingFormView {
    Q_OBJECT
public:
    // `state` is taken over.
    explicit PbxAccountFormSheet(PbxAccountFormState* state, QWidget* parent = nullptr);
    ~PbxAccountFormSheet() override;

    PbxAccountFormState* form() const { return m_form; }
    QLineEdit* labelEdit() const { return m_label; }
    QWidget* pbxSection() const { return m_pbxSection; }
    QWidget* promptBox() const { return m_promptBox; }
    QLineEdit* webhookEdit() const { return m_webhook; }
    QLineEdit* secretEdit() const { return m_secret; }
    QToolButton* addNumberButton() const { return m_addNumber; }

    // Asks before an existing account's secret is renewed on the server.
    [[nodiscard]] QCoro::Task<> regenerate();
    [[nodiscard]] QCoro::Task<> confirmDeleteNumber(qint64 numberId);

private:
    QLineEdit* field(QString* value, const QString& name, const QString& hint = QString());
    QWidget* captioned(const QString& caption, QWidget* field);
    void addSection(const QString& icon, const QString& titleKey, QVBoxLayout* into);
    QLineEdit* readOnlyMono(const QString& name);
    void showSecret();
    void renderNumbers();
    QWidget* numberRow(const QJsonObject& number, QWidget* parent);
    QWidget* newNumberRow();
    void renderAddButton();

    PbxAccountFormState* m_form;
    QLineEdit* m_label = nullptr;
    QWidget* m_pbxSection = nullptr;
    QLineEdit* m_authKey = nullptr;
    QLineEdit* m_webhook = nullptr;
    QLineEdit* m_secret = nullptr;
    QWidget* m_promptBox = nullptr;
    QWidget* m_numbersBox = nullptr;
    QVBoxLayout* m_numbersList = nullptr;
    QLineEdit* m_newPhone = nullptr;
    QLineEdit* m_newExtension = nullptr;
    QLineEdit* m_newLabel = nullptr;
    QComboBox* m_newUser = nullptr;
    QToolButton* m_addNumber = nullptr;
};

}  // namespace orvo
