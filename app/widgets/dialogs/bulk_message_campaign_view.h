#pragma once

#include <QFrame>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace orvo {

class BulkMessageState;

// The campaign block of the bulk message form: the campaign to send under (none, a known one or a
// new name), whether to leave out those who already received it and on which channels, and the
// frequency cap in days, sent as typed.
class BulkMessageCampaignView : public QFrame {
    Q_OBJECT
public:
    explicit BulkMessageCampaignView(BulkMessageState* state, QWidget* parent = nullptr);

    void render();

private:
    BulkMessageState* m_state;
    QComboBox* m_campaign;
    QWidget* m_newName;
    QLineEdit* m_name;
    QCheckBox* m_exclude;
    QComboBox* m_scope;
    QLineEdit* m_freqCap;
};

}  // namespace orvo
