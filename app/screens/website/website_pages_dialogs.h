#pragma once

// The two dialogs of the website pages page: the text preview of a page and the domain settings.

#include "widgets/views/saving_form_view.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QWidget>

#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace orvo {

namespace website {
class LabeledField;
}

// A page's HTML as plain text, or as the raw HTML in a fixed-width font; both only ever text.
class PagePreviewDialog : public QWidget {
    Q_OBJECT
public:
    explicit PagePreviewDialog(QJsonObject page, QWidget* parent = nullptr);
    bool showsHtml() const { return m_showHtml; }
    QPushButton* modeButton() const { return m_mode; }
    QLabel* body() const { return m_body; }

private:
    void render();

    QJsonObject m_page;
    bool m_showHtml = false;
    QPushButton* m_mode;
    QLabel* m_body;
};

// The custom domain, the context name and the public switch of the site. Nothing is checked here:
// the server refuses what it does not take, and the dialog keeps the input.
class DomainModal : public SavingFormView {
    Q_OBJECT
public:
    explicit DomainModal(std::optional<QJsonObject> record, QWidget* parent = nullptr);
    website::LabeledField* domainField() const { return m_domain; }
    website::LabeledField* contextField() const { return m_context; }
    QCheckBox* activeSwitch() const { return m_active; }

private:
    website::LabeledField* m_domain;
    website::LabeledField* m_context;
    QCheckBox* m_active;
};

// Opens the preview of `page` over the window of `context`.
[[nodiscard]] QCoro::Task<> showPagePreview(QWidget* context, QJsonObject page);
// Opens the domain dialog; true once it saved (it told so in a snack bar).
[[nodiscard]] QCoro::Task<bool> showDomainModal(QWidget* context, std::optional<QJsonObject> record);

}  // namespace orvo
