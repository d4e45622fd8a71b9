#pragma once

// One message template, read only: its name and status, the e-mail subject and HTML body (as
// plain text, or its source at a press; HTML is never rendered), the message, the details, the
// variables, and Edit for those who may edit. Edit closes the dialog with "edit".

#include "screens/marketing/templates_rules.h"

#include <QJsonObject>
#include <QWidget>

class QFormLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace orvo {

class TemplateViewSheet : public QWidget {
    Q_OBJECT
public:
    TemplateViewSheet(templates::Channel channel, QJsonObject tpl, bool canEdit, QWidget* parent = nullptr);

    bool showsSource() const { return m_source; }
    // Switches the HTML body between its text and its source.
    void toggleSource();

    static constexpr int kWidth = 720;

private:
    QLabel* heading(const QString& text, const QString& name);
    QFormLayout* lines();
    void kv(QFormLayout* form, const QString& label, const QString& value, const QString& name);
    void renderHtml();

    templates::Channel m_channel;
    QJsonObject m_tpl;
    QVBoxLayout* m_column;
    QLabel* m_htmlHeading = nullptr;
    QPushButton* m_htmlSwitch = nullptr;
    QLabel* m_htmlText = nullptr;
    bool m_source = false;
};

}  // namespace orvo
