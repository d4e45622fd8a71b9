#pragma once

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

class QCheckBox;

namespace orvo {

// The question before a template is imported: its name and, for a user who may delete pages, the
// choice to clear every existing page first. Import closes the dialog with that choice (false
// when it was not offered); Cancel, the close button, Escape or a click outside close it without.
class TemplateImportDialog : public QWidget {
    Q_OBJECT
public:
    TemplateImportDialog(const QString& displayName, bool canDelete, QWidget* parent = nullptr);

    // nullptr when the choice is not offered.
    QCheckBox* clearExisting() const { return m_clear; }

private:
    QCheckBox* m_clear = nullptr;
};

// Asks over the window of `context`: nothing when the user did not confirm, else whether to clear
// the existing pages.
[[nodiscard]] QCoro::Task<std::optional<bool>> askTemplateImport(QWidget* context, QString displayName);

}  // namespace orvo
