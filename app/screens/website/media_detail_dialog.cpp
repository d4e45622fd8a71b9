/*
 * Shows one media record in a saving form, with its editable fields, file details and file
 * actions. The view works on its own copy of the record; body() gathers the current field values
 * when a save runs, while downloading and deleting run as separate coroutines beside the form.
 * Saving and deleting share the save state's changed signal, which keeps the delete button off
 * while either is under way. Closing the dialog with a value is what tells the caller that
 * something changed.
 */
#include "screens/website/media_detail_dialog.h"

#include "api/api_client.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "platform/platform.h"
#include "screens/website/media_image_viewer.h"
#include "screens/website/media_page_parts.h"
#include "screens/website/media_records.h"
#include "screens/website/media_state.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/flow_guard.h"
#include "utils/spawn.h"
#include "widgets/custom_fields/custom_field_dialog_parts.h"
#include "widgets/dialogs/app_dialog.h"
#include "widgets/dialogs/dialog_header.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/clickable_row.h"
#include "widgets/views/elided_combo_box.h"
#include "widgets/views/network_image.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/saving_form_state.h"
#include "widgets/views/snack_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

SavingFormOptions detailLook(const QJsonObject& record)
{
    SavingFormOptions look;
    look.title = media::shownName(record);
    look.refusal = RefusalPlace::snackBar;
    return look;
}

}  // namespace

// The order of initialisation matters. The base class reads the title from `record` before it is
// moved into m_record, and m_categoryId reads m_record, which is declared ahead of it in the
// class. Moving m_categoryId above m_record there would read a record not yet constructed.
MediaDetailView::MediaDetailView(QJsonObject record, MediaDetailOptions options, SavingFormState* save, QWidget* parent)
    : SavingFormView(save, detailLook(record), parent), m_record(std::move(record)), m_options(std::move(options)),
      m_categoryId(asIntOrNull(m_record.value(L("category_id")))), m_flows(new FlowGuard(this))
{
    setObjectName(L("mediaDetail"));
    const qint64 id = asInt(m_record.value(L("id")));
    // The id is fixed here, but body() runs with the call, so the request carries the fields as
    // they stand when the save starts.
    save->setSaveCall([this, id]() -> QCoro::Task<QJsonObject> {
        return ApiClient::instance().put(media::recordPath(id), std::optional<QJsonValue>(body()));
    });
    connect(save, &SavingFormState::saved, this, [this] { showSnackBar(this, i18n::tr(L("m2.saved"))); });

    fields()->addWidget(previewArea());
    const bool editable = m_options.canEdit;
    m_alt = dialogLineEdit(asString(m_record.value(L("alt_text"))), L("altText"), this);
    m_alt->setEnabled(editable);
    fields()->addWidget(captionAbove(i18n::tr(L("m2.altText")), m_alt, this));
    m_desc = new QPlainTextEdit(asString(m_record.value(L("description"))), this);
    m_desc->setObjectName(L("description"));
    // Tab leaves the field instead of inserting a tab character, so the dialog can be walked
    // through by keyboard.
    m_desc->setTabChangesFocus(true);
    // Three lines of text plus 18 pixels for the surroundings: with a line spacing of 16 the field
    // is 66 pixels high.
    m_desc->setFixedHeight(m_desc->fontMetrics().lineSpacing() * 3 + 18);
    m_desc->setEnabled(editable);
    fields()->addWidget(captionAbove(i18n::tr(L("common.description")), m_desc, this));

    auto* category = new ElidedComboBox(this);
    // Beside the names stands "no category": wrapped, every entry shows whole.
    category->setElides(false);
    m_category = category;
    m_category->setObjectName(L("category"));
    // The invalid QVariant marks "no category". The handler below turns it into an empty
    // m_categoryId, and body() sends that as null.
    m_category->addItem(i18n::tr(L("m2.noCategory")), QVariant());
    for (const QJsonObject& c : m_options.categories)
        m_category->addItem(media::categoryName(c), asInt(c.value(L("id"))));
    if (m_categoryId) {
        int index = m_category->findData(*m_categoryId);
        if (index < 0) {
            // A category the list does not hold (deleted, or not loaded) is still the record's:
            // shown as its number, and kept unless another is chosen.
            m_category->addItem(L("#") + QString::number(*m_categoryId), *m_categoryId);
            index = m_category->count() - 1;
        }
        m_category->setCurrentIndex(index);
    }
    m_category->setEnabled(editable);
    // m_categoryId, not the box, is what body() sends. `activated` reports the user's choices, so
    // selecting an entry by code leaves the id alone.
    connect(m_category, &QComboBox::activated, this, [this](int index) {
        const QVariant chosen = m_category->itemData(index);
        m_categoryId = chosen.isValid() ? std::optional(chosen.toLongLong()) : std::nullopt;
    });
    fields()->addWidget(captionAbove(i18n::tr(L("m2.category")), m_category, this));

    QLabel* heading = ui::plainLabel(i18n::tr(L("m2.fileInfo")), this);
    heading->setObjectName(L("fileInfo"));
    heading->setFont(ui::sizedFont(heading->font(), 14, QFont::DemiBold));
    fields()->addWidget(heading);
    fields()->addWidget(infoRow(L("common.name"), media::shownName(m_record)));
    fields()->addWidget(infoRow(L("common.type"), media::typeText(m_record)));
    fields()->addWidget(infoRow(L("media.size"), media::fmtSize(m_record.value(L("file_size")))));
    // A date that is missing or cannot be read shows as a dash.
    const std::optional<QDateTime> created = asDate(m_record.value(L("created_at")));
    fields()->addWidget(infoRow(L("m2.uploadedAt"), created ? i18n::fmtShortDateTime(*created) : L("—")));

    auto* actions = new QHBoxLayout;
    actions->setSpacing(4);
    QToolButton* copy = fileActionButton(L("content_copy"), L("common.copy"), L("copyButton"), T::muted(), this);
    connect(copy, &QToolButton::clicked, this, &MediaDetailView::copyUrl);
    actions->addWidget(copy);
    QToolButton* down = fileActionButton(L("download"), L("common.download"), L("downloadButton"), T::muted(), this);
    // The press handler cannot await, so the coroutine is spawned; download() itself guards
    // against a second press and against the view going away.
    onPress(down, [this] { spawn(download()); });
    actions->addWidget(down);
    // Without the right to delete, m_delete stays null, which is why the handler at the end of the
    // constructor tests it.
    if (m_options.canDelete) {
        m_delete = fileActionButton(L("delete_outline"), L("common.delete"), L("deleteButton"), QColor(kErrorRgb), this);
        onPress(m_delete, [this] { spawn(confirmDelete()); });
        actions->addWidget(m_delete);
    }
    actions->addStretch(1);
    fields()->addLayout(actions);

    cancelButton()->setText(i18n::tr(L("common.close")));
    // Without the right to edit the dialog is for viewing: the fields are disabled, the save
    // button is hidden, and the check below turns down a save that is started in some other way.
    mainButton()->setVisible(editable);
    if (!editable)
        save->setCheck([] { return false; });
    // confirmDelete() emits this signal too, so the button follows both kinds of work: it is off
    // while a save is busy or m_deleting is set, and on again once neither holds.
    connect(save, &SavingFormState::changed, this, [this, save] {
        if (m_delete)
            m_delete->setEnabled(!save->busy() && !m_deleting);
    });
}

// Chooses the preview by media type: an image becomes a clickable picture that opens full screen,
// anything else an icon for its type, and a video also gets a button.
QWidget* MediaDetailView::previewArea()
{
    const QString type = media::mediaType(m_record);
    const QString fileUrl = asString(m_record.value(L("file_url")));
    if (type == QLatin1String("image")) {
        auto* box = new ClickableRow(this);
        box->setObjectName(L("previewArea"));
        box->setCursor(Qt::PointingHandCursor);
        box->setToolTip(i18n::tr(L("ai.fullscreen")));
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        auto* image = new NetworkImage(box);
        image->setObjectName(L("previewImage"));
        image->setFit(NetworkImage::Fit::contain);
        image->setFallbackIcon(L("broken_image"));
        image->setSource(media::fullUrl(fileUrl));
        image->setFixedHeight(220);
        image->setCursor(QCursor(Qt::PointingHandCursor));
        column->addWidget(image);
        const QString address = media::fullUrl(fileUrl);
        connect(box, &ClickableRow::activated, this, [this, address] { spawn(openFullscreenImage(this, address)); });
        return box;
    }
    auto* box = new QWidget(this);
    box->setObjectName(L("previewArea"));
    box->setProperty("surface", L("field"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setMinimumHeight(130);
    auto* column = new QVBoxLayout(box);
    column->setAlignment(Qt::AlignCenter);
    auto* icon = new QLabel(box);
    icon->setPixmap(icons::pixmap(media::typeIcon(type), T::muted(), 48));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    if (type == QLatin1String("video")) {
        auto* open = new QPushButton(icons::icon(L("play_arrow"), Token::accent), i18n::tr(L("m2.openExternal")), box);
        open->setObjectName(L("openExternal"));
        open->setProperty("variant", L("outlined"));
        // Runs the same download() as the action row, so both buttons share one guard and cannot
        // run two downloads side by side.
        onPress(open, [this] { spawn(download()); });
        column->addWidget(open, 0, Qt::AlignHCenter);
    }
    return box;
}

// Takes a translation key for the label but a finished text for the value. The value gets all the
// spare width and wraps, so a long file name grows downwards; the label stays level with its first
// line.
QWidget* MediaDetailView::infoRow(const QString& labelKey, const QString& value)
{
    auto* row = new QWidget(this);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    QLabel* label = ui::plainLabel(i18n::tr(labelKey), row);
    setStyleProperty(label, "tone", L("muted"));
    line->addWidget(label, 0, Qt::AlignTop);
    QLabel* text = ui::plainLabel(value, row);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignRight | Qt::AlignTop);
    line->addWidget(text, 1);
    return row;
}

// All three keys are sent on every save, changed or not. With no category chosen the key is still
// there with null, so the request states the absence instead of leaving it out.
QJsonObject MediaDetailView::body() const
{
    return {{L("alt_text"), m_alt->text().trimmed()},
            {L("description"), m_desc->toPlainText().trimmed()},
            {L("category_id"), m_categoryId ? QJsonValue(*m_categoryId) : QJsonValue(QJsonValue::Null)}};
}

void MediaDetailView::copyUrl()
{
    copyFileUrl(this, m_record);
}

QCoro::Task<> MediaDetailView::download()
{
    // The ticket is empty while another download runs. It lives until this coroutine ends, so the
    // guard covers the whole download, not just its start.
    const FlowTicket flow = m_flows->begin(FlowGuard::key(u"download"));
    if (!flow)
        co_return;
    // The dialog can be closed while the download runs, so `this` is used after the await only if
    // `self` is still set.
    QPointer<MediaDetailView> self(this);
    QCoro::Task<std::optional<QString>> saving = media::downloadMedia(m_record, std::nullopt);
    const std::optional<QString> told = co_await std::move(saving);
    // A returned text is shown to the user; without one the download ends silently.
    if (self && told)
        showSnackBar(this, *told);
}

QCoro::Task<> MediaDetailView::confirmDelete()
{
    QPointer<MediaDetailView> self(this);
    QCoro::Task<bool> ask = askDelete(this, media::fileName(m_record));
    const bool confirmed = co_await std::move(ask);
    // `self` is tested first because saveState() needs a living view. The busy test comes after
    // the question, since a save may have begun while it was open.
    if (!self || !confirmed || saveState()->busy())
        co_return;
    // Set before the signal, because the handler reads the flag to switch the delete button off.
    m_deleting = true;
    Q_EMIT saveState()->changed();
    try {
        QCoro::Task<QJsonObject> call = ApiClient::instance().del(media::recordPath(asInt(m_record.value(L("id")))));
        co_await std::move(call);
    } catch (const ApiException& e) {
        if (self) {
            // Needed on failure alone: the button comes back for another try, whereas a success
            // closes the dialog with the flag still set.
            m_deleting = false;
            Q_EMIT saveState()->changed();
            showSnackBar(this, e.error());
        }
        co_return;
    }
    // The value's presence is what counts: showMediaDetail() returns true for any value and does
    // not look inside.
    if (self)
        closeDialogWith(this, QJsonObject{{L("deleted"), true}});
}

QCoro::Task<bool> showMediaDetail(QWidget* context, QJsonObject record, MediaDetailOptions options)
{
    // The builder holds copies of the record and options, and passes further copies to the view it
    // creates.
    ModalBuilder builder = [record, options](ModalLayer&) -> QWidget* {
        return new MediaDetailView(record, options, new SavingFormState);
    };
    SavingDialogOptions look;
    look.maxWidth = 520;
    QCoro::Task<std::optional<QJsonObject>> shown = showSavingForm(context, std::move(builder), look);
    const std::optional<QJsonObject> closed = co_await std::move(shown);
    // Closing without a value, as by the close button, leaves this empty and gives false, so the
    // caller can skip refreshing.
    co_return closed.has_value();
}

}  // namespace orvo
