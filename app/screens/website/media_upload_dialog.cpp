/*
 * Shows the upload dialog: the category, the two optional texts and the queue of picked files.
 * MediaUploadState holds the entries and runs the upload; the dialog hands it the user's choices
 * and redraws from it in render() at each changed signal, so progress is not kept in the widgets.
 * While an upload runs, the inputs are locked and closing is refused. showUploadDialog() opens the
 * dialog as a modal and tells its caller whether at least one file went up.
 */
#include "screens/website/media_upload_dialog.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "platform/file_dialogs.h"
#include "platform/platform.h"
#include "screens/website/media_records.h"
#include "screens/website/media_upload_state.h"
#include "screens/website/media_page_parts.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/custom_fields/custom_field_dialog_parts.h"
#include "widgets/dialogs/dialog_header.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/elided_combo_box.h"
#include "widgets/views/icon_button.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/spinner.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

#define L QStringLiteral

namespace orvo {

namespace {

QString optionalCaption(const QString& key)
{
    // The translated pattern contains "{label}", so each language decides where the field's name
    // stands.
    return i18n::tr(L("common.optionalField")).replace(L("{label}"), i18n::tr(key));
}

QWidget* statusIcon(const UploadEntry& entry, QWidget* parent)
{
    // The spinner is returned early, which leaves the switch below with the states that have a
    // fixed icon.
    if (entry.state == UpState::uploading) {
        auto* spinner = new Spinner(parent, 16);
        spinner->setObjectName(L("uploadSpinner"));
        return spinner;
    }
    auto* icon = new QLabel(parent);
    icon->setFixedSize(20, 20);
    switch (entry.state) {
    case UpState::pending:
        icon->setObjectName(L("uploadPending"));
        icon->setPixmap(icons::pixmap(L("schedule"), T::muted(), 18));
        icon->setToolTip(i18n::tr(L("m2.uploadPending")));
        break;
    case UpState::done:
        icon->setObjectName(L("uploadDone"));
        icon->setPixmap(icons::pixmap(L("check_circle"), QColor(kSuccessRgb), 18));
        icon->setToolTip(i18n::tr(L("m2.uploadDone")));
        break;
    // Takes the failed entries. An entry without an error text of its own gets the general one as
    // its tooltip.
    default:
        icon->setObjectName(L("uploadError"));
        icon->setPixmap(icons::pixmap(L("error"), QColor(kErrorRgb), 18));
        icon->setToolTip(entry.error.value_or(i18n::tr(L("common.error"))));
        break;
    }
    return icon;
}

}  // namespace

MediaUploadDialog::MediaUploadDialog(QStringList paths, QList<QJsonObject> categories, std::optional<qint64> categoryId,
                                     QWidget* parent)
    : QWidget(parent), m_state(new MediaUploadState(std::move(paths), categoryId, this)),
      m_categories(std::move(categories))
{
    setObjectName(L("mediaUploadDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(10);
    column->addWidget(new DialogHeader(i18n::tr(L("m2.uploadTitle")), this));

    // The box exists only when there are categories to offer, which is why render() tests
    // m_category before using it.
    if (!m_categories.isEmpty()) {
        m_category = new ElidedComboBox(this);
        m_category->setObjectName(L("category"));
        // The invalid QVariant marks "no category"; the handler below turns it into an empty
        // optional.
        m_category->addItem(i18n::tr(L("m2.noCategory")), QVariant());
        for (const QJsonObject& c : m_categories)
            m_category->addItem(media::categoryName(c), asInt(c.value(L("id"))));
        // With categories 4 and 9 the items are none, 4 and 9: a given id of 9 selects index 2. An
        // id of 12 gives -1, so the box falls back to index 0 and the state's category is cleared
        // to match what the user sees.
        const int index = categoryId ? m_category->findData(*categoryId) : 0;
        m_category->setCurrentIndex(std::max(0, index));
        if (index < 0)
            m_state->setCategoryId(std::nullopt);
        // activated is sent for the user's choice and not for setCurrentIndex(), so the selection
        // made above does not pass through this handler.
        connect(m_category, &QComboBox::activated, this, [this](int i) {
            const QVariant chosen = m_category->itemData(i);
            m_state->setCategoryId(chosen.isValid() ? std::optional(chosen.toLongLong()) : std::nullopt);
        });
        column->addWidget(captionAbove(i18n::tr(L("m2.category")), m_category, this));
    } else {
        // With no box to show it, a category passed in could be neither seen nor changed, so it is
        // dropped.
        m_state->setCategoryId(std::nullopt);
    }
    m_alt = dialogLineEdit(QString(), L("altText"), this);
    column->addWidget(captionAbove(optionalCaption(L("m2.altText")), m_alt, this));
    m_desc = dialogLineEdit(QString(), L("description"), this);
    column->addWidget(captionAbove(optionalCaption(L("common.description")), m_desc, this));

    m_queue = new QWidget;
    m_queue->setObjectName(L("uploadQueue"));
    m_queueRows = new QVBoxLayout(m_queue);
    m_queueRows->setContentsMargins(0, 0, 0, 0);
    m_queueRows->setSpacing(2);
    QScrollArea* scroll = ui::plainScrollArea(m_queue, this);
    scroll->setObjectName(L("uploadQueueScroll"));
    // A long queue scrolls inside this height instead of making the dialog taller.
    scroll->setMaximumHeight(220);
    column->addWidget(scroll);

    m_summary = ui::plainLabel(QString(), this);
    m_summary->setObjectName(L("uploadSummary"));
    m_summary->setWordWrap(true);
    column->addWidget(m_summary);

    m_add = new QPushButton(icons::icon(L("add"), Token::accent), i18n::tr(L("m2.addFiles")), this);
    m_add->setObjectName(L("addFiles"));
    m_add->setProperty("variant", L("text"));
    m_close = new QPushButton(i18n::tr(L("common.close")), this);
    m_close->setObjectName(L("closeButton"));
    m_close->setProperty("variant", L("outlined"));
    m_upload = new BusyButton(i18n::tr(L("act.upload")), 16, this);
    m_upload->setObjectName(L("uploadButton"));
    m_upload->setIcon(icons::icon(L("upload"), QColor(Qt::white)));
    column->addWidget(ui::buttonRow({m_add, m_close, m_upload}, this));

    onPress(m_add, [this] { spawn(addFiles()); });
    onPress(m_upload, [this] { spawn(startUpload()); });
    connect(m_close, &QPushButton::clicked, this, [this] {
        // The result is true if at least one file went up, even when others failed.
        if (!m_state->uploading())
            closeDialogWith(this, m_state->doneCount() > 0);
    });
    // Connected at the end, when the widgets that render() uses have all been created. The direct
    // call then draws the first state.
    connect(m_state, &MediaUploadState::changed, this, &MediaUploadDialog::render);
    render();
}

void MediaUploadDialog::render()
{
    // The dialog has three phases. Before the upload everything can be edited; during it the
    // inputs and Close are disabled; once finished, the add and upload buttons disappear, the
    // summary appears and Close works again.
    const bool uploading = m_state->uploading();
    const bool finished = m_state->finished();
    if (m_category)
        m_category->setEnabled(!uploading && !finished);
    m_alt->setEnabled(!uploading && !finished);
    m_desc->setEnabled(!uploading && !finished);
    m_add->setVisible(!uploading && !finished);
    m_close->setEnabled(!uploading);
    m_upload->setVisible(!finished);
    m_upload->setLabel(i18n::tr(uploading ? L("m2.uploading") : L("act.upload")));
    m_upload->setBusy(uploading);
    m_upload->setEnabled(m_state->canStart());
    m_summary->setVisible(finished);
    // Three of five files uploaded reads as the translated label followed by ": 3/5". The text is
    // set in each phase but visible only at the end.
    m_summary->setText(i18n::tr(L("media.uploaded")) + L(": ") + QString::number(m_state->doneCount()) + L("/")
                       + QString::number(m_state->entries().size()));
    renderQueue();
}

void MediaUploadDialog::renderQueue()
{
    // A key made of what the rows show: the uploading flag, which decides on the remove buttons,
    // and each entry's path, state and error. An unchanged key leaves the rows alone, so a running
    // spinner is not replaced. Whatever else a row comes to show must be added to the key, or its
    // changes will not appear.
    QStringList shape{QString::number(int(m_state->uploading()))};
    for (const UploadEntry& e : m_state->entries())
        shape.append(e.path + QLatin1Char(':') + QString::number(int(e.state)) + e.error.value_or(QString()));
    if (shape.join(QLatin1Char('|')) == m_queueShown)
        return;
    m_queueShown = shape.join(QLatin1Char('|'));
    while (QLayoutItem* item = m_queueRows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QList<UploadEntry>& entries = m_state->entries();
    for (int i = 0; i < entries.size(); ++i) {
        const UploadEntry& entry = entries.at(i);
        auto* row = new QWidget(m_queue);
        row->setObjectName(L("uploadEntry"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(2, 2, 2, 2);
        line->setSpacing(8);
        line->addWidget(statusIcon(entry, row));
        auto* name = new ElidedLabel(entry.name(), row);
        name->setObjectName(L("uploadName"));
        line->addWidget(name, 1);
        // Entries can be taken out only before the upload starts.
        if (entry.state == UpState::pending && !m_state->uploading() && !m_state->finished()) {
            QToolButton* remove = iconToolButton(icons::icon(L("close"), Token::muted), 16, L("removeEntry"), row,
                                                 i18n::tr(L("common.delete")));
            // The handler keeps the row's position, not its path, so the rows must be rebuilt
            // after a removal: once entry 0 is gone, the former entry 1 is entry 0.
            connect(remove, &QToolButton::clicked, this, [this, i] { m_state->remove(i); });
            line->addWidget(remove);
        }
        m_queueRows->addWidget(row);
    }
}

QCoro::Task<> MediaUploadDialog::addFiles()
{
    // The dialog may be destroyed while the file picker is open. m_state belongs to the dialog, so
    // the pointer is tested before either is used.
    QPointer<MediaUploadDialog> self(this);
    QCoro::Task<QStringList> picking = pickUploadFiles();
    const QStringList paths = co_await std::move(picking);
    if (self)
        m_state->addPaths(paths);
}

QCoro::Task<> MediaUploadDialog::startUpload()
{
    // Both texts are read once, at the start, and handed over for the whole run. No member is used
    // after the wait, so no pointer check is needed here.
    QCoro::Task<> run = m_state->start(m_alt->text(), m_desc->text());
    co_await std::move(run);
}

void MediaUploadDialog::closeEvent(QCloseEvent* event)
{
    // Covers a close request that does not come from the Close button, which render() disables
    // during an upload.
    if (m_state->uploading())
        event->ignore();
    else
        event->accept();
}

QCoro::Task<QStringList> pickUploadFiles()
{
    platform::FileDialogs* dialogs = platform::Registry::fileDialogs();
    // A platform without file dialogs gives an empty list, so callers need no separate case for
    // it.
    if (!dialogs)
        co_return {};
    QCoro::Task<QStringList> picking = dialogs->openFiles(i18n::tr(L("m2.uploadTitle")), {}, true);
    const QStringList picked = co_await std::move(picking);
    QStringList paths;
    for (const QString& path : picked) {
        if (!path.isEmpty())
            paths.append(path);
    }
    co_return paths;
}

QCoro::Task<bool> showUploadDialog(QWidget* context, QStringList paths, QList<QJsonObject> categories,
                                   std::optional<qint64> categoryId)
{
    // Closed by its header's × as well as by Close: the page reloads whenever a file went up.
    auto done = std::make_shared<int>(0);
    // The count is shared between this coroutine and the dialog's connection, so it can still be
    // read after the dialog is gone. The builder holds copies of the arguments because it is moved
    // into the modal call.
    ModalBuilder builder = [paths, categories, categoryId, done](ModalLayer&) -> QWidget* {
        auto* dialog = new MediaUploadDialog(paths, categories, categoryId);
        QObject::connect(dialog->state(), &MediaUploadState::changed, dialog,
                         [dialog, done] { *done = dialog->state()->doneCount(); });
        return dialog;
    };
    ModalOptions options;
    options.isDismissible = false;
    options.showCloseButton = false;
    options.maxWidth = 520;
    QCoro::Task<std::optional<bool>> shown = showAppModal<bool>(context, std::move(builder), options);
    const std::optional<bool> closed = co_await std::move(shown);
    // The Close button supplies a result of its own. If the modal ends without one, the last count
    // decides: after two uploaded files *done is 2 and the answer is true.
    co_return closed.value_or(*done > 0);
}

}  // namespace orvo
