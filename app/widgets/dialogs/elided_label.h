#pragma once

#include "widgets/dialogs/subtitle_parts.h"

#include <QLabel>
#include <QString>

#include <optional>
#include <utility>

namespace orvo {

// One line of plain text that is cut with an ellipsis when it is wider than the label; the whole
// text is then its tooltip. It asks for no more width than the text needs and gives way to less.
// With more lines allowed (setMaxLines) it wraps at word boundaries up to that many lines and cuts
// the last one; its height then follows its width.
class ElidedLabel : public QLabel {
    Q_OBJECT
    // The whole text, apart from the cut one it draws (see follow_language.h).
    Q_PROPERTY(QString fullText READ fullText WRITE setFullText)
public:
    // The lines a page's or a dialog's title may take. Such a title is the program's own text as
    // a rule, and the words cut from it would be read only in its tool tip, so it wraps rather
    // than being cut at once.
    static constexpr int kTitleLines = 2;
    // The smallest a title's font is made, as a share of the label's font.
    static constexpr double kLeastScale = 0.78;

    explicit ElidedLabel(const QString& text = {}, QWidget* parent = nullptr);
    explicit ElidedLabel(const SubtitleParts& parts, QWidget* parent = nullptr);

    void setFullText(const QString& text);
    // A row's subtitle of parts: short of room it cuts only the outside ones (SubtitleParts).
    void setParts(const SubtitleParts& parts);
    QString fullText() const { return m_full; }
    bool isCut() const { return m_cut; }
    // Whether, wrapped, a word is broken over two lines (narrower than the word, it breaks).
    bool breaksWord() const { return m_breaksWord; }
    void setMaxLines(int lines);
    int maxLines() const { return m_maxLines; }
    // A title of the program's own: `lines` lines, and where its words do not fit them (a long
    // Armenian or Russian word in the narrowest window) the text is drawn a little smaller rather
    // than broken inside a word or cut.
    void setTitleWrap(int lines = kTitleLines);
    // The font the text is drawn in at the current width.
    QFont drawnFont() const { return m_shrunk ? m_drawFont : font(); }

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return m_maxLines > 1; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void relayout();
    // The lines the text takes at `width` (cut to the allowed number, the last one elided).
    QStringList linesFor(int width, bool* cut = nullptr, bool* brokeWord = nullptr) const;
    // The label's font, or for a title that does not fit its lines at `width` that font made
    // small enough to (down to kLeastScale of it).
    QFont fontFor(int width) const;

    QString m_full;
    std::optional<SubtitleParts> m_parts;
    int m_maxLines = 1;
    bool m_cut = false;
    bool m_breaksWord = false;
    // The shown text waits for the label to be on screen, where it has its real width.
    bool m_stale = false;
    // The whole text's advance in the current font, -1 until asked for: layouts ask for the size
    // hint many times, and each measure shapes the whole text.
    mutable int m_fullAdvance = -1;
    // The width and text fontFor measured last, and the font it chose (layouts ask many times).
    mutable std::pair<int, QString> m_fitFor{-1, QString()};
    mutable QFont m_fitFont;
    bool m_fitsWords = false;
    // Whether the text is drawn now in a smaller font than the label's (m_drawFont).
    bool m_shrunk = false;
    QFont m_drawFont;
};

}  // namespace orvo
