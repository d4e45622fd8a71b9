#include "screens/assistant/chat_text_block.h"

#include "theme/theme.h"
#include "widgets/ui_helpers.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include <cmath>

namespace orvo {

namespace {

constexpr qreal kTextPx = 13.5;
constexpr int kLineHeightPercent = 145;
constexpr int kMinimumWidth = 48;

}  // namespace

ChatTextBlock::ChatTextBlock(const QList<assistant::ChatRun>& runs, std::optional<QColor> colour, QWidget* parent)
    : QWidget(parent), m_runs(runs), m_colour(colour), m_document(new QTextDocument(this))
{
    setObjectName(QStringLiteral("chatText"));
    m_document->setDocumentMargin(0);
    m_document->setUndoRedoEnabled(false);
    // A word longer than the bubble (an address, a code) breaks rather than overflow it.
    QTextOption option = m_document->defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_document->setDefaultTextOption(option);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    build();
}

void ChatTextBlock::build()
{
    m_document->clear();
    m_document->setDefaultFont(ui::sizedFont(font(), kTextPx));
    QTextCursor cursor(m_document);
    QTextBlockFormat block;
    block.setLineHeight(kLineHeightPercent, QTextBlockFormat::ProportionalHeight);
    cursor.setBlockFormat(block);
    for (const assistant::ChatRun& run : m_runs) {
        QTextCharFormat format;
        format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(run.italic);
        // As text: a line break starts a new block, which keeps the line height.
        cursor.insertText(run.text, format);
    }
    m_natural = -1;
    setAccessibleName(plainText());
    updateGeometry();
    update();
}

QString ChatTextBlock::plainText() const
{
    return m_document->toPlainText();
}

int ChatTextBlock::naturalWidth() const
{
    if (m_natural < 0) {
        m_document->setTextWidth(-1);
        m_natural = int(std::ceil(m_document->idealWidth()));
    }
    return m_natural;
}

QSize ChatTextBlock::sizeHint() const
{
    const int width = naturalWidth();
    return {width, heightForWidth(width)};
}

QSize ChatTextBlock::minimumSizeHint() const
{
    // One line: the height a width gives comes from heightForWidth, and a column of blocks must
    // not add up the heights they would take at their narrowest.
    return {std::min(naturalWidth(), kMinimumWidth), QFontMetrics(m_document->defaultFont()).height()};
}

int ChatTextBlock::heightForWidth(int width) const
{
    m_document->setTextWidth(std::max(1, width));
    return int(std::ceil(m_document->size().height()));
}

void ChatTextBlock::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    m_document->setTextWidth(width());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.palette.setColor(QPalette::Text, m_colour.value_or(T::text()));
    m_document->documentLayout()->draw(&p, context);
}

void ChatTextBlock::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        build();
}

}  // namespace orvo
