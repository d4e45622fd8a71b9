/*
 * Builds the widgets that show one media record, either as a tile for the grid or as a row for the
 * list. Both take their picture from mediaPreview() and their buttons from addActions(), and
 * differ in layout, button colour and the details line. The record and the callbacks are copied
 * into the button connections, so a finished tile or row is a snapshot: changed data needs a new
 * widget. Clicks outside the buttons are not handled here; the widget just carries the record's id
 * in its "mediaId" property.
 */
#include "screens/website/media_tiles.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/website/media_page_parts.h"
#include "screens/website/media_records.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/network_image.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/code_pills.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

// The copy, download and delete buttons of `record`, added to `row`.
void addActions(QHBoxLayout* row, const QJsonObject& record, const MediaActionsDef& actions, const QColor& colour,
                QWidget* parent)
{
    // The lambda holds its own copies of the callback and the record, because both references may
    // be gone by the time of a click. Unlike remove, copy and download are not tested for being
    // empty, so the caller must set them: calling an empty std::function throws.
    QToolButton* copy = fileActionButton(L("content_copy"), L("common.copy"), L("copyButton"), colour, parent);
    QObject::connect(copy, &QToolButton::clicked, parent, [f = actions.copy, record] { f(record); });
    row->addWidget(copy);
    QToolButton* download = fileActionButton(L("download"), L("common.download"), L("downloadButton"), colour, parent);
    QObject::connect(download, &QToolButton::clicked, parent, [f = actions.download, record] { f(record); });
    row->addWidget(download);
    if (actions.remove) {
        // White means the buttons lie on the tile's dark strip, where delete stays white like its
        // neighbours. With another colour, as in a row, delete takes the error colour.
        QToolButton* remove = fileActionButton(L("delete_outline"), L("common.delete"), L("deleteButton"),
                                           colour == QColor(Qt::white) ? colour : QColor(kErrorRgb), parent);
        onPress(remove, [f = actions.remove, record] { f(record); });
        row->addWidget(remove);
    }
}

QLabel* mutedLine(const QString& text, QWidget* parent)
{
    auto* label = new ElidedLabel(text, parent);
    label->setFont(ui::sizedFont(label->font(), 12));
    setStyleProperty(label, "tone", L("muted"));
    return label;
}

}  // namespace

MediaActionStrip::MediaActionStrip(QWidget* parent) : QWidget(parent)
{
    setObjectName(L("mediaActionStrip"));
}

void MediaActionStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Alpha 140 of 255 is about 55 % black: dark enough to set off the white icons, while the
    // picture still shows through.
    p.setBrush(QColor(0, 0, 0, 140));
    p.drawRoundedRect(rect(), 8, 8);
}

QWidget* mediaPreview(const QJsonObject& record, int iconSize, QWidget* parent)
{
    // Without a preview address the icon of the record's media type is shown instead. iconSize
    // counts for that case alone; the size of the box is left to the caller in both.
    const std::optional<QString> address = media::previewAddress(record);
    if (address) {
        auto* image = new NetworkImage(parent);
        image->setObjectName(L("mediaImage"));
        image->setFit(NetworkImage::Fit::cover);
        image->setRadius(8);
        image->setPlaceholderIcon(L("image"));
        image->setFallbackIcon(L("broken_image"));
        image->setSource(media::fullUrl(*address));
        return image;
    }
    auto* icon = new QLabel(parent);
    icon->setObjectName(L("mediaTypeIcon"));
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(icons::pixmap(media::typeIcon(media::mediaType(record)), T::muted(), iconSize));
    icon->setProperty("surface", L("field"));
    icon->setAttribute(Qt::WA_StyledBackground);
    return icon;
}

QWidget* mediaTile(const QJsonObject& record, const MediaActionsDef& actions, QWidget* parent)
{
    auto* tile = new QWidget(parent);
    tile->setObjectName(L("mediaTile"));
    tile->setProperty("surface", L("card"));
    tile->setProperty("hoverable", true);
    tile->setProperty("mediaId", asInt(record.value(L("id"))));
    tile->setAttribute(Qt::WA_StyledBackground);
    tile->setCursor(Qt::PointingHandCursor);
    auto* column = new QVBoxLayout(tile);
    column->setContentsMargins(6, 6, 6, 8);
    column->setSpacing(3);

    auto* top = new QWidget(tile);
    // Preview and strip share cell (0, 0), so they overlap. The strip is created after the preview
    // and therefore lies above it; in the opposite order the picture would cover the buttons.
    auto* stack = new QGridLayout(top);
    stack->setContentsMargins(0, 0, 0, 0);
    QWidget* preview = mediaPreview(record, 44, top);
    preview->setMinimumSize(60, 60);
    stack->addWidget(preview, 0, 0);
    auto* strip = new MediaActionStrip(top);
    auto* buttons = new QHBoxLayout(strip);
    buttons->setContentsMargins(2, 0, 2, 0);
    buttons->setSpacing(0);
    addActions(buttons, record, actions, QColor(Qt::white), strip);
    // The alignment keeps the strip at its own size in the corner; without it the strip would
    // stretch over the whole preview.
    stack->addWidget(strip, 0, 0, Qt::AlignTop | Qt::AlignRight);
    // Stretch 1 gives the preview the height left over by the two text lines, down to the 60-pixel
    // minimum set above.
    column->addWidget(top, 1);

    auto* name = new ElidedLabel(media::shownName(record), tile);
    name->setObjectName(L("mediaName"));
    name->setFont(ui::sizedFont(name->font(), 13, QFont::DemiBold));
    column->addWidget(name);
    // A file type "png" is shown as "PNG", followed by the dot and the size. The row shows the
    // label of the media type here instead.
    QLabel* details = mutedLine(asString(record.value(L("file_type"))).toUpper() + L(" · ")
                                    + media::fmtSize(record.value(L("file_size"))),
                                tile);
    details->setObjectName(L("mediaDetails"));
    column->addWidget(details);
    return tile;
}

QWidget* mediaRow(const QJsonObject& record, const MediaActionsDef& actions, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(L("mediaRow"));
    row->setProperty("mediaId", asInt(record.value(L("id"))));
    row->setProperty("hoverable", true);
    row->setCursor(Qt::PointingHandCursor);
    auto* outer = new QVBoxLayout(row);
    // No margins here, so that the divider runs across the full width; the inner line has margins
    // of its own.
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* line = new QHBoxLayout;
    line->setContentsMargins(8, 6, 4, 6);
    line->setSpacing(10);
    QWidget* preview = mediaPreview(record, 22, row);
    preview->setFixedSize(40, 40);
    line->addWidget(preview);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto* name = new ElidedLabel(media::shownName(record), row);
    name->setObjectName(L("mediaName"));
    name->setFont(ui::sizedFont(name->font(), 13.5, QFont::DemiBold));
    texts->addWidget(name);
    QStringList parts{codeLabel(CodeKind::MediaType, media::mediaType(record)), media::fmtSize(record.value(L("file_size")))};
    // The date joins the list only if it can be read, so a record without one ends after the size
    // with no loose separator.
    if (const std::optional<QDateTime> created = asDate(record.value(L("created_at"))))
        parts.append(i18n::fmtShortDate(*created));
    QLabel* details = mutedLine(parts.join(L(" · ")), row);
    details->setObjectName(L("mediaDetails"));
    texts->addWidget(details);
    // The texts take the spare width, which pushes the buttons added next to the right edge.
    line->addLayout(texts, 1);
    addActions(line, record, actions, T::muted(), row);
    outer->addLayout(line, 1);
    outer->addWidget(ui::horizontalDivider(row));
    return row;
}

}  // namespace orvo
