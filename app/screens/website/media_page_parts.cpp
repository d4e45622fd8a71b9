/*
 * Builds widgets and runs small actions that the media screens have in common.
 * makeMediaPageFrame() lays out the header and hands back pointers to its parts; fitMediaPageBar()
 * later measures those same parts to choose between one line and two, so it needs a frame that is
 * already filled. The other functions stand alone: button makers, a captioned field, a delete
 * question to await and a copy to the clipboard.
 */
#include "screens/website/media_page_parts.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "platform/platform.h"
#include "screens/website/media_records.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/custom_fields/custom_field_dialog_parts.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/app_dialog.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/snack_bar.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QToolButton>

#include <algorithm>

#define L QStringLiteral

namespace orvo {

MediaPageFrame makeMediaPageFrame(QWidget* page, int margin)
{
    page->setProperty("surface", L("page"));
    // A subclass of QWidget paints the background of its style sheet only with this attribute set.
    page->setAttribute(Qt::WA_StyledBackground);
    MediaPageFrame frame;
    frame.outer = new QVBoxLayout(page);
    frame.outer->setContentsMargins(0, 0, 0, 0);
    frame.outer->setSpacing(0);
    frame.bar = new QHBoxLayout;
    frame.bar->setContentsMargins(margin + 8, 14, margin, 10);
    frame.bar->setSpacing(8);
    frame.title = new ElidedLabel(QString(), page);
    frame.title->setObjectName(L("pageTitle"));
    frame.title->setProperty("textStyle", L("appBarTitle"));
    // The page's own name (and its count): it wraps in a narrow window rather than lose words.
    frame.title->setTitleWrap();
    frame.bar->addWidget(frame.title, 1);
    // The buttons sit in a widget of their own, so fitMediaPageBar() can measure them as one block
    // and the row can move them as one.
    auto* buttons = new QWidget(page);
    frame.buttons = new QHBoxLayout(buttons);
    frame.buttons->setContentsMargins(0, 0, 0, 0);
    frame.buttons->setSpacing(8);
    frame.bar->addWidget(buttons, 0, Qt::AlignRight | Qt::AlignVCenter);
    frame.outer->addLayout(frame.bar);
    return frame;
}

void fitMediaPageBar(const MediaPageFrame& frame)
{
    QWidget* buttons = frame.buttons->parentWidget();
    const QMargins margins = frame.bar->contentsMargins();
    // With a page 400 wide, bar margins of 24 and 16, buttons 200 wide and a spacing of 8, the
    // title has 152 pixels. A widest word of 152 still stays beside the buttons; one of 153 sends
    // them below.
    const int room = frame.title->parentWidget()->width() - margins.left() - margins.right() -
                     buttons->sizeHint().width() - frame.bar->spacing();
    const int word = ui::widestWord(frame.title->fontMetrics(), frame.title->fullText());
    frame.bar->setDirection(word > room ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
}

QToolButton* headerIconButton(const QString& icon, const QString& name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(icons::icon(icon, Token::text));
    button->setIconSize(QSize(22, 22));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

QToolButton* fileActionButton(const QString& icon, const QString& tipKey, const QString& name, const QColor& colour,
                              QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(icons::icon(icon, colour));
    button->setIconSize(QSize(18, 18));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setToolTip(i18n::tr(tipKey));
    // The button shows no text, so the tool tip also gives screen readers its name.
    button->setAccessibleName(button->toolTip());
    return button;
}

QWidget* captionAbove(const QString& caption, QWidget* field, QWidget* parent)
{
    QWidget* box = captionedField(caption, field, parent);
    // Only direct children are touched, so labels nested deeper inside the field keep their own
    // wrapping.
    for (QLabel* label : box->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        label->setWordWrap(true);
    return box;
}

QCoro::Task<bool> askDelete(QWidget* context, QString name)
{
    // The options are a local of the coroutine, so they live until the question is answered. The
    // name comes in by value for the same reason: a reference could outlast its string during the
    // wait.
    ConfirmOptions options;
    options.title = i18n::tr(L("common.deleteQuestion"));
    options.type = ConfirmType::danger;
    QCoro::Task<bool> ask =
        showAppConfirm(context, std::move(name), i18n::tr(L("common.delete")), i18n::tr(L("common.cancel")), options);
    co_return co_await std::move(ask);
}

void copyFileUrl(QWidget* from, const QJsonObject& record)
{
    platform::ClipboardText* clipboard = platform::Registry::clipboardText();
    // Without a clipboard nothing is written, and the return also keeps the snack bar from saying
    // that it was.
    if (!clipboard)
        return;
    clipboard->writeText(media::fullUrl(asString(record.value(L("file_url")))));
    showSnackBar(from, i18n::tr(L("common.copied")));
}

}  // namespace orvo
