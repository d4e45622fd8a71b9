#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

namespace orvo::platform {

// Open and save dialogs. Every call returns once the user has chosen; a cancelled dialog
// gives an empty result.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;

    // `filters` in the toolkit's form, e.g. "CSV files (*.csv)".
    [[nodiscard]] virtual QCoro::Task<QStringList> openFiles(QString title, QStringList filters,
                                                             bool multiple) = 0;
    // `suggestedName` is reduced to a safe base name before it is proposed.
    [[nodiscard]] virtual QCoro::Task<QString> saveFile(QString title, QString suggestedName,
                                                        QStringList filters) = 0;
};

}  // namespace orvo::platform
