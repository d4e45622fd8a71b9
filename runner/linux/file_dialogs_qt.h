#pragma once

#include "platform/file_dialogs.h"

#include <QPointer>

class QWidget;

namespace orvo::runner {

// Open and save dialogs shown window-modal over the main window, without a nested event loop.
class QtFileDialogs final : public platform::FileDialogs {
public:
    explicit QtFileDialogs(QWidget* parent);

    [[nodiscard]] QCoro::Task<QStringList> openFiles(QString title, QStringList filters, bool multiple) override;
    [[nodiscard]] QCoro::Task<QString> saveFile(QString title, QString suggestedName, QStringList filters) override;

private:
    QPointer<QWidget> m_parent;
};

}  // namespace orvo::runner
