#pragma once

#include "screens/assistant/chat_html.h"

#include <QColor>
#include <QList>
#include <QWidget>

#include <optional>

class QTextDocument;

namespace orvo {

// One stretch of message text: runs of plain, bold and italic text at 13.5 with a line height of
// 1.45, wrapped to the width it gets and asking for no more than its longest line. Each run is
// inserted as text with its format, so nothing in it is ever read as markup (no image, no link).
// The colour is the theme's text colour unless a fixed one is given (white on the user's bubble).
class ChatTextBlock : public QWidget {
    Q_OBJECT
public:
    explicit ChatTextBlock(const QList<assistant::ChatRun>& runs, std::optional<QColor> colour = std::nullopt,
                           QWidget* parent = nullptr);

    QTextDocument* document() const { return m_document; }
    QString plainText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void build();
    // The width of the longest line, unwrapped.
    int naturalWidth() const;

    QList<assistant::ChatRun> m_runs;
    std::optional<QColor> m_colour;
    QTextDocument* m_document;
    mutable int m_natural = -1;
};

}  // namespace orvo
