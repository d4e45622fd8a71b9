#pragma once

#include <QCoroTask>
#include <QDate>
#include <QWidget>

#include <optional>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace orvo {

class ContactsState;

// The filter panel of the contact lists: text boxes (name, mobile, e-mail, company), the status,
// assignee and lead-source choices, the creation dates, the campaign row and the custom-field
// filter rows. It only shows and changes the filters of its state; every change reloads the list
// through the state (text boxes after the search pause, choices at once).
class ContactsFilterPanel : public QWidget {
    Q_OBJECT
public:
    explicit ContactsFilterPanel(ContactsState* state, QWidget* parent = nullptr);

    // Fills the controls from the state (their signals blocked; a box being typed in keeps its
    // caret).
    void render();

private:
    QLineEdit* textBox(const QString& objectName, int which);
    QComboBox* choice(const QString& objectName);
    QWidget* captioned(QLabel*& caption, QWidget* control);
    void buildDateBox(bool from);
    void renderDate(bool from);
    void renderCfRows();
    [[nodiscard]] QCoro::Task<> pickCreated(bool from);

    ContactsState* m_state;
    QGridLayout* m_grid;
    QLabel* m_captions[12] = {};
    QLineEdit* m_name;
    QLineEdit* m_mobile;
    QLineEdit* m_email;
    QLineEdit* m_company;
    QComboBox* m_status;
    QComboBox* m_assignee;
    QComboBox* m_source;
    QPushButton* m_dateBox[2] = {};
    QToolButton* m_dateClear[2] = {};
    QPushButton* m_clear;
    QComboBox* m_campaign;
    QComboBox* m_campaignMode;
    QComboBox* m_channel;
    QLineEdit* m_days;
    QWidget* m_cfSection;
    QLabel* m_cfTitle;
    QPushButton* m_addCf;
    QVBoxLayout* m_cfRowsBox;
    QWidget* m_cfRowsHost = nullptr;
};

}  // namespace orvo
