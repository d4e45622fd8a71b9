#pragma once

#include <QCoroTask>
#include <QString>
#include <QWidget>

namespace orvo {

// What a ClampText shows of a text: `shown`, and whether it was cut (then a bold accent "…"
// follows and a click opens the whole text).
struct ClampedText {
    QString shown;
    bool cut = false;

    bool operator==(const ClampedText&) const = default;
};

// The trimmed text ("—" when empty); longer than `maxChars` UTF-16 units it is cut there, and
// back to its last space when that lies at `maxChars` − 12 or later, without trailing blanks.
ClampedText clampText(const QString& text, int maxChars);

// One line of text limited to a number of characters. A cut text ends in a bold "…" in the accent
// colour and opens in full, selectable, in a dialog on a click.
class ClampText : public QWidget {
    Q_OBJECT
public:
    ClampText(const QString& text, int maxChars, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    const ClampedText& clamped() const { return m_clamped; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    [[nodiscard]] QCoro::Task<> showWhole();

    QString m_text;
    ClampedText m_clamped;
};

}  // namespace orvo
