#pragma once

// The place of a form's custom-field section: a spinner while the fields load, then the editors
// of the form's controller. The section is made anew only when the controller or the loading
// changes, so typing in it never loses the focus.

class QVBoxLayout;
class QWidget;

namespace orvo {

class CustomFieldsController;

class CustomFieldsSlot {
public:
    // Adds the section's place at the end of `column`; nothing shows there until show().
    void addTo(QVBoxLayout* column);
    // The spinner while `loading`, else the editors of `controller` (none without one).
    void show(CustomFieldsController* controller, bool loading);
    // What shows now ("customFields"); nullptr while nothing does.
    QWidget* section() const { return m_section; }

private:
    QVBoxLayout* m_holder = nullptr;
    QWidget* m_section = nullptr;
    const void* m_shown = nullptr;
    bool m_shownLoading = false;
};

}  // namespace orvo
