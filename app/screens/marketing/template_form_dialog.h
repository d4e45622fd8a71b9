#pragma once

// The template editor in its dialog: name and category, the e-mail subject, the placeholder
// chips, the message with its SMS counter (SMS and Viber), the e-mail HTML body in its visual,
// source and preview presentations, the variables as JSON and the active switch. It saves from
// inside the dialog (TemplateFormState): a blank name or variables that are not JSON keep it
// open at their field, a refusal of the server keeps every field as typed.

#include "widgets/views/saving_form_view.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;

namespace orvo {

class SegmentedSwitch;
class TemplateFormState;

class TemplateFormDialog : public SavingFormView {
    Q_OBJECT
public:
    // `state` is taken over.
    explicit TemplateFormDialog(TemplateFormState* state, QWidget* parent = nullptr);

    static constexpr int kWidth = 720;

    // Inserts `placeholder` where the chips insert (the subject or the message).
    void insertPlaceholder(const QString& placeholder);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void renderRefusals();
    void renderMode();
    void renderCounter();

    TemplateFormState* m_state;
    QLineEdit* m_name;
    QLabel* m_nameError;
    QLineEdit* m_subject = nullptr;
    QPlainTextEdit* m_content;
    QLabel* m_counter = nullptr;
    SegmentedSwitch* m_modeSwitch = nullptr;
    QStackedWidget* m_htmlStack = nullptr;
    QPlainTextEdit* m_visual = nullptr;
    QPlainTextEdit* m_source = nullptr;
    QLabel* m_preview = nullptr;
    QPlainTextEdit* m_variables;
    QLabel* m_varsError;
    QCheckBox* m_active;
    bool m_subjectHadCaret = false;
    bool m_contentHadCaret = false;
    int m_shownMode = -1;
};

}  // namespace orvo
