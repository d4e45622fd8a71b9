#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QWidget>

class QLineEdit;
class QPushButton;

namespace orvo {

class CompanyFormState;
class Spinner;

// The quick edit of the company profile: name, website and industry, and "Save changes". A save
// the server takes closes the dialog with true; a refusal keeps the form and what was typed.
class CompanyFormSheet : public QWidget {
    Q_OBJECT
public:
    explicit CompanyFormSheet(const QJsonObject& profile, QWidget* parent = nullptr);

    CompanyFormState& state() const { return *m_state; }

private:
    void render();
    [[nodiscard]] QCoro::Task<> save();

    CompanyFormState* m_state;
    QLineEdit* m_name;
    QLineEdit* m_website;
    QLineEdit* m_industry;
    QPushButton* m_save;
    Spinner* m_spinner;
};

}  // namespace orvo
