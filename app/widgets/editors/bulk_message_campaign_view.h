#pragma once

#include <QFrame>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace orvo {

class BulkChoiceBox;
class BulkMessageState;

// The campaign block of the bulk message form: the campaign to send under (none, a known one or a
// new name), whether to leave out those who already received it and on which channels, and the
// frequency cap in days, sent as typed.
class BulkMessageCampaignView : public QFrame {
    Q_OBJECT
public:
    explicit BulkMessageCampaignView(BulkMessageState* state, QWidget* parent = nullptr);

    void render();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    BulkMessageState* m_state;
    BulkChoiceBox* m_campaign;
    QWidget* m_newName;
    QLineEdit* m_name;
    QCheckBox* m_exclude;
    QLabel* m_excludeText;
    BulkChoiceBox* m_scope;
    QLineEdit* m_freqCap;
};

}  // namespace orvo
