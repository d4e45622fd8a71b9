/*
 * Builds the confirmation, save-or-discard and message dialogs out of one shared view and hands
 * their outcome back through coroutines. Each of the three entry points fills a ConfirmContent,
 * opens a ModalLayer through openConfirmLayer() and awaits runModal(). The buttons answer by
 * closing the layer with a value whose C++ type carries meaning: a bool for confirm or cancel, an
 * int for the alternative. The entry points that need the answer read it back with any_cast, so
 * the types used there and in buildConfirmView() must agree.
 */
#include "widgets/dialogs/app_dialog.h"

#include "i18n/i18n.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/ui_helpers.h"

#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

namespace orvo {

namespace {

constexpr int kMaxWidth = 460;
constexpr int kSideMargin = 40;
constexpr qreal kMessagePx = 14.5;
// Line height as a multiple of the font size, not of the font's own line spacing (which is
// already about 1.35 times the size, and would give lines 2.1 times the size apart).
constexpr qreal kMessageLineHeight = 1.55;

// A centred plain text with the dialog's line height.
class DialogMessage : public QWidget {
public:
    DialogMessage(const QString& text, QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("confirmMessage"));
        // Painted text: screen readers (and tests) read it from here.
        setAccessibleName(text);
        m_doc.setDocumentMargin(0);
        m_doc.setDefaultFont(ui::sizedFont(font(), kMessagePx));
        m_doc.setPlainText(text);
        QTextOption option(Qt::AlignHCenter);
        // A word longer than the line is broken inside, so it cannot run out of the dialog.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        m_doc.setDefaultTextOption(option);
        // Line height belongs to a text block, and setPlainText() makes a block for each
        // paragraph, so every block gets the format after the text is set. The fixed height is
        // 14.5 × 1.55 = 22.475 px.
        for (QTextBlock block = m_doc.begin(); block.isValid(); block = block.next()) {
            QTextCursor cursor(block);
            QTextBlockFormat format = block.blockFormat();
            format.setLineHeight(kMessagePx * kMessageLineHeight, QTextBlockFormat::FixedHeight);
            format.setAlignment(Qt::AlignHCenter);
            cursor.setBlockFormat(format);
        }
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }

    QString text() const { return m_doc.toPlainText(); }

    bool hasHeightForWidth() const override { return true; }
    // Lays the text out at the asked width and rounds the height up, so the last line is not cut.
    // This changes the document's text width as a side effect, which is why m_doc is mutable and
    // paintEvent() sets the width again.
    int heightForWidth(int width) const override
    {
        m_doc.setTextWidth(width);
        return int(std::ceil(m_doc.size().height()));
    }
    // 48 is the body's left and right margin of 24 each: the hint is 460 − 48 = 412 wide, with the
    // height the text takes at that width.
    QSize sizeHint() const override { return {kMaxWidth - 48, heightForWidth(kMaxWidth - 48)}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        m_doc.setTextWidth(width());
        QAbstractTextDocumentLayout::PaintContext context;
        // The text colour goes in with each paint and is not stored in the document, so a repaint
        // is enough to follow T::text().
        context.palette.setColor(QPalette::Text, T::text());
        m_doc.documentLayout()->draw(&p, context);
    }

private:
    mutable QTextDocument m_doc;
};

// The type's icon on a circle of its colour at 12 %.
class TypeBadge : public QWidget {
public:
    TypeBadge(ConfirmType type, QWidget* parent) : QWidget(parent), m_type(type)
    {
        setObjectName(QStringLiteral("confirmIcon"));
        setFixedSize(62, 62);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor colour = confirmTypeColour(m_type);
        p.setPen(Qt::NoPen);
        p.setBrush(ui::tinted(colour, 0.12));
        p.drawEllipse(QRectF(rect()));
        const QPixmap glyph = icons::pixmap(confirmTypeIcon(m_type), colour, 34);
        p.drawPixmap(QPoint((width() - 34) / 2, (height() - 34) / 2), glyph);
    }

private:
    ConfirmType m_type;
};

// The 32 × 32 bordered close box of the header.
class CloseBox : public QAbstractButton {
public:
    explicit CloseBox(QWidget* parent) : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("confirmCloseBox"));
        setFixedSize(32, 32);
        setCursor(Qt::PointingHandCursor);
        // A click gives the box no focus; Tab does, and paintEvent() then fills it as it does
        // under the mouse.
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(T::border(), 1));
        p.setBrush(underMouse() || hasFocus() ? ui::tinted(T::text(), 0.06) : QColor(Qt::transparent));
        // Half a pixel in from each edge, the 1 px pen covers whole pixels and stays inside the
        // widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        const QPixmap glyph = icons::pixmap(QStringLiteral("close"), T::muted(), 17);
        p.drawPixmap(QPoint((width() - 17) / 2, (height() - 17) / 2), glyph);
    }
    // underMouse() is read only while painting, so entering and leaving must ask for a repaint.
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }
};

// What one dialog shows. The defaults suit a question that can be cancelled; cancelLabel is read
// only while showCancel is set.
struct ConfirmContent {
    QString title;
    QString message;
    QString confirmLabel;
    QString cancelLabel;
    // A third answer between the two (closes with the index 1 instead of a flag); empty: none.
    QString alternativeLabel;
    ConfirmType type = ConfirmType::warning;
    bool showCancel = true;
};

// The dialog view shared by both operations; closes its layer with true or false.
QWidget* buildConfirmView(ModalLayer& layer, const ConfirmContent& c)
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("appConfirmDialog"));
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(22, 16, 14, 16);
    header->setSpacing(12);
    // Up to three lines, broken inside a word longer than the dialog is wide.
    auto* title = new ElidedLabel(c.title, view);
    title->setObjectName(QStringLiteral("confirmTitle"));
    title->setFont(ui::sizedFont(title->font(), 17, QFont::Bold));
    title->setMaxLines(3);
    header->addWidget(title, 1);
    auto* closeBox = new CloseBox(view);
    // The layer is the connection's context object, so this handler, which holds it by reference,
    // is dropped when the layer is destroyed.
    QObject::connect(closeBox, &QAbstractButton::clicked, &layer, [&layer] { layer.closeWith(false); });
    header->addWidget(closeBox, 0, Qt::AlignTop);
    column->addLayout(header);
    column->addWidget(ui::horizontalDivider(view));

    auto* body = new QVBoxLayout;
    body->setContentsMargins(24, 28, 24, 28);
    body->setSpacing(0);
    body->addWidget(new TypeBadge(c.type, view), 0, Qt::AlignHCenter);
    body->addSpacing(18);
    body->addWidget(new DialogMessage(c.message, view));
    column->addLayout(body);
    column->addWidget(ui::horizontalDivider(view));

    QList<QWidget*> buttons;
    if (c.showCancel) {
        auto* cancel = new QPushButton(c.cancelLabel, view);
        cancel->setObjectName(QStringLiteral("cancelButton"));
        cancel->setProperty("variant", QStringLiteral("outlined"));
        cancel->setAutoDefault(false);
        QObject::connect(cancel, &QPushButton::clicked, &layer, [&layer] { layer.closeWith(false); });
        buttons << cancel;
    }
    if (!c.alternativeLabel.isEmpty()) {
        auto* alternative = new QPushButton(c.alternativeLabel, view);
        alternative->setObjectName(QStringLiteral("alternativeButton"));
        alternative->setProperty("variant", QStringLiteral("outlined"));
        alternative->setAutoDefault(false);
        // The literal must stay an int: askSaveChanges() tells Discard from the other answers by
        // the stored type, not by the number.
        QObject::connect(alternative, &QPushButton::clicked, &layer, [&layer] { layer.closeWith(1); });
        buttons << alternative;
    }
    auto* confirm = new QPushButton(c.confirmLabel, view);
    confirm->setObjectName(QStringLiteral("confirmButton"));
    confirm->setAutoDefault(false);
    switch (c.type) {
    case ConfirmType::danger:
    case ConfirmType::error:
        confirm->setProperty("variant", QStringLiteral("danger"));
        break;
    case ConfirmType::success:
        confirm->setProperty("variant", QStringLiteral("success"));
        break;
    case ConfirmType::warning:
    case ConfirmType::info:
        break;  // the filled accent button
    }
    QObject::connect(confirm, &QPushButton::clicked, &layer, [&layer] { layer.closeWith(true); });
    buttons << confirm;
    // At the right; a line too short for both puts the confirm button under the cancel button.
    QWidget* buttonBox = ui::buttonRow(buttons, view, 10);
    buttonBox->layout()->setContentsMargins(20, 14, 20, 14);
    column->addWidget(buttonBox);
    // The cancel button (or the only one) takes the focus: Enter never confirms by surprise.
    layer.setInitialFocus(c.showCancel ? view->findChild<QPushButton*>(QStringLiteral("cancelButton")) : confirm);
    return view;
}

// Sets the look and width that all three dialogs share. The layer is made before its content
// because the button handlers need it to close.
ModalLayer* openConfirmLayer(QWidget* context, const ConfirmContent& content)
{
    auto* layer = new ModalLayer(context);
    layer->setObjectName(QStringLiteral("appConfirm"));
    layer->setLook({0.55, true, Token::sidebar, 16});
    layer->setGeometryPolicy(ModalLayer::cappedWidth(kMaxWidth, kSideMargin));
    layer->setContent(buildConfirmView(*layer, content), true);
    return layer;
}

}  // namespace

// danger and error share one colour, and info takes the theme's accent. The badge uses the result
// twice: in full for the icon and tinted for the circle.
QColor confirmTypeColour(ConfirmType type)
{
    switch (type) {
    case ConfirmType::danger:
    case ConfirmType::error:
        return QColor(kErrorRgb);
    case ConfirmType::warning:
        return QColor(kWarningRgb);
    case ConfirmType::success:
        return QColor(kSuccessRgb);
    case ConfirmType::info:
        break;
    }
    return T::accent();
}

QString confirmTypeIcon(ConfirmType type)
{
    switch (type) {
    case ConfirmType::danger:
        return QStringLiteral("error_outline");
    case ConfirmType::warning:
        return QStringLiteral("warning_amber");
    case ConfirmType::info:
        return QStringLiteral("info_outline");
    case ConfirmType::success:
        return QStringLiteral("check_circle_outline");
    case ConfirmType::error:
        return QStringLiteral("highlight_off");
    }
    // Reached only by a value outside the enumerators. Without a default label in the switch, the
    // compiler can still warn about an enumerator left out.
    return QStringLiteral("info_outline");
}

// Differs from confirmTypeColour() for warning alone: its icon has a colour of its own, but its
// button keeps the accent, as in buildConfirmView().
QColor confirmButtonColour(ConfirmType type)
{
    switch (type) {
    case ConfirmType::danger:
    case ConfirmType::error:
        return QColor(kErrorRgb);
    case ConfirmType::success:
        return QColor(kSuccessRgb);
    case ConfirmType::warning:
    case ConfirmType::info:
        break;
    }
    return T::accent();
}

QCoro::Task<bool> showAppConfirm(QWidget* context, QString message, QString confirmLabel, QString cancelLabel,
                                 ConfirmOptions options)
{
    ConfirmContent content;
    // Only an unset title falls back to the default; one set to an empty text stays empty.
    content.title = options.title.value_or(i18n::tr(QStringLiteral("common.confirm")));
    content.message = message;
    content.confirmLabel = confirmLabel;
    content.cancelLabel = cancelLabel;
    content.type = options.type;
    content.showCancel = true;
    ModalLayer* layer = openConfirmLayer(context, content);
    auto run = runModal(layer);
    const std::any value = co_await std::move(run);
    // A close without a value (a click outside, Escape) is a "no".
    const bool* answer = std::any_cast<bool>(&value);
    // any_cast gives nullptr when the std::any is empty or holds another type, so nothing but a
    // stored true confirms.
    co_return answer && *answer;
}

QCoro::Task<SaveChoice> askSaveChanges(QWidget* context)
{
    ConfirmContent content;
    content.title = i18n::tr(QStringLiteral("common.unsavedTitle"));
    content.message = i18n::tr(QStringLiteral("common.unsavedMsg"));
    content.confirmLabel = i18n::tr(QStringLiteral("common.save"));
    content.cancelLabel = i18n::tr(QStringLiteral("common.cancel"));
    content.alternativeLabel = i18n::tr(QStringLiteral("common.discard"));
    content.type = ConfirmType::warning;
    ModalLayer* layer = openConfirmLayer(context, content);
    auto run = runModal(layer);
    const std::any value = co_await std::move(run);
    // A stored true is Save. Discard arrives as the int 1, for which the bool cast gives nullptr
    // and the int cast below succeeds. Cancel's false and an empty value fail both tests and end
    // as cancel.
    if (const bool* answer = std::any_cast<bool>(&value); answer && *answer)
        co_return SaveChoice::save;
    co_return std::any_cast<int>(&value) ? SaveChoice::discard : SaveChoice::cancel;
}

QCoro::Task<> showAppAlert(QWidget* context, QString message, AlertOptions options)
{
    ConfirmContent content;
    content.title = options.title.value_or(i18n::tr(QStringLiteral("common.info")));
    content.message = message;
    content.confirmLabel = i18n::tr(QStringLiteral("common.ok"));
    content.type = options.type;
    // Leaves out the cancel button, so cancelLabel can stay empty and the confirm button gets the
    // initial focus.
    content.showCancel = false;
    ModalLayer* layer = openConfirmLayer(context, content);
    auto run = runModal(layer);
    // The answer is dropped: the button's true, the close box's false and a close without a value
    // all just end the wait.
    co_await std::move(run);
}

}  // namespace orvo
