/*
 * Shows Qt file dialogs as coroutines: each method configures a dialog and hands it to
 * runDialog(), which opens it, suspends until it finishes and returns the chosen paths. A
 * cancelled dialog gives an empty list, or an empty string from saveFile().
 */
#include "linux/file_dialogs_qt.h"

#include "utils/safe_file_name.h"

#include <QCoroSignal>
#include <QFileDialog>
#include <QPointer>

namespace orvo::runner {

QtFileDialogs::QtFileDialogs(QWidget* parent) : m_parent(parent) {}

namespace {

[[nodiscard]] QCoro::Task<QStringList> runDialog(QFileDialog* dialog)
{
    // A parent widget owns the dialog and may delete it during the wait, so it must not be touched
    // afterwards unless the guard still holds.
    QPointer<QFileDialog> guard(dialog);
    // The selection is read after the dialog has closed, so closing must not delete it;
    // deleteLater() below does.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->open();
    const auto result = co_await qCoro(dialog, &QFileDialog::finished);
    if (!guard)
        co_return {};
    QStringList files;
    if (result == QDialog::Accepted)
        files = dialog->selectedFiles();
    dialog->deleteLater();
    co_return files;
}

}  // namespace

QCoro::Task<QStringList> QtFileDialogs::openFiles(QString title, QStringList filters, bool multiple)
{
    // If the parent widget is already gone, m_parent is null and the dialog opens without one.
    auto* dialog = new QFileDialog(m_parent, title);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (!filters.isEmpty())
        dialog->setNameFilters(filters);
    co_return co_await runDialog(dialog);
}

QCoro::Task<QString> QtFileDialogs::saveFile(QString title, QString suggestedName, QStringList filters)
{
    auto* dialog = new QFileDialog(m_parent, title);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    if (!filters.isEmpty())
        dialog->setNameFilters(filters);
    dialog->selectFile(safeFileName(suggestedName));
    const QStringList files = co_await runDialog(dialog);
    co_return files.isEmpty() ? QString() : files.first();
}

}  // namespace orvo::runner
