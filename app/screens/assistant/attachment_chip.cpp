/*
 * Shows one attached file as a small row whose look depends on its upload status. The constructor
 * builds all the child widgets once, and setStatus() then only shows, hides or repaints them. The
 * chip does not remove itself: its cross emits the file's id, and the owner decides what follows.
 */
#include "screens/assistant/attachment_chip.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/spinner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

namespace orvo {

namespace {

constexpr int kRadius = 8;
constexpr int kNameWidth = 220;

}  // namespace

AttachmentChip::AttachmentChip(const AiAttachment& file, QWidget* parent) : QWidget(parent), m_id(file.id)
{
    setObjectName(QStringLiteral("attachmentChip"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 4, 4);
    row->setSpacing(6);
    m_spinner = new Spinner(this, 12);
    row->addWidget(m_spinner);
    m_mark = new QLabel(this);
    m_mark->setObjectName(QStringLiteral("attachmentMark"));
    row->addWidget(m_mark);
    m_name = new ElidedLabel(file.name, this);
    m_name->setObjectName(QStringLiteral("attachmentName"));
    m_name->setFont(ui::sizedFont(m_name->font(), 11.5));
    m_name->setMaximumWidth(kNameWidth);
    row->addWidget(m_name);
    m_remove = new QToolButton(this);
    m_remove->setObjectName(QStringLiteral("attachmentRemove"));
    m_remove->setIcon(icons::icon(QStringLiteral("close"), Token::muted));
    m_remove->setIconSize(QSize(13, 13));
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &AttachmentChip::relabel);
    // Needs both m_remove and m_name, so it runs only after they are created.
    relabel();
    connect(m_remove, &QToolButton::clicked, this, [this] { Q_EMIT removeRequested(m_id); });
    row->addWidget(m_remove);
    // setStatus() returns early on an unchanged status, so the field first takes a different one.
    // A file that is loading starts as error here, and the call below then really sets up the
    // spinner, mark and cross.
    m_status = file.status == AttachmentStatus::loading ? AttachmentStatus::error : AttachmentStatus::loading;
    setStatus(file.status);
}

void AttachmentChip::relabel()
{
    m_remove->setToolTip(i18n::tr(QStringLiteral("ai.removeFile")));
    // The file name is added so that the crosses of several chips can be told apart by a screen
    // reader; fullText() gives it uncut.
    m_remove->setAccessibleName(m_remove->toolTip() + QLatin1Char(' ') + m_name->fullText());
}

void AttachmentChip::setStatus(AttachmentStatus status)
{
    if (m_status == status)
        return;
    m_status = status;
    m_spinner->setVisible(status == AttachmentStatus::loading);
    m_mark->setVisible(status != AttachmentStatus::loading);
    if (status == AttachmentStatus::ready)
        m_mark->setPixmap(icons::pixmap(QStringLiteral("check_circle"), QColor(kSuccessRgb), 13));
    else if (status == AttachmentStatus::error)
        m_mark->setPixmap(icons::pixmap(QStringLiteral("warning"), QColor(kErrorRgb), 13));
    m_remove->setVisible(status != AttachmentStatus::loading);
    // The children repaint themselves, but the border and background in paintEvent() depend on the
    // status too.
    update();
}

void AttachmentChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool failed = m_status == AttachmentStatus::error;
    p.setPen(QPen(failed ? QColor(kErrorRgb) : T::border(), 1));
    p.setBrush(failed ? ui::tinted(QColor(kErrorRgb), 0.12) : T::field());
    // Half a pixel inwards puts the 1 pixel pen on whole pixels, inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
}

}  // namespace orvo
