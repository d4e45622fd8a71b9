#pragma once

#include <QStringList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace orvo {

class BulkChoiceBox;
class BulkMessageAudienceView;
class BulkMessageCampaignView;
class BulkMessageState;
class ElidedLabel;
class FlowLayout;
class SegmentedSwitch;

// The composing form of the bulk message sheet: the audience, the subject, the template choice,
// the placeholder chips, the message (SMS and Viber with their limits and the SMS segment note;
// e-mail as text or HTML source with formatting buttons and a text preview), the campaign block
// and the Send button.
class BulkMessageComposeView : public QWidget {
    Q_OBJECT
public:
    explicit BulkMessageComposeView(BulkMessageState* state, QWidget* parent = nullptr);

    void render();
    // The field of the message being written (its HTML source in HTML mode).
    QWidget* messageField() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* makeHtmlToolbar();
    void renderChips();
    void renderPreview();

    BulkMessageState* m_state;
    BulkMessageAudienceView* m_audience;
    QWidget* m_subjectBlock;
    QLineEdit* m_subject;
    SegmentedSwitch* m_templateSwitch;
    QWidget* m_templateBlock;
    BulkChoiceBox* m_template;
    QWidget* m_noTemplates;
    QWidget* m_chipsHost;
    FlowLayout* m_chips;
    QStringList m_chipsShown;
    QWidget* m_emailControls;
    SegmentedSwitch* m_htmlSwitch;
    QWidget* m_plainBlock;
    QPlainTextEdit* m_body;
    QLabel* m_note;
    QLabel* m_counter;
    QWidget* m_htmlBlock;
    QPlainTextEdit* m_html;
    QWidget* m_preview;
    QLabel* m_previewText;
    BulkMessageCampaignView* m_campaign;
    QPushButton* m_send;
    int m_bodyLines = 0;
};

}  // namespace orvo
